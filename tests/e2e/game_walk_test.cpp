// A level played from the main menu to the result window and on: level 1 on easy won by the
// taps of its recorded solution, each a few steps late as a player's would be; the pause menu
// and its Continue on the way; then level 2 lost to a crash and replayed. And the pause menu's
// Replay chosen while "Level Complete" shows: the level just won comes again.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "APPLICATION/DATA/CLevel.h"
#include "APPLICATION/OBJECT/CWaitApp.h"
#include "APPLICATION/WINDOW/CWndDifficulty.h"
#include "APPLICATION/WINDOW/CWndGame.h"
#include "APPLICATION/WINDOW/CWndLevels.h"
#include "APPLICATION/WINDOW/CWndMenu.h"
#include "APPLICATION/WINDOW/CWndMenuGame.h"
#include "APPLICATION/WINDOW/CWndRateApp.h"
#include "APPLICATION/WINDOW/CWndResult.h"
#include "CGlobal.h"
#include "CProfile.h"
#include "GameHarness.h"
#include "RecordTaps.h"
#include "SDK/CORE/SApplication.h"
#include "SDK/CORE/SWindow.h"

using APPLICATION::WINDOW::CWndGame;
using APPLICATION::WINDOW::CWndMenuGame;
using APPLICATION::WINDOW::CWndResult;
using testing_support::GameHarness;

