#pragma once
// The options: music and sound volume sliders that act at once; OK keeps the values in the
// current profile, Cancel puts the kept ones back.
#include "APPLICATION/OBJECT/CSliderH.h"
#include "SDK/BUTTONS/SButtonBitmap.h"
#include "SDK/CORE/SWindow.h"

namespace APPLICATION::WINDOW {

class CWndOptions : public SDK::CORE::SWindow {
  S_CLASS_FACTORY(CWndOptions, SDK::CORE::SWindow, "APPLICATION.WINDOW")

  void Free() override;
  void OnChange(SDK::CONTROLS::SSlider* aSld);

  platform::SRef<SDK::BUTTONS::SButtonBitmap> btnOK, btnCancel;
  platform::SRef<SDK::CORE::SSprite> iLayerBack, iLayerTxt, iLayerButton;
  platform::SRef<OBJECT::CSliderH> iMusicSld, iSoundSld;

 protected:
  void Init() override;

 private:
  void OnPress(SDK::BUTTONS::SButton& aButton);
};

}  // namespace APPLICATION::WINDOW
