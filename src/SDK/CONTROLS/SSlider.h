#pragma once
#include <functional>

#include "SDK/CONTROLS/SProgressBar.h"
#include "platform/Events.h"

namespace SDK::CONTROLS {

// A bar with a knob dragged along one axis between two coordinates; the knob's place is the
// value (0 to 100). A skin overrides makeBackground and makeSlider.
class SSlider : public SProgressBar, public CORE::IAnimate {
  S_CLASS(SSlider, SProgressBar, "SDK.CONTROLS")

  using FuncChange = std::function<void(SSlider*)>;

  SSlider(double _start, double _end, bool _isVertical, FuncChange aFuncChange = nullptr);

  void OnEnterFrame() override;
  void setValue(double aValue) override;
  void Free() override;

  bool isDragging() const { return iStageUp != 0; }
  const platform::SRef<CORE::SSprite>& knob() const { return imgSlider; }

 protected:
  // Runs the hooks, which reach the subclass here and not in the constructor.
  void Construct() override;
  virtual void makeBackground() {}
  // The base knob is an empty sprite that is not added; a skin adds its own.
  virtual void makeSlider();

  platform::SRef<CORE::SSprite> imgSlider;
  double iStart, iEnd;
  FuncChange funcChange;
  bool isVertical;
  double iPosClick = 0, iPosSlider = 0;

 private:
  void OnKnobDown();
  void EndDrag();
  double PointerAlongAxis() const { return isVertical ? _mouseY() : _mouseX(); }
  double KnobAlongAxis() const { return isVertical ? imgSlider->_y() : imgSlider->_x(); }
  void PlaceKnob(double pos);
  platform::ListenerId iStageUp = 0;
};

}  // namespace SDK::CONTROLS
