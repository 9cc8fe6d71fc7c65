#pragma once
// The main menu: title, the buttons into the game, the options, the tutorial, the
// leaderboard, the store pages, and the player's total score. It makes the profile "user"
// when the store has none. Its music operations also serve the level selection, the result
// window and the game screen.
#include "SDK/BUTTONS/SButtonBitmap.h"
#include "SDK/CORE/SWindow.h"
#include "SDK/TEXT/STextField.h"

namespace APPLICATION::WINDOW {

class CWndMenu : public SDK::CORE::SWindow {
  S_CLASS_FACTORY(CWndMenu, SDK::CORE::SWindow, "APPLICATION.WINDOW")

  CWndMenu();

  // Starts the looping menu music "mus1" unless it already plays.
  static void PlayMusic();
  // Fades "mus1" out when it plays.
  static void StopMusic();

  void StartLoadingResource(int aDelayInit) override;
  using SWindow::_active;
  void _active(bool v) override;
  void Free() override;

  platform::SRef<SDK::BUTTONS::SButtonBitmap> btnPlay, btnHowToPlay, btnHighScores, btnOptions, btnMoreGames,
      btnChangePlayer, btnRate;
  platform::SRef<SDK::TEXT::STextField> msgWelcome, msgRaiting;

 protected:
  void Init() override;
  void EndAnimOpenWindow() override;

 private:
  void PlaceButtons();
  void FillTexts();
  void OnPress(SDK::BUTTONS::SButton& aButton);
};

}  // namespace APPLICATION::WINDOW
