#pragma once
// The busy indicator of the high-score window: a dimmed stage and a ring of ten circles
// whose highlight runs round once every 30 frames.
#include <vector>

#include "SDK/CORE/SBitmap.h"
#include "SDK/CORE/SSprite.h"

namespace APPLICATION::OBJECT {

class CWaiter : public SDK::CORE::SSprite, public SDK::CORE::IAnimate {
  S_CLASS(CWaiter, SDK::CORE::SSprite, "APPLICATION.OBJECT")

  static constexpr int TIME_SHAPE = 3;
  static constexpr double DA = 0.025;
  static constexpr double ALPHA_MIN = 0.3;
  static constexpr int NUM_CIRCLES = 10;

  void Start();
  void Stop();
  void OnEnterFrame() override;
  void Free() override;
  bool IsReleased() const override { return isDispose; }

  const std::vector<platform::SRef<SDK::CORE::SBitmap>>& circles() const { return iCircles; }
  int highlighted() const { return iCurrent; }
  bool running() const { return iRunning; }

 protected:
  void Construct() override;

 private:
  std::vector<platform::SRef<SDK::CORE::SBitmap>> iCircles;
  int iCount = 0, iCurrent = 0;
  bool iRunning = false;
};

}  // namespace APPLICATION::OBJECT