namespace {

std::string EasyRecord(int aLevel) {
  const char* dir = std::getenv("TOLVARAN_SOURCE_DIR");
  pugi::xml_document doc;
  if (!doc.load_file((std::string(dir ? dir : ".") + "/tools/levelcheck/records.xml").c_str())) return {};
  for (auto r : doc.document_element().children("level"))
    if (r.attribute("index").as_int(-1) == aLevel) return r.attribute("easy").value();
  return {};
}

// A tap in the middle of a button or tile, where it is on the screen now.
template <class T>
void TapOn(GameHarness& g, const T& aItem) {
  using SDK::CORE::SApplication;
  g.Tap(aItem._globalX() - SApplication::X + aItem._width() / 2, aItem._globalY() - SApplication::Y + aItem._height() / 2);
}

CWndGame* PlayingGame() {
  auto* g = CWndGame::sInstance;
  return g && g->state() == CWndGame::STATE_NORMAL ? g : nullptr;
}

// Plays the record's taps, each `aShift` steps late, until the game leaves play.
void PlayTaps(GameHarness& g, CWndGame& game, const std::string& aRec, int aShift) {
  testing_support::RecordTaps taps(aRec, aShift);
  for (int i = 0; i < 20000 && game.state() == CWndGame::STATE_NORMAL; ++i) {
    if (auto p = taps.Next(*game.board())) g.Tap(p->x, p->y);
    g.Frame();
  }
}

// From the main menu to level 1 on easy: Play, the first tile, Easy. The game once it plays.
CWndGame* StartLevel1OnEasy(GameHarness& g) {
  g.Start();
  if (!g.RunUntil([&] { return g.TopIs("CWndMenu") && g.Idle(); })) return nullptr;
  TapOn(g, *static_cast<APPLICATION::WINDOW::CWndMenu*>(g.Find("CWndMenu"))->btnPlay);
  if (!g.RunUntil([&] { return g.TopIs("CWndLevels") && g.Idle(); })) return nullptr;
  g.RunFor(1000);
  TapOn(g, *static_cast<APPLICATION::WINDOW::CWndLevels*>(g.Find("CWndLevels"))->tiles()[0]);
  if (!g.RunUntil([&] { return g.TopIs("CWndDifficulty") && g.Idle(); })) return nullptr;
  TapOn(g, *static_cast<APPLICATION::WINDOW::CWndDifficulty*>(g.Find("CWndDifficulty"))->btnEasy);
  if (!g.RunUntil([&] { return PlayingGame() != nullptr; })) return nullptr;
  return PlayingGame();
}

// Escape, then the pause menu once it is up.
CWndMenuGame* OpenPauseMenu(GameHarness& g) {
  g.Key(27);
  if (!g.RunUntil([&] { return g.TopIs("CWndMenuGame") && g.Idle(); })) return nullptr;
  return static_cast<CWndMenuGame*>(g.Find("CWndMenuGame"));
}

TEST(GameWalk, Level1OnEasyWonThenLevel2LostAndReplayed) {
  GameHarness g(800, 600);
  CWndGame* game = StartLevel1OnEasy(g);
  ASSERT_TRUE(game);
  EXPECT_EQ(g.Stack(), std::vector<std::string>{"CWndGame"});
  ASSERT_TRUE(game->banner());
  EXPECT_EQ(game->banner()->texts()[0]->_text(), "Level #1");
  EXPECT_EQ(game->counter()->_text(), "Train: 0/" + std::to_string(game->board()->GetTotalTrain()));

  // Escape pauses under the pause menu; a tap on Continue closes it and play resumes.
  CWndMenuGame* menu = OpenPauseMenu(g);
  ASSERT_TRUE(menu);
  EXPECT_TRUE(game->paused());
  const int steps = game->board()->record().step();
  g.RunFor(500);
  EXPECT_EQ(game->board()->record().step(), steps);
  TapOn(g, *menu->continueButton());
  g.Frame();
  EXPECT_EQ(g.Stack(), std::vector<std::string>{"CWndGame"});
  EXPECT_FALSE(game->paused());
  EXPECT_TRUE(game->_active());
  g.RunFor(100);
  EXPECT_GT(game->board()->record().step(), steps);

  // The easy record, each tap two steps late.
  const std::string rec = EasyRecord(0);
  ASSERT_FALSE(rec.empty());
  PlayTaps(g, *game, rec, 2);
  ASSERT_EQ(game->state(), CWndGame::STATE_LEVEL_COMPLETE) << game->board()->record().text();
  EXPECT_EQ(game->banner()->texts()[0]->_text(), "Level Complete!");
  ASSERT_TRUE(g.RunUntil([&] { return g.TopIs("CWndResult"); }));
  auto* result = static_cast<CWndResult*>(g.Find("CWndResult"));
  EXPECT_TRUE(result->result().flag_complete);
  EXPECT_EQ(CWndResult::StarsFor(result->result()), 1);
  auto& profile = static_cast<CProfile&>(*CGlobal::iGameProfile->curProfile());
  EXPECT_EQ(profile.GetStar(0), 1);
  EXPECT_EQ(CGlobal::iCurLevel, 1);

  // Next: the rate prompt on a fresh store; Remind; level 2.
  g.RunFor(2000);
  TapOn(g, *result->nextLevelButton());
  ASSERT_TRUE(g.RunUntil([&] { return g.TopIs("CWndRateApp") && g.Idle(); }));
  TapOn(g, *static_cast<APPLICATION::WINDOW::CWndRateApp*>(g.Find("CWndRateApp"))->btnRemind);
  ASSERT_TRUE(g.RunUntil([&] { return PlayingGame() && g.Idle(); }));
  game = PlayingGame();
  ASSERT_TRUE(game);
  EXPECT_EQ(game->playedLevel(), 1);

  // Level 2 without taps: a crash, "Level Failed", a press, the result window, Replay.
  ASSERT_TRUE(g.RunUntil([&] { return game->state() == CWndGame::STATE_FAILED; }, 120000));
  g.RunFor(300);
  g.Tap(400, 300);
  ASSERT_TRUE(g.RunUntil([&] { return g.TopIs("CWndResult") && g.Idle(); }));
  result = static_cast<CWndResult*>(g.Find("CWndResult"));
  EXPECT_FALSE(result->result().flag_complete);
  g.RunFor(2000);
  TapOn(g, *result->nextLevelButton());
  ASSERT_TRUE(g.RunUntil([&] { return PlayingGame() && g.Idle(); }));
  EXPECT_EQ(PlayingGame()->playedLevel(), 1);
}

TEST(GameWalk, ReplayFromThePauseMenuDuringLevelCompleteReplaysTheLevelWon) {
  GameHarness g(800, 600);
  CWndGame* game = StartLevel1OnEasy(g);
  ASSERT_TRUE(game);
  const std::string rec = EasyRecord(0);
  ASSERT_FALSE(rec.empty());
  PlayTaps(g, *game, rec, 2);
  ASSERT_EQ(game->state(), CWndGame::STATE_LEVEL_COMPLETE) << game->board()->record().text();
  // The win has moved the game on to level 2 already.
  EXPECT_EQ(CGlobal::iCurLevel, 1);

  // The banner still shows when Escape opens the pause menu; it waits there.
  CWndMenuGame* menu = OpenPauseMenu(g);
  ASSERT_TRUE(menu);
  EXPECT_EQ(game->state(), CWndGame::STATE_LEVEL_COMPLETE);
  g.RunFor(3000);
  EXPECT_EQ(g.Stack(), (std::vector<std::string>{"CWndGame", "CWndMenuGame"}));

  TapOn(g, *menu->replayButton());
  ASSERT_TRUE(g.RunUntil([&] { return PlayingGame() && g.Idle(); }));
  CWndGame* again = PlayingGame();
  EXPECT_EQ(g.Stack(), std::vector<std::string>{"CWndGame"});
  EXPECT_EQ(again->playedLevel(), 0);
  EXPECT_EQ(again->playedDifficulty(), 0);
  ASSERT_TRUE(again->banner());
  EXPECT_EQ(again->banner()->texts()[0]->_text(), "Level #1");
  // The win stays saved.
  EXPECT_EQ(static_cast<CProfile&>(*CGlobal::iGameProfile->curProfile()).GetStar(0), 1);
}

}  // namespace

