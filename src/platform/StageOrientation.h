#pragma once
// The stage's orientation on devices that rotate. The desktop has none: its orientation is
// "default", forcing an aspect ratio does nothing, and no orientation event is raised.
#include <string>

namespace platform {

class StageOrientation {
 public:
  enum class Aspect { Landscape, Portrait };
  // Raised on the native stage.
  inline static const std::string ORIENTATION_CHANGE = "orientationChange";
  inline static const std::string ORIENTATION_CHANGING = "orientationChanging";

  virtual ~StageOrientation() = default;
  virtual std::string deviceOrientation() const { return "default"; }
  virtual void setAspectRatio(Aspect) {}

  // The running device's orientation; the desktop's when none is set.
  static StageOrientation& Current() {
    static StageOrientation desktop;
    return sCurrent ? *sCurrent : desktop;
  }
  static void SetCurrent(StageOrientation* o) { sCurrent = o; }

 private:
  inline static StageOrientation* sCurrent = nullptr;
};

}  // namespace platform
