// The game screen on the shipped data: from the level banner to the result window, scoring,
// the order of a win and its one save, the loss, the pause, and the pause menu's triggers.
#include <gtest/gtest.h>

#include <map>

#include "APPLICATION/DATA/CLevel.h"
#include "APPLICATION/GAME/CSimafor.h"
#include "APPLICATION/OBJECT/CWaitApp.h"
#include "APPLICATION/WINDOW/CWndGame.h"
#include "APPLICATION/WINDOW/CWndMenuGame.h"
#include "APPLICATION/WINDOW/CWndResult.h"
#include "CGlobal.h"
#include "CProfile.h"
#include "FakeAudio.h"
#include "SDK/API/SSettings.h"
#include "SDK/API/SStatistic.h"
#include "SDK/GAME/GAMESERVICES/SGameServices.h"
#include "SDK/MATH/SMath.h"
#include "SDK/SOUND/SSoundManager.h"
#include "ShippedWindows.h"
#include "platform/gpu/Stage.h"

using APPLICATION::DATA::CLevel;
using APPLICATION::WINDOW::CWndGame;
using APPLICATION::WINDOW::CWndMenuGame;
using APPLICATION::WINDOW::CWndResult;
using platform::SRef;
using SDK::CORE::SApplication;
using testing_support::FakeSound;

namespace {

// Everything the order of a win is made of, in the order it happened.
std::vector<std::string>* gEvents = nullptr;

// Counts saves instead of writing them and notes each one in gEvents, so that its place among the
// other events of a win can be checked. gEvents is null outside a started test, hence the check.
// Returning true reports the save as done.
class CountingStore : public SDK::GAME::SManagerProfile {
 public:
  using SManagerProfile::SManagerProfile;
  int saves = 0;

