#pragma once
// The main menu. Its music operations also serve the level selection, the result window
// and the game screen.
#include "SDK/CORE/SWindow.h"

namespace APPLICATION::WINDOW {

class CWndMenu : public SDK::CORE::SWindow {
  S_CLASS_FACTORY(CWndMenu, SDK::CORE::SWindow, "APPLICATION.WINDOW")

  // Starts the looping menu music "mus1" unless it already plays.
  static void PlayMusic();
  // Fades "mus1" out when it plays.
  static void StopMusic();
};

}  // namespace APPLICATION::WINDOW
