#include "APPLICATION/OBJECT/CSliderH.h"

#include "APPLICATION/OBJECT/CButtonFaces.h"
#include "SDK/LOADER/SResource.h"

namespace APPLICATION::OBJECT {

void CSliderH::makeBackground() {
  auto* res = SDK::LOADER::SResource::instance();
  if (auto track = res ? res->GetBitmap("sliderback") : nullptr) {
    addChild(track);
    AddDispose(track);
  }
}

void CSliderH::makeSlider() {
  imgSlider = platform::Create<SDK::CORE::SSprite>();
  // The slider moves the knob; the button only shows it and takes the touch.
  btnSlider = platform::Create<SDK::BUTTONS::SButtonBitmap>(
      CButtonFaces::Ids({"slider_out", "slider_over", "slider_over", "slider_out"}));
  btnSlider->ScaleHitArea(2, 2);
  btnSlider->Pos(-12, -16);
  imgSlider->addChild(btnSlider);
  addChild(imgSlider);
}

void CSliderH::Free() {
  if (btnSlider) btnSlider->Free();
  SSlider::Free();
}

}  // namespace APPLICATION::OBJECT