 protected:
  bool SaveData(const SDK::GAME::QProfileRecord&) override {
    ++saves;
    if (gEvents) gEvents->push_back("save");
    return true;
  }
};

// Reports itself as available and notes the submitted score instead of sending it. The score is
// cut to an int so that the event reads "submit 260000" without decimals.
class SignedInServices : public SDK::GAME::GAMESERVICES::SGameServices {
 public:
  bool available() const override { return true; }
  void SubmitScore(const std::string& aID, double aScore) override {
    (void)aID;
    if (gEvents) gEvents->push_back("submit " + std::to_string(int(aScore)));
  }
};

const char* const kSounds[] = {"railroad_crossing_bells", "train1", "train_crossing_horn", "train_goes_by",
                               "train_whistle2", "nature1", "level_complete", "level_fail", "btn_click_wav", "mus1"};
// A subset of kSounds without the two result sounds, the button click and the music, so that none
// of those can make AmbientPlaying true.
const char* const kAmbients[] = {"railroad_crossing_bells", "train1", "train_crossing_horn", "train_goes_by",
                                 "train_whistle2", "nature1"};

// Runs CWndGame on the shipped levels with fake sounds, a counting profile store and a list of
// events. A test calls Start first, which clears the static state and builds these parts, and then
// OpenGame, which sets the globals and runs the screen until it plays. From there the test drives
// it by frames, taps, keys or direct reports of a win or loss. TearDown resets the shared
// services, which would otherwise carry over into the next test.
class GameScreen : public testing_support::ShippedWindows {
 protected:
  void Start(int w = 800, int h = 600) {
    // A fixed seed makes the random draws the same on each run.
    SDK::MATH::SMath::SeedRandomForTests(5);
    CWndGame::ResetForTests();
    StartShipped(w, h);
    CLevel::initializeLevels();
    ASSERT_EQ(CLevel::getNumLevels(), 60);
    SDK::SOUND::SSoundManager::ResetForTests();
    for (const char* id : kSounds) {
      // The map and the sound manager share the same FakeSound, so a test can count its channels
      // after the game has played it.
      sounds[id] = std::make_shared<FakeSound>(3000, id);
      SDK::SOUND::SSoundManager::instance().AddSound(sounds[id], id, id == std::string("mus1") ? "music" : "sound", 1);
    }
    // The store makes its profiles through this function. It returns a CProfile, as does the
    // AddProfile call below, and the static_cast in Profile() rests on that.
    store = platform::Create<CountingStore>(
        "GameApp", [](const std::string& n) -> SRef<SDK::GAME::SProfile> { return platform::Create<CProfile>(n); });
    store->AddProfile(platform::Create<CProfile>("user"));
    // Set back after the profile is added, so that tests count only later saves.
    store->saves = 0;
    CGlobal::iGameProfile = store;
    gEvents = &events;
  }
  void TearDown() override {
    // events is a member of the fixture and dies with it, so the global pointer must not outlive
    // the test.
    gEvents = nullptr;
    APPLICATION::OBJECT::CWaitApp::ResetForTests();
    SDK::API::SStatistic::ResetForTests();
    SDK::API::SSettings::ResetForTests();
    SDK::GAME::GAMESERVICES::SGameServices::ResetForTests();
    SDK::SOUND::SSoundManager::ResetForTests();
    CWndGame::ResetForTests();
  }
  // A game screen for that level and difficulty, run until its opening has ended.
  SRef<CWndGame> OpenGame(int level = 0, int difficulty = 0) {
    // Set before the window opens, because the screen takes its level and difficulty from these
    // globals.
    CGlobal::iCurLevel = level;
    CGlobal::iDifficult = difficulty;
    auto game = Open<CWndGame>({}, false);
    // Stops after 60 frames, 960 ms, so an opening that does not end fails the state checks of a
    // test instead of hanging it.
    for (int i = 0; i < 60 && game->state() == CWndGame::STATE_NONE; ++i) fp->Frame(16);
    return game;
  }
  CProfile& Profile() { return static_cast<CProfile&>(*store->curProfile()); }
  template <class W>
  int Count() {
    return int(app->GetWindowByClass(W::StaticClass()).size());
  }
  bool AmbientPlaying() {
    for (const char* id : kAmbients)
      if (SDK::SOUND::SSoundManager::instance().isPlayingTrack(id)) return true;
    return false;
  }
  void RunToCrash(CWndGame& game) {
    // Nothing is tapped meanwhile, so the level runs by itself into a crash. The limit is 20000
    // frames, or 320 seconds of game time.
    for (int i = 0; i < 20000 && game.board() && !game.board()->IsBang(); ++i) fp->Frame(16);
    ASSERT_TRUE(game.board()->IsBang());
  }
  std::map<std::string, std::shared_ptr<FakeSound>> sounds;
  SRef<CountingStore> store;
  std::vector<std::string> events;
};

class GameScreenSizes : public GameScreen, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST(GameScore, ByDifficulty) {
  struct Case {
    int difficulty, score;
  } cases[] = {{-1, 0}, {0, 10000}, {1, 50000}, {2, 250000}, {3, 0}};
  // Includes -1 and 3, the values just outside the three difficulties, which score 0.
  for (auto& c : cases) EXPECT_EQ(CWndGame::ScoreFor(c.difficulty), c.score) << c.difficulty;
}

TEST_F(GameScreen, OpensWithTheLevelBannerAndPlaysAtOnce) {
  Start();
  auto game = OpenGame(2, 1);
  EXPECT_EQ(game->state(), CWndGame::STATE_NORMAL);
  EXPECT_TRUE(CWndGame::IsPlayGame());
  EXPECT_EQ(CWndGame::sInstance, game.get());
  EXPECT_EQ(CWndGame::NUM_GAME, 1);
  ASSERT_TRUE(game->banner());
  ASSERT_FALSE(game->banner()->texts().empty());
  EXPECT_EQ(game->banner()->texts()[0]->_text(), "Level #3");
  EXPECT_FALSE(game->touchBlocker()->visible());
  EXPECT_EQ(game->playedLevel(), 2);
  EXPECT_EQ(game->playedDifficulty(), 1);
  EXPECT_EQ(game->board()->GetDifficult(), 1);
  EXPECT_EQ(game->counter()->_text(), "Train: 0/" + std::to_string(game->board()->GetTotalTrain()));
  game->ShowLeftTrain(3, 12);
  EXPECT_EQ(game->counter()->_text(), "Train: 3/12");
  // The banner runs 20 + 80 + 20 frames while the board plays.
  const int steps = game->board()->record().step();
  // One frame short of the 120, so the banner must still be attached; the next frame takes it off.
  // The board must have made at least one step for each of the 119 frames, which shows that the
  // banner does not hold up play.
  fp->Frames(119);
  EXPECT_TRUE(game->banner()->parent());
  fp->Frame(16);
  EXPECT_FALSE(game->banner()->parent());
  EXPECT_GE(game->board()->record().step() - steps, 119);
  EXPECT_EQ(game->state(), CWndGame::STATE_NORMAL);
}

TEST_P(GameScreenSizes, HeadsUpCornersAndBlockerFollowTheScreen) {
  const auto [w, h] = GetParam();
  Start(w, h);
  const double X = SApplication::X;
  auto game = OpenGame();
  ASSERT_EQ(CWndGame::sMaskRect.size(), 2u);
  // X is the margin on each side. The left parts move out by it and the right parts move the other
  // way: 646 + 154 = 800, so the right rectangle ends at 800 + X, the edge of the screen.
  EXPECT_DOUBLE_EQ(CWndGame::sMaskRect[0].x, -X);
  EXPECT_DOUBLE_EQ(CWndGame::sMaskRect[0].y, 531);
  EXPECT_DOUBLE_EQ(CWndGame::sMaskRect[1].x, 646 + X);
  EXPECT_DOUBLE_EQ(CWndGame::sMaskRect[1].width, 154);
  EXPECT_NEAR(game->menuButton()->_x(), 651 + X, 1e-9);
  EXPECT_NEAR(game->counter()->_x(), 19 - X, 1e-9);
  // Ending the level is what raises the blocker; during play it is hidden.
  game->LevelComplete();
  ASSERT_TRUE(game->touchBlocker()->visible());
  // Every pixel of the screen, the margins of a wide one too, lands on the blocker.
  auto* stage = fp->gpuStage();
  for (auto [px, py] : {std::pair{2, 2}, {w - 3, h / 2}, {w / 2, h - 3}}) {
    auto* hit = stage->hitTest({double(px), double(py)});
    bool onBlocker = false;
    // The hit test may return a child of the blocker, so the search climbs the parents up to the
    // root.
    for (auto* o = hit; o; o = o->parent()) onBlocker = onBlocker || o == game->touchBlocker().get();
    EXPECT_TRUE(onBlocker) << px << "," << py;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, GameScreenSizes, ::testing::Values(std::pair{800, 600}, std::pair{1280, 720}));

TEST_F(GameScreen, AWinGoesInItsOrderAndSavesOnce) {
  Start();
  SDK::API::SSettings::Set(SDK::API::SSettings::STATISTICS_URL, "http://127.0.0.1:9");
  SDK::API::SStatistic::Initialize("tolvar-gp", true);
  SDK::GAME::GAMESERVICES::SGameServices::ResetForTests();
  // Installed after the reset, so that the win finds a service that is available and submits its
  // score.
  SDK::GAME::GAMESERVICES::SGameServices::Initialize<SignedInServices>();
  Profile().SaveResult(0, 0, 10000);  // an earlier win counts in the total
  auto game = OpenGame(4, 2);
  // Turns two kinds of log line into events. "value = " has 8 characters, so the + 8 leaves just
  // the value. The sink is set after OpenGame, so what the opening logs stays out of the list, and
  // it is taken off again right after the win.
  SDK::DEBUG::SLoger::SetSinkForTests([this](auto, const std::string& m, bool) {
    if (m.find("SStatistic -> Send") != std::string::npos) events.push_back("send " + m.substr(m.find("value = ") + 8));
    if (m.find("SStatistic -> LevelEnd") != std::string::npos) events.push_back("level end");
  });
  game->LevelComplete();
  SDK::DEBUG::SLoger::SetSinkForTests(nullptr);
  // 260000 is the earlier 10000 plus 250000 for this win on hard. "lev:5" is index 4 counted from
  // 1, and the 1 before it is the number of the game in this run. The save comes last, after the
  // event and the score have gone out.
  EXPECT_EQ(events, (std::vector<std::string>{"send game;1;lev:5;win:true", "level end", "submit 260000", "save"}));
  EXPECT_EQ(store->saves, 1);
  EXPECT_EQ(Profile().GetStar(4), 3);
  // The global already points to the next level, while playedLevel() below still gives 4.
  EXPECT_EQ(CGlobal::iCurLevel, 5);
  EXPECT_EQ(Profile().curLevel(), 5);
  EXPECT_EQ(sounds["level_complete"]->channels.size(), 1u);
  ASSERT_TRUE(game->result());
  EXPECT_TRUE(game->result()->flag_complete);
  EXPECT_EQ(game->result()->iScoreGame, 250000);
  EXPECT_EQ(game->result()->iDifficult, 2);
  EXPECT_EQ(game->state(), CWndGame::STATE_LEVEL_COMPLETE);
  // What it played stays with the screen: a replay from the pause menu replays it.
  EXPECT_EQ(game->playedLevel(), 4);
  EXPECT_EQ(game->playedDifficulty(), 2);
  EXPECT_FALSE(CWndGame::IsPlayGame());
  EXPECT_TRUE(game->touchBlocker()->visible());
  // 20 + 60 + 20 frames later the result window opens over the dimmed screen.
  fp->Frames(100);
  EXPECT_EQ(game->state(), CWndGame::STATE_RESULT);
  EXPECT_EQ(Count<CWndResult>(), 1);
  EXPECT_FALSE(game->_active());
  // Checked again because opening the result window must not save a second time.
  EXPECT_EQ(store->saves, 1);
}

TEST_F(GameScreen, WinningTheLastLevelWraps) {
  struct Case {
    int level, difficulty;
    // After index 59 the level goes back to 0 and the difficulty rises by one, except from 2,
    // which stays 2. The row with level 10 is the plain case: the next level at the same
    // difficulty.
    int nextLevel, nextDifficulty, curLevel;
  } cases[] = {
      {59, 0, 0, 1, 0}, {59, 1, 0, 2, 0}, {59, 2, 0, 2, 0}, {10, 1, 11, 1, 11},
  };
  Start();
  for (auto& c : cases) {
    // Gives each round its own number in a failure message: level 59 at difficulty 1 shows as 591.
    SCOPED_TRACE(c.level * 10 + c.difficulty);
    auto game = OpenGame(c.level, c.difficulty);
    // The store is shared by the rounds, so the count starts again in each.
    store->saves = 0;
    game->LevelComplete();
    EXPECT_EQ(CGlobal::iCurLevel, c.nextLevel);
    EXPECT_EQ(CGlobal::iDifficult, c.nextDifficulty);
    EXPECT_EQ(Profile().curLevel(), c.curLevel);
    EXPECT_EQ(Profile().GetStar(c.level), CProfile::StarsFor(c.difficulty));
    EXPECT_EQ(store->saves, 1);
    app->CloseAllWindows();
    fp->Frames(2);
  }
}

TEST_F(GameScreen, ACrashLosesAfterOneAndAHalfSecondsAndSavesNothing) {
  Start();
  auto game = OpenGame(0, 0);
  // The stored results are compared as text, so a change in the profile's memory is caught even
  // when nothing is saved.
  const std::string before = Profile().GetValue("result", "").dump();
  RunToCrash(*game);
  // The delay is 1500 ms, and frames are 16 ms long. After 93 frames 1488 ms have passed and the
  // game still plays; the next frame makes it 1504 and the loss is due.
  const int crashAt = platform::Platform::Now();
  while (platform::Platform::Now() - crashAt < 1488) fp->Frame(16);
  EXPECT_EQ(game->state(), CWndGame::STATE_NORMAL);
  fp->Frame(16);
  EXPECT_EQ(game->state(), CWndGame::STATE_FAILED);
  EXPECT_EQ(game->banner()->texts()[0]->_text(), "Level Failed!");
  EXPECT_EQ(sounds["level_fail"]->channels.size(), 1u);
  ASSERT_TRUE(game->result());
  EXPECT_FALSE(game->result()->flag_complete);
  EXPECT_EQ(game->result()->iScoreGame, 0);
  EXPECT_EQ(CGlobal::iCurLevel, 0);
  EXPECT_EQ(store->saves, 0);
  EXPECT_EQ(Profile().GetValue("result", "").dump(), before);
  // Any press moves on to the result window, the press on the menu button too.
  TapDesign(651 + 40, 545 + 20);
  EXPECT_EQ(game->state(), CWndGame::STATE_RESULT);
  // The tap landed on the menu button, yet it must serve only to move on and not open the pause
  // menu as well.
  EXPECT_EQ(Count<CWndMenuGame>(), 0);
  EXPECT_EQ(Count<CWndResult>(), 1);
  fp->PressKey(27);
  fp->Frame(16);
  EXPECT_EQ(Count<CWndMenuGame>(), 0);
}

TEST_F(GameScreen, PlayTimeLeavesPausesOut) {
  Start();
  auto game = OpenGame();
  const int start = platform::Platform::Now();
  while (platform::Platform::Now() - start < 5000) fp->Frame(16);
  fp->PressKey(27);
  fp->Frame(16);
  ASSERT_EQ(Count<CWndMenuGame>(), 1);
  EXPECT_TRUE(game->paused());
  EXPECT_FALSE(CWndGame::IsPlayGame());
  const int steps = game->board()->record().step();
  // The clock jumps half a minute while the menu is open. The board's step count must stay the
  // same, so the lost time is not caught up either.
  fp->AdvanceTime(30000);
  fp->Frames(5);
  EXPECT_EQ(game->board()->record().step(), steps);
  app->GetWindowByClass(CWndMenuGame::StaticClass())[0]->Close();
  EXPECT_FALSE(game->paused());
  EXPECT_TRUE(game->_active());
  const int resumed = platform::Platform::Now();
  while (platform::Platform::Now() - resumed < 2000) fp->Frame(16);
  game->LevelComplete();
  ASSERT_TRUE(game->result());
  // 5 seconds before the pause and 2 after it make 7. With the pause counted it would be at least
  // 37.
  EXPECT_EQ(game->result()->iTimeGame, 7);
}

TEST_F(GameScreen, EachGameOfARunCountsInItsEvent) {
  Start();
  SDK::API::SSettings::Set(SDK::API::SSettings::STATISTICS_URL, "http://127.0.0.1:9");
  SDK::API::SStatistic::Initialize("tolvar-gp", true);
  // The second game is won and the others are lost, so both endings must carry the running number.
  // Start has reset the count, hence the first game is 1.
  for (int n = 1; n <= 3; ++n) {
    auto game = OpenGame(0, 0);
    // A new recorder in each round, so an event logged by an earlier game cannot satisfy the
    // check.
    testing_support::LogRecorder log;
    if (n == 2) game->LevelComplete();
    else game->LevelFailed();
    EXPECT_TRUE(log.HasContaining(SDK::DEBUG::SLoger::Channel::Log,
                                  "value = game;" + std::to_string(n) + ";lev:1;win:" + (n == 2 ? "true" : "false")))
        << n;
    app->CloseAllWindows();
    fp->Frames(2);
  }
}

// Escape, the menu button and the controller's request on deactivation open the pause menu
// once; nothing while it is open or while the result window is.
TEST_F(GameScreen, PauseMenuOpensOnceFromEachTrigger) {
  Start();
  struct Case {
    const char* name;
    std::function<void(CWndGame&)> trigger;
  } cases[] = {
      {"key 27", [this](CWndGame&) { fp->PressKey(27); }},
      {"deactivation", [](CWndGame& g) { static_cast<APPLICATION::WINDOW::IInGameMenu&>(g).OpenInGameMenu(); }},
      {"menu button", [this](CWndGame& g) {
         TapDesign(g.menuButton()->_x() + g.menuButton()->_width() / 2, g.menuButton()->_y() + g.menuButton()->_height() / 2);
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto game = OpenGame();
    c.trigger(*game);
    fp->Frame(16);
    // The same trigger again, now with the menu open: the count must stay at 1.
    c.trigger(*game);
    fp->Frame(16);
    EXPECT_EQ(Count<CWndMenuGame>(), 1);
    EXPECT_TRUE(game->paused());
    EXPECT_FALSE(game->_active());
    app->CloseAllWindows();
    fp->Frames(2);
    // With the result window open.
    game = OpenGame();
    // A loss opens the result window by itself after its banner, so 100 frames are enough to reach
    // STATE_RESULT. The same trigger must then do nothing.
    game->LevelFailed();
    fp->Frames(100);
    ASSERT_EQ(game->state(), CWndGame::STATE_RESULT);
    c.trigger(*game);
    fp->Frame(16);
    EXPECT_EQ(Count<CWndMenuGame>(), 0);
    app->CloseAllWindows();
    fp->Frames(2);
  }
}

// The failure timer runs under the pause menu; the first press then ends in one state.
TEST_F(GameScreen, AFailureUnderThePauseMenuEndsInOneState) {
  Start();
  auto game = OpenGame(0, 0);
  RunToCrash(*game);
  fp->PressKey(27);
  fp->Frame(16);
  ASSERT_EQ(Count<CWndMenuGame>(), 1);
  // More than the 1500 ms delay, passed while the menu is open. One frame later the loss has
  // happened even though the game is paused.
  fp->AdvanceTime(1600);
  fp->Frame(16);
  ASSERT_EQ(game->state(), CWndGame::STATE_FAILED);
  // Its banner stands still while the menu is open.
  const double alpha = game->banner()->_alpha();
  // Twice the 100 frames after which the result window opens when no menu is in the way. Neither
  // the alpha nor the state may have moved.
  fp->Frames(200);
  EXPECT_EQ(game->banner()->_alpha(), alpha);
  EXPECT_EQ(game->state(), CWndGame::STATE_FAILED);
  TapDesign(400, 300);
  EXPECT_EQ(game->state(), CWndGame::STATE_RESULT);
  EXPECT_EQ(Count<CWndResult>(), 1);
  // The one press has to close the pause menu as well as open the result window, and the game
  // beneath must stay paused and silent.
  EXPECT_EQ(Count<CWndMenuGame>(), 0);
  EXPECT_FALSE(game->_active());
  EXPECT_TRUE(game->paused());
  EXPECT_FALSE(CWndGame::IsPlayGame());
  EXPECT_FALSE(AmbientPlaying());
  fp->PressKey(27);
  fp->Frames(5);
  EXPECT_EQ(Count<CWndMenuGame>(), 0);
  EXPECT_FALSE(AmbientPlaying());
}

// Once won, a later failure report changes nothing; a report before play does nothing.
TEST_F(GameScreen, ActsOnAWinOrALossOnlyWhilePlaying) {
  Start();
  auto game = OpenGame();
  game->LevelComplete();
  game->LevelFailed();
  EXPECT_EQ(game->state(), CWndGame::STATE_LEVEL_COMPLETE);
  EXPECT_TRUE(game->result()->flag_complete);
  EXPECT_EQ(sounds["level_fail"]->channels.size(), 0u);
  // A second report of a win must neither save again nor lead to a second result window.
  game->LevelComplete();
  EXPECT_EQ(store->saves, 1);
  fp->Frames(100);
  EXPECT_EQ(Count<CWndResult>(), 1);
}

TEST_F(GameScreen, WithoutACurrentProfileTheWinGoesOnUnsaved) {
  Start();
  // Only the global lets go of the store; the fixture's own reference keeps it alive, so its save
  // count can still be read.
  CGlobal::iGameProfile.reset();
  auto game = OpenGame(3, 0);
  testing_support::LogRecorder log;
  game->LevelComplete();
  EXPECT_TRUE(log.HasContaining(SDK::DEBUG::SLoger::Channel::Warning, "no current profile"));
  EXPECT_EQ(CGlobal::iCurLevel, 4);
  EXPECT_EQ(store->saves, 0);
  fp->Frames(100);
  EXPECT_EQ(Count<CWndResult>(), 1);
}

TEST_F(GameScreen, TapsReachTheBoardOnlyWhilePlaying) {
  Start();
  auto game = OpenGame(0, 0);
  const auto& sems = game->board()->simulation().GetListSimafor();
  ASSERT_FALSE(sems.empty());
  const auto* s = sems[0];
  TapDesign(s->x(), s->y());
  EXPECT_EQ(s->GetColor(), APPLICATION::GAME::CSimafor::COLOR_RED);
  fp->PressKey(27);
  fp->Frame(16);
  // Under the pause menu, a tap reaches neither the board nor anything below the menu.
  TapDesign(s->x(), s->y());
  // A tap switches the signal between red and green. Had the one under the menu come through, it
  // would be green here, and the tap after closing would turn it red instead of green.
  EXPECT_EQ(s->GetColor(), APPLICATION::GAME::CSimafor::COLOR_RED);
  app->GetWindowByClass(CWndMenuGame::StaticClass())[0]->Close();
  TapDesign(s->x(), s->y());
  EXPECT_EQ(s->GetColor(), APPLICATION::GAME::CSimafor::COLOR_GREEN);
}

TEST_F(GameScreen, ClosingStopsItsSoundsAndLeavesTheFrameLoop) {
  Start();
  auto game = OpenGame();
  fp->Frames(200);  // "nature1" is due within a second
  EXPECT_TRUE(AmbientPlaying());
  app->CloseAllWindows();
  fp->Frames(2);
  EXPECT_FALSE(AmbientPlaying());
  // The local reference still holds the window, so sInstance must be cleared by the closing itself
  // and not by the destructor.
  EXPECT_EQ(CWndGame::sInstance, nullptr);
  EXPECT_FALSE(CWndGame::IsPlayGame());
}

}  // namespace
