#pragma once
// The vertical slider of the high-score scroll bar: no track, a thumb from y 0 to 100.
#include "SDK/BUTTONS/SButtonBitmap.h"
#include "SDK/CONTROLS/SSlider.h"

namespace APPLICATION::OBJECT {

class CSliderV : public SDK::CONTROLS::SSlider {
  S_CLASS(CSliderV, SDK::CONTROLS::SSlider, "APPLICATION.OBJECT")

  CSliderV(double _start, double _end, FuncChange aFuncChange) : SSlider(_start, _end, true, std::move(aFuncChange)) {}

  const platform::SRef<SDK::BUTTONS::SButtonBitmap>& thumb() const { return iThumb; }
  void Free() override;

 protected:
  void makeSlider() override;

 private:
  platform::SRef<SDK::BUTTONS::SButtonBitmap> iThumb;
};

}  // namespace APPLICATION::OBJECT
