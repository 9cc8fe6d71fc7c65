#pragma once
// The skin of the options' volume sliders: a track picture and a knob button whose hit area
// is twice its size, so that a finger finds it.
#include "SDK/BUTTONS/SButtonBitmap.h"
#include "SDK/CONTROLS/SSlider.h"

namespace APPLICATION::OBJECT {

class CSliderH : public SDK::CONTROLS::SSlider {
  S_CLASS(CSliderH, SDK::CONTROLS::SSlider, "APPLICATION.OBJECT")

  CSliderH(double _start, double _end, FuncChange aFuncChange = nullptr)
      : SSlider(_start, _end, false, std::move(aFuncChange)) {}

  void Free() override;

  platform::SRef<SDK::BUTTONS::SButtonBitmap> btnSlider;

 protected:
  void makeBackground() override;
  void makeSlider() override;
};

}  // namespace APPLICATION::OBJECT
