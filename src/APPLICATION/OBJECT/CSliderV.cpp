#include "APPLICATION/OBJECT/CSliderV.h"

#include "SDK/LOADER/SResource.h"

namespace APPLICATION::OBJECT {

using SDK::BUTTONS::SButtonBitmap;

void CSliderV::makeSlider() {
  imgSlider = platform::Create<SDK::CORE::SSprite>();
  auto* res = SDK::LOADER::SResource::instance();
  auto out = res ? res->GetBitmap("hg_line_out") : nullptr;
  auto over = res ? res->GetBitmap("hg_line_over") : nullptr;
  if (out && over) {
    iThumb = platform::Create<SButtonBitmap>(std::vector<SButtonBitmap::Face>{out, over, over, out});
    // A thumb is thin: its hit area is twice as wide as the picture.
    iThumb->ScaleHitArea(2, 1);
    iThumb->Pos(-8, -39);
    imgSlider->addChild(iThumb);
    imgSlider->AddDispose(iThumb);
  }
  addChild(imgSlider);
}

void CSliderV::Free() {
  SSlider::Free();
  if (imgSlider) imgSlider->Free();
}

}  // namespace APPLICATION::OBJECT
