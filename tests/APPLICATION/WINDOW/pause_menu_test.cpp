// The pause menu over a running game on the shipped data: what each button does to the
// window stack, the game's pause and the game-wide level, and the replay after a win.
#include <gtest/gtest.h>

#include "APPLICATION/DATA/CLevel.h"
#include "APPLICATION/OBJECT/CWaitApp.h"
#include "APPLICATION/WINDOW/CWndGame.h"
#include "APPLICATION/WINDOW/CWndHowToPlay.h"
#include "APPLICATION/WINDOW/CWndLevels.h"
#include "APPLICATION/WINDOW/CWndMenuGame.h"
#include "APPLICATION/WINDOW/CWndOptions.h"
#include "CGlobal.h"
#include "CMainApp.h"
#include "FakeAudio.h"
#include "SDK/SOUND/SSoundManager.h"
#include "ShippedWindows.h"

using APPLICATION::WINDOW::CWndGame;
using APPLICATION::WINDOW::CWndMenuGame;
using platform::SRef;
using testing_support::FakeSound;

namespace {

class CountingMain : public CMainApp {
 public:
  CountingMain() : CMainApp(nullptr) {}
  int moreGames = 0;
  void clickMoreGames() override { ++moreGames; }
};

class PauseMenu : public testing_support::ShippedWindows {
 protected:
  void SetUp() override {
    CWndGame::ResetForTests();
    StartShipped();
    APPLICATION::DATA::CLevel::initializeLevels();
    SDK::SOUND::SSoundManager::ResetForTests();
    click = std::make_shared<FakeSound>(100, "btn_click_wav");
    SDK::SOUND::SSoundManager::instance().AddSound(click, "btn_click_wav", "sound", 1);
    MakeStore({"user"});
  }
  void TearDown() override {
    APPLICATION::OBJECT::CWaitApp::ResetForTests();
    APPLICATION::WINDOW::CWndHowToPlay::ResetForTests();
    SDK::SOUND::SSoundManager::ResetForTests();
    CWndGame::ResetForTests();
  }
  // A game of that level and difficulty with its pause menu open over it.
  SRef<CWndMenuGame> OpenMenu(int level = 2, int difficulty = 1) {
    CGlobal::iCurLevel = level;
    CGlobal::iDifficult = difficulty;
    game = Open<CWndGame>();
    game->OpenInGameMenu();
    auto menus = app->GetWindowByClass(CWndMenuGame::StaticClass());
    if (menus.empty()) return nullptr;
    auto menu = std::static_pointer_cast<CWndMenuGame>(menus.front());
    for (int i = 0; i < 300 && !menu->isInit(); ++i) fp->Frame(16);
    EXPECT_EQ(menu->wndGame(), game);
    return menu;
  }
  // The classes of the window stack, bottom first.
  std::vector<std::string> Stack() {
    std::vector<std::string> r;
    for (auto& w : app->listWindows()) r.emplace_back(w->GetClass().name);
    return r;
  }
  void Press(const SRef<SDK::BUTTONS::SButtonBitmap>& b) {
    ASSERT_TRUE(b);
    TapCentre(*b);
  }
  int Clicks() const { return int(click->channels.size()); }
  // The clicks so far have played to their end and are forgotten.
  void EndClicks() {
    for (auto& c : click->channels) c->Complete();
    click->channels.clear();
  }
  // Every click started once and was not held back by the game's pause.
  bool ClicksHeardAtOnce() const {
    for (auto& c : click->channels)
      if (c->stopped) return false;
    return true;
  }
  std::shared_ptr<FakeSound> click;
  SRef<CWndGame> game;
};

TEST_F(PauseMenu, ContinueClosesTheMenuAndTheGameResumes) {
  auto menu = OpenMenu();
  ASSERT_TRUE(menu);
  EXPECT_TRUE(game->paused());
  EXPECT_FALSE(game->_active());
  Press(menu->continueButton());
  EXPECT_EQ(Stack(), std::vector<std::string>{"CWndGame"});
  EXPECT_TRUE(game->_active());
  EXPECT_FALSE(game->paused());
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(PauseMenu, TheMenuButtonsClickIsHeardOnceAtThePress) {
  CGlobal::iCurLevel = 0;
  game = Open<CWndGame>();
  for (int i = 0; i < 60 && game->state() == CWndGame::STATE_NONE; ++i) fp->Frame(16);
  Press(game->menuButton());
  ASSERT_EQ(Stack(), (std::vector<std::string>{"CWndGame", "CWndMenuGame"}));
  EXPECT_TRUE(game->paused());
  EXPECT_EQ(Clicks(), 1);
  EXPECT_TRUE(ClicksHeardAtOnce());
  // The pause ends: nothing of the press comes again.
  auto menu = std::static_pointer_cast<CWndMenuGame>(app->listWindows().back());
  for (int i = 0; i < 300 && !menu->isInit(); ++i) fp->Frame(16);
  Press(menu->continueButton());
  EXPECT_FALSE(game->paused());
  EXPECT_EQ(Clicks(), 2);
  EXPECT_TRUE(ClicksHeardAtOnce());
}

TEST_F(PauseMenu, SelectLevelAndReplayReplaceEveryWindow) {
  struct Case {
    const char* button;
    std::vector<std::string> after;
  } cases[] = {{"select level", {"CWndLevels"}}, {"replay", {"CWndGame"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    auto menu = OpenMenu(2, 1);
    ASSERT_TRUE(menu);
    Press(std::string(c.button) == "replay" ? menu->replayButton() : menu->selectLevelButton());
    // Heard once, at the press, though the game's sounds are paused.
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(ClicksHeardAtOnce());
    fp->Frames(20);
    // The game screen has closed and stopped its sounds; the click plays on.
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(ClicksHeardAtOnce());
    EXPECT_EQ(Stack(), c.after);
    EXPECT_TRUE(menu->IsReleased());
    EXPECT_TRUE(game->IsReleased());
    app->CloseAllWindows();
    fp->Frames(2);
    EndClicks();
  }
}

TEST_F(PauseMenu, ReplayAfterAWinPlaysTheLevelJustPlayed) {
  // A win has moved the game-wide level and difficulty on while the screen still shows it.
  auto menu = OpenMenu(11, 2);
  ASSERT_TRUE(menu);
  CGlobal::iCurLevel = 12;
  CGlobal::iDifficult = 2;
  Press(menu->replayButton());
  fp->Frames(20);
  ASSERT_EQ(Stack(), std::vector<std::string>{"CWndGame"});
  EXPECT_EQ(CGlobal::iCurLevel, 11);
  EXPECT_EQ(CGlobal::iDifficult, 2);
  auto next = std::static_pointer_cast<CWndGame>(app->listWindows().back());
  for (int i = 0; i < 300 && !next->isInit(); ++i) fp->Frame(16);
  EXPECT_EQ(next->playedLevel(), 11);
  EXPECT_EQ(next->playedDifficulty(), 2);
}

TEST_F(PauseMenu, MoreGamesLeavesMenuAndPausedGameAsTheyWere) {
  CountingMain main;
  auto menu = OpenMenu();
  ASSERT_TRUE(menu);
  Press(menu->moreGamesButton());
  EXPECT_EQ(main.moreGames, 1);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"CWndGame", "CWndMenuGame"}));
  EXPECT_TRUE(menu->_active());
  EXPECT_TRUE(game->paused());
  EXPECT_EQ(Clicks(), 1);
  EXPECT_TRUE(ClicksHeardAtOnce());
  // Continue: its own click, and the earlier one is not heard again.
  Press(menu->continueButton());
  EXPECT_EQ(Clicks(), 2);
  EXPECT_TRUE(ClicksHeardAtOnce());
}

TEST_F(PauseMenu, OptionsAndTutorialDimTheMenuUntilTheyClose) {
  struct Case {
    const char* button;
    const char* opened;
  } cases[] = {{"options", "CWndOptions"}, {"how to play", "CWndHowToPlay"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    auto menu = OpenMenu();
    ASSERT_TRUE(menu);
    const bool options = std::string(c.button) == "options";
    Press(options ? menu->optionsButton() : menu->howToPlayButton());
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"CWndGame", "CWndMenuGame", c.opened}));
    EXPECT_FALSE(menu->_active());
    auto top = app->listWindows().back();
    for (int i = 0; i < 300 && !top->isInit(); ++i) fp->Frame(16);
    if (!options) {
      EXPECT_TRUE(APPLICATION::WINDOW::CWndHowToPlay::IS_OPEN);
      Press(std::static_pointer_cast<APPLICATION::WINDOW::CWndHowToPlay>(top)->closeButton());
    } else {
      top->Close();
      fp->Frame(16);
    }
    // The menu is back and the game still waits for Continue.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"CWndGame", "CWndMenuGame"}));
    EXPECT_TRUE(menu->_active());
    EXPECT_TRUE(game->paused());
    Press(menu->continueButton());
    EXPECT_FALSE(game->paused());
    // One click a press, each at its press: the menu's, the tutorial's Close, Continue.
    EXPECT_EQ(Clicks(), options ? 2 : 3);
    EXPECT_TRUE(ClicksHeardAtOnce());
    app->CloseAllWindows();
    fp->Frames(2);
    EndClicks();
  }
}

}  // namespace
