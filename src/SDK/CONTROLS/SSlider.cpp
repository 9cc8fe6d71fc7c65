/*
 * Turns a dragged knob into a percentage and a percentage into a knob position. A press on the
 * knob joins the frame loop; each frame moves the knob with the pointer and passes the resulting
 * fraction to setProcent. That ends in setValue, which puts the knob back on the track and reports
 * a changed value.
 */
#include "SDK/CONTROLS/SSlider.h"

#include <algorithm>

#include "SDK/CORE/SApplication.h"

namespace SDK::CONTROLS {

using CORE::SApplication;
using CORE::SEventName;
using platform::classic::NativeStage;

SSlider::SSlider(double _start, double _end, bool _isVertical, FuncChange aFuncChange)
    : SProgressBar(0, 100), iStart(_start), iEnd(_end), funcChange(std::move(aFuncChange)), isVertical(_isVertical) {}

void SSlider::Construct() {
  SProgressBar::Construct();
  makeBackground();
  makeSlider();
  // An overridden makeSlider may leave no knob, and the code below needs one.
  if (!imgSlider) imgSlider = platform::Create<CORE::SSprite>();
  setProcent(0);
  imgSlider->addEventListener(SEventName::MOUSE_DOWN,
                              platform::WeakCallback(this, [](SSlider* s, platform::Event&) { s->OnKnobDown(); }));
}

void SSlider::makeSlider() { imgSlider = platform::Create<CORE::SSprite>(); }

void SSlider::PlaceKnob(double pos) {
  if (isVertical)
    imgSlider->_y(pos);
  else
    imgSlider->_x(pos);
}

void SSlider::OnKnobDown() {
  iPosClick = PointerAlongAxis();
  iPosSlider = KnobAlongAxis();
  if (SApplication::sInstance) SApplication::sInstance->AddAnimateByRender(this);
  // The release is heard on the stage, so letting go away from the knob still ends the drag.
  if (SApplication::STAGE && !iStageUp)
    iStageUp = SApplication::STAGE->addEventListener(
        NativeStage::MOUSE_UP, platform::WeakCallback(this, [](SSlider* s, platform::Event&) { s->EndDrag(); }));
}

void SSlider::OnEnterFrame() {
  // RemoveAnimate only queues the removal, so a step can still arrive after disposal.
  if (isDispose) return;
  PlaceKnob(iPosSlider + (PointerAlongAxis() - iPosClick));
  // A track of no length has no fraction to give; the knob stays at 0 %.
  double fraction = iEnd != iStart ? (KnobAlongAxis() - iStart) / (iEnd - iStart) : 0;
  // On a track from 100 to 300, a knob pulled to 350 gives 1.25, limited to 1, and setValue
  // returns it to 300.
  setProcent(std::clamp(fraction, 0.0, 1.0) * 100);
}

void SSlider::EndDrag() {
  if (SApplication::sInstance) SApplication::sInstance->RemoveAnimate(this);
  if (iStageUp && SApplication::STAGE) SApplication::STAGE->removeEventListener(NativeStage::MOUSE_UP, iStageUp);
  iStageUp = 0;
}

void SSlider::setValue(double aValue) {
  double before = iValue;
  SProgressBar::setValue(aValue);
  if (imgSlider) PlaceKnob(iStart + (iEnd - iStart) * iValue / 100);
  if (iValue == before || !funcChange) return;
  auto fn = funcChange;  // the callback may free the slider, which drops funcChange
  fn(this);
}

void SSlider::Free() {
  EndDrag();
  if (imgSlider) imgSlider->removeEventListener(SEventName::MOUSE_DOWN);
  funcChange = nullptr;
  SProgressBar::Free();
}

}  // namespace SDK::CONTROLS
