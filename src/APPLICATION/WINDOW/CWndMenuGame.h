#pragma once
// The pause menu of a running game, modal over the dimmed game screen: select level, replay,
// more games, options, how to play and continue.
#include "SDK/BUTTONS/SButtonBitmap.h"
#include "SDK/CORE/SWindow.h"

namespace APPLICATION::WINDOW {

class CWndGame;

class CWndMenuGame : public SDK::CORE::SWindow {
  S_CLASS_FACTORY(CWndMenuGame, SDK::CORE::SWindow, "APPLICATION.WINDOW")

 public:
  // The first parameter is the game screen it pauses, when it is one.
  explicit CWndMenuGame(const platform::SParams& aP);
  CWndMenuGame() : CWndMenuGame(platform::SParams{}) {}

  void Free() override;

  const platform::SRef<CWndGame>& wndGame() const { return iWndGame; }
  const platform::SRef<SDK::BUTTONS::SButtonBitmap>& selectLevelButton() const { return btnSelectLevel; }
  const platform::SRef<SDK::BUTTONS::SButtonBitmap>& replayButton() const { return btnReplay; }
  const platform::SRef<SDK::BUTTONS::SButtonBitmap>& moreGamesButton() const { return btnMoreGames; }
  const platform::SRef<SDK::BUTTONS::SButtonBitmap>& optionsButton() const { return btnOptions; }
  const platform::SRef<SDK::BUTTONS::SButtonBitmap>& howToPlayButton() const { return btnHowToPlay; }
  const platform::SRef<SDK::BUTTONS::SButtonBitmap>& continueButton() const { return btnContinue; }

 protected:
  void Init() override;

 private:
  void OnPress(SDK::BUTTONS::SButton& aButton);

  platform::SRef<CWndGame> iWndGame;
  platform::SRef<SDK::CORE::SSprite> iLayerBackground, iLayerButton;
  platform::SRef<SDK::BUTTONS::SButtonBitmap> btnSelectLevel, btnReplay, btnMoreGames, btnOptions, btnHowToPlay,
      btnContinue;
};

}  // namespace APPLICATION::WINDOW