namespace {

// The screen's look at two screen shapes: the level banner over the board, and play with
// trains on the track and the counter. Saved under TOLVARAN_SCREENS_DIR when it is set.
class GameScreens : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(GameScreens, LevelBannerAndPlay) {
  auto [w, h] = GetParam();
  GameHarness g(w, h);
  g.Start();
  ASSERT_TRUE(g.RunUntil([&] { return g.TopIs("CWndMenu") && g.Idle(); }));
  CGlobal::iCurLevel = 0;
  CGlobal::iDifficult = 0;
  APPLICATION::OBJECT::CWaitApp::instance().OpenWindow(nullptr, &CWndGame::StaticClass(), true);
  ASSERT_TRUE(g.RunUntil([&] { return PlayingGame() && g.Idle(); }));
  CWndGame& game = *PlayingGame();
  const char* dir = std::getenv("TOLVARAN_SCREENS_DIR");
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  auto shot = [&](const std::string& name) {
    const std::string path = (dir ? std::string(dir) : ::testing::TempDir()) + "/" + name + "-" + size + ".png";
    if (!g.Screenshot(path)) GTEST_SKIP() << "no video";
  };
  // The banner fully shown, halfway through its hold.
  while (game.banner()->_alpha() < 1) g.Frame();
  g.RunFor(40 * 16);
  shot("game-banner");
  // Play: the record's taps until a train is out and another on the track.
  testing_support::RecordTaps taps(EasyRecord(0));
  for (int i = 0; i < 3000 && game.state() == CWndGame::STATE_NORMAL; ++i) {
    if (auto p = taps.Next(*game.board())) g.Tap(p->x, p->y);
    g.Frame();
    if (game.board()->GetNumTrain() >= 1 && !game.board()->simulation().GetListTrain().empty()) break;
  }
  ASSERT_EQ(game.state(), CWndGame::STATE_NORMAL);
  EXPECT_EQ(game.counter()->_text(), "Train: 1/2");
  EXPECT_FALSE(game.banner()->parent());
  shot("game-play");
}

INSTANTIATE_TEST_SUITE_P(Screens, GameScreens, ::testing::Values(std::pair{800, 600}, std::pair{1280, 720}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

}  // namespace
