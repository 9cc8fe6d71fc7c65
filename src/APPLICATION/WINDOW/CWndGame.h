#pragma once
// The screen on which one level is played: background, board, train counter, menu button,
// banners and a touch blocker, six ambient sounds, and the run from the "Level #N" banner to
// the result window, with pause, scoring and the one save of a won level.
//
// For the pause menu and the result window:
//   - the pause menu is opened with this screen as its one parameter (an object value);
//   - the result window is opened with one parameter made by DATA::QResultParam::Make;
//   - playedLevel() and playedDifficulty() are the level and difficulty this screen plays,
//     kept when CGlobal moves on after a win (a replay from the pause menu replays them);
//   - the screen resumes when it becomes active again (the pause menu's Continue closes the
//     menu and the window stack makes this screen active).
#include <optional>
#include <vector>

#include "APPLICATION/DATA/CInfoLevel.h"
#include "APPLICATION/DATA/CResult.h"
#include "APPLICATION/GAME/CBoard.h"
#include "APPLICATION/GAME/IBoardOwner.h"
#include "APPLICATION/OBJECT/CMessage.h"
#include "APPLICATION/WINDOW/IInGameMenu.h"
#include "SDK/BUTTONS/SButtonBitmap.h"
#include "SDK/CORE/IDisplay.h"
#include "SDK/CORE/SBitmap.h"
#include "SDK/CORE/SWindow.h"
#include "SDK/SOUND/SAmbient.h"
#include "SDK/TEXT/STextField.h"
#include "platform/Events.h"

namespace APPLICATION::WINDOW {

class CWndGame : public SDK::CORE::SWindow,
                 public SDK::CORE::IAnimate,
                 public IInGameMenu,
                 public GAME::IBoardOwner {
  S_CLASS_FACTORY(CWndGame, SDK::CORE::SWindow, "APPLICATION.WINDOW")

 public:
  static constexpr int STATE_NONE = 0;
  static constexpr int STATE_LEVEL_NUM = 1;
  static constexpr int STATE_NORMAL = 2;
  static constexpr int STATE_LEVEL_COMPLETE = 3;
  static constexpr int STATE_RESULT = 4;
  static constexpr int STATE_FAILED = 5;

  static constexpr int TIME_LEVEL_NUM = 80;  // banner holds, rendered frames
  static constexpr int TIME_LEVEL_END = 60;
  static constexpr int BANNER_SIZE = 90;

  // Game screens initialised in this run; the first game of a run is game 1.
  static inline int NUM_GAME = 0;
  // The two bottom corners the counter and the menu button cover, in design units; empty
  // until the first game screen's Init.
  static inline std::vector<platform::Rect> sMaskRect;
  // The current game screen, or null.
  static inline CWndGame* sInstance = nullptr;

  CWndGame();

  // True when a game screen exists, plays (STATE_NORMAL) and is not paused.
  static bool IsPlayGame();
  // A win on difficulty 0, 1 or 2 scores 10000, 50000 or 250000; any other scores 0.
  static int ScoreFor(int aDifficult);

  // Pauses and opens the pause menu; nothing while paused or inactive.
  void OpenInGameMenu() override;

  void ShowLeftTrain(int aNumTrain, int aTotalTrain) override;
  void LevelComplete() override;
  void LevelFailed() override;
  bool TakesTaps() const override { return iState == STATE_NORMAL && !iPause; }

  // End callback of the banners: the parameter is the state the banner was made in.
  void EndMessage(const platform::SValue& aParam);

  using SWindow::_active;
  void _active(bool v) override;
  void OnEnterFrame() override;
  void OnResize() override;
  void Free() override;

  int playedLevel() const { return iLevel; }
  int playedDifficulty() const { return iDifficult; }
  int state() const { return iState; }
  bool paused() const { return iPause; }
  const std::optional<DATA::CResult>& result() const { return iResult; }
  const platform::SRef<GAME::CBoard>& board() const { return iBoard; }
  const platform::SRef<SDK::TEXT::STextField>& counter() const { return iCounterTrain; }
  const platform::SRef<SDK::BUTTONS::SButtonBitmap>& menuButton() const { return btnMenu; }
  const platform::SRef<SDK::CORE::SSprite>& touchBlocker() const { return iLayerBlocker; }
  const platform::SRef<OBJECT::CMessage>& banner() const { return iMessage; }
  // Resets the run's statics; for tests only.
  static void ResetForTests();

 protected:
  void Init() override;
  void EndAnimOpenWindow() override;

 private:
  void SetState(int aState);
  void SetPause(bool aPause);
  void ShowMessage(const std::string& aText, int aTime);
  void Layout();
  // Whole seconds of play so far, pauses left out, halves rounded up.
  int PlayTime() const;
  void SendGameEvent(bool aWin);
  void SaveWin(int aScore);
  void OnKeyDown(platform::Event& e);
  void OnStagePress(platform::Event& e);
  void StopListeningPress();

  int iState = STATE_NONE;
  int iLevel = 0;
  int iDifficult = 0;
  int iTimeGame = 0;
  int iTimePause = 0;
  bool iPause = false;
  std::optional<DATA::CResult> iResult;

  platform::SRef<SDK::CORE::SSprite> iLayerBg, iLayerBoard, iLayerCounter, iLayerButton, iLayerMessage, iLayerBlocker;
  platform::SRef<SDK::CORE::SBitmap> iBg, iBlockerImage;
  platform::SRef<SDK::BUTTONS::SButtonBitmap> btnMenu;
  platform::SRef<SDK::TEXT::STextField> iCounterTrain;
  platform::SRef<GAME::CBoard> iBoard;
  std::shared_ptr<const DATA::CInfoLevel> iInfoLevel;
  platform::SRef<OBJECT::CMessage> iMessage;
  platform::SRef<SDK::SOUND::SAmbientManager> iAmbientManager;
  bool iOnFrameList = false;
  platform::ListenerId iKeyListener = 0;
  platform::ListenerId iPressListener = 0;
};

}  // namespace APPLICATION::WINDOW
