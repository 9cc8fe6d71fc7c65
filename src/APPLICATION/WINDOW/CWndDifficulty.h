#pragma once
// The difficulty choice over the dimmed level selection: easy, normal or hard sets the game's
// difficulty and starts the game screen, every other window closed.
#include "SDK/BUTTONS/SButtonBitmap.h"
#include "SDK/CORE/SWindow.h"

namespace APPLICATION::WINDOW {

class CWndDifficulty : public SDK::CORE::SWindow {
  S_CLASS_FACTORY(CWndDifficulty, SDK::CORE::SWindow, "APPLICATION.WINDOW")

  CWndDifficulty() : SWindow(true) {}

  void Free() override { SWindow::Free(); }

  platform::SRef<SDK::BUTTONS::SButtonBitmap> btnEasy, btnNormal, btnHard;

 protected:
  void Init() override;

 private:
  void OnPressButton(SDK::BUTTONS::SButton& aBtn);
};

}  // namespace APPLICATION::WINDOW
