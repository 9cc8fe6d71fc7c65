#pragma once
#include <map>
#include <string>
#include <vector>

#include "SDK/CORE/IDisplay.h"
#include "SDK/CORE/SEventName.h"
#include "platform/gpu/Container.h"
#include "platform/gpu/Touch.h"

namespace SDK::CORE {

// Container base over the GPU container: one listener per event type, pointer events made
// from touches, a hit test against a point and a clip rectangle in design units.
class SSpriteBase : public platform::gpu::Container {
  S_CLASS(SSpriteBase, platform::gpu::Container, "SDK.CORE")

  virtual double _mouseX() const;
  virtual double _mouseY() const;

  // One listener per type: a second one for a type that has a listener is ignored (0).
  platform::ListenerId addEventListener(const std::string& type, platform::Listener listener) override;
  void removeEventListener(const std::string& type, platform::ListenerId id = 0) override;
  void removeEventListener(const std::string& type, const platform::Listener&) { removeEventListener(type, 0); }

  virtual void mouseChildren(bool v) { touchable(v); }
  virtual void mouseEnabled(bool v) { touchable(v); }

  // `px`, `py`: pixels relative to the design origin.
  virtual bool hitTestPoint(double px, double py, bool shapeFlag = false);

  virtual SRect _scrollRect() const { return iScrollRect; }
  virtual void _scrollRect(SRect r);

  virtual void Free();
  void dispose() override;

  bool IsReleased() const override { return isDispose; }

 protected:
  static platform::Point sHelperPoint;
  static platform::Rect sHelperRect;

  bool iRollOver = false;
  bool iClickDown = false;
  bool isDispose = false;
  bool isFree = false;
  SRect iScrollRect;
  std::vector<std::string> iListMouseEvent;
  struct ListenerEntry {
    platform::Listener fn;
    platform::ListenerId platformId = 0;  // the display-list subscription of a non-pointer type
  };
  std::map<std::string, ListenerEntry> iListEvent;

 private:
  void OnTouch(platform::gpu::TouchEvent& e);
  void RollAnalysis(platform::gpu::TouchEvent& e, const std::string& type);
  void Call(const std::string& type, platform::Event& e);
  platform::ListenerId iTouchHandler = 0;
};

}  // namespace SDK::CORE
