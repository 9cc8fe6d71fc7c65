// Turn records, self-play, and the board's bookkeeping around the simulation.
#include <gtest/gtest.h>

#include "APPLICATION/GAME/CAutoPlay.h"
#include "APPLICATION/GAME/CBoard.h"
#include "APPLICATION/GAME/CSimafor.h"
#include "LevelFixture.h"
#include "platform/FakePlatform.h"

using namespace APPLICATION::GAME;
using APPLICATION::DATA::CScreen;
using fixture::Level;
using fixture::Line;

namespace {

struct Owner : IBoardOwner {
  int complete = 0, failed = 0;
  void ShowLeftTrain(int, int) override {}
  void LevelComplete() override { ++complete; }
  void LevelFailed() override { ++failed; }
  bool IsPlayGame() const override { return true; }
};

std::string Record(const std::string& rec, const std::string& extra = "") {
  return "<record autoplay='true' " + extra + ">" + rec + "</record>";
}

// One semaphore on a line with no trains: a record's effect is visible in its colour.
std::string SemLevel(const std::string& record) {
  return "<level>" + Line(100, 100, 600, 100, "", "<simafor>300,100</simafor>") + record + "</level>";
}

}  // namespace

TEST(TurnRecord, ParsesTurnsAndMarksBrokenOnes) {
  fixture::Quiet q;
  struct Case {
    std::string text;
    std::vector<int> kinds;
  } cases[] = {
      {"s:0:115;s:0:434", {CAutoPlay::TURN_SIMAFOR, CAutoPlay::TURN_SIMAFOR}},
      {"f:2:7;", {CAutoPlay::TURN_FORK, CAutoPlay::TURN_NONE}},
      {"", {CAutoPlay::TURN_NONE}},
      {"x:1:10", {CAutoPlay::TURN_NONE}},
      {"s:1", {CAutoPlay::TURN_NONE}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto turns = CAutoPlay::Parse(c.text);
    ASSERT_EQ(turns.size(), c.kinds.size());
    for (std::size_t i = 0; i < turns.size(); ++i) EXPECT_EQ(turns[i].iTurn, c.kinds[i]);
  }
  auto t = CAutoPlay::Parse("f:2:7")[0];
  EXPECT_EQ(t.iID, 2);
  EXPECT_EQ(t.iTime, 7);
}

TEST(SelfPlay, AppliesEachTurnAfterItsStepOnePerStep) {
  fixture::Quiet q;
  auto board = platform::Create<CBoard>(Level(SemLevel(Record("s:0:115;s:0:115;s:0:434")), false), nullptr, true, 1.0, "",
                                        false);
  const CSimafor& s = *board->simulation().GetListSimafor()[0];
  std::vector<int> toggles;
  int color = s.GetColor();
  for (int i = 1; i <= 500; ++i) {
    board->OnEnterFrame();
    if (s.GetColor() != color) toggles.push_back(i);
    color = s.GetColor();
  }
  EXPECT_EQ(toggles, (std::vector<int>{115, 116, 434}));
  EXPECT_EQ(CBoard::sRec, "s:0:115;s:0:116;s:0:434;");
  EXPECT_FALSE(board->IsSelfPlaying());
}

TEST(SelfPlay, SpeedTakesSeveralStepsPerTickWhileTurnsRemain) {
  fixture::Quiet q;
  auto board =
      platform::Create<CBoard>(Level(SemLevel(Record("s:0:10", "speed='3'")), false), nullptr, true, 1.0, "", false);
  for (int i = 0; i < 4; ++i) board->OnEnterFrame();
  EXPECT_EQ(CBoard::sTimeRec, 12);
  EXPECT_EQ(board->simulation().GetListSimafor()[0]->GetColor(), CSimafor::COLOR_RED);
  // The step after the last turn stops playback; then one step per tick.
  board->OnEnterFrame();
  EXPECT_EQ(CBoard::sTimeRec, 13);
  board->OnEnterFrame();
  EXPECT_EQ(CBoard::sTimeRec, 14);
}

TEST(SelfPlay, OnlyBoardsThatAllowItPlayAndNonPlayingTextIsNotParsed) {
  fixture::Quiet q;
  std::vector<std::string> errors;
  SDK::DEBUG::SLoger::SetSinkForTests([&](auto, const std::string& m, bool) { errors.push_back(m); });
  auto game = platform::Create<CBoard>(Level(SemLevel(Record("s:0:2")), false), nullptr, false, 1.0, "", false);
  auto demo = platform::Create<CBoard>(Level(SemLevel("<record autoplay='false'>1</record>"), false), nullptr, true, 1.0,
                                       "", false);
  for (int i = 0; i < 5; ++i) game->OnEnterFrame(), demo->OnEnterFrame();
  EXPECT_EQ(game->simulation().GetListSimafor()[0]->GetColor(), CSimafor::COLOR_GREEN);
  for (auto& e : errors) EXPECT_EQ(e.find("ICTurn"), std::string::npos) << e;
}

// A record written on a board with a lead-in plays back at the steps where it was made.
TEST(SelfPlay, WrittenRecordPlaysBackAtTheSameSteps) {
  fixture::Quiet q;
  const std::string xml = "<level>" + Line(-16, 100, 600, 100, "train='1'") +
                          Line(100, 300, 600, 300, "", "<simafor>300,300</simafor>") + "</level>";
  auto level = Level(xml, true, CScreen::ForWindow(1280, 600));
  auto live = platform::Create<CBoard>(level, nullptr, false, 1.0, "", false);
  ASSERT_GT(live->GetLeadInSteps(), 0);
  std::vector<int> liveToggles;
  for (int i = 1; i <= 400; ++i) {
    live->OnEnterFrame();
    if (i == 250 || i == 333) {
      live->ClickSimafor(0);
      liveToggles.push_back(i);
    }
  }
  const std::string rec = CBoard::sRec;
  auto replay = platform::Create<CBoard>(level, nullptr, false, 1.0, "", false);
  replay->PlayRecord(rec);
  const CSimafor& s = *replay->simulation().GetListSimafor()[0];
  std::vector<int> replayToggles;
  int color = s.GetColor();
  for (int i = 1; i <= 400; ++i) {
    replay->OnEnterFrame();
    if (s.GetColor() != color) replayToggles.push_back(i);
    color = s.GetColor();
  }
  EXPECT_EQ(replayToggles, liveToggles);
}

TEST(Board, CountsNumberFromZeroOnEveryBoard) {
  fixture::Quiet q;
  auto level = Level("<level>" + Line(100, 100, 600, 100, "", "<simafor>200,100</simafor><simafor>300,100</simafor>") +
                     Line(100, 300, 600, 300, "", "<simafor>300,300</simafor>") + "</level>");
  for (int k = 0; k < 2; ++k) {
    auto board = platform::Create<CBoard>(level, nullptr, false, 1.0, "", false);
    std::vector<int> ids;
    for (auto* s : board->simulation().GetListSimafor()) ids.push_back(s->GetNameRec());
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2}));
  }
}

TEST(Board, LevelWithoutTrainsNeverCompletes) {
  fixture::Quiet q;
  Owner owner;
  auto board = platform::Create<CBoard>(Level("<level>" + Line(100, 100, 600, 100) + "</level>"), &owner, false, 1.0, "",
                                        false);
  for (int i = 0; i < 1000; ++i) board->OnEnterFrame();
  EXPECT_EQ(board->GetTotalTrain(), 0);
  EXPECT_EQ(owner.complete, 0);
}

namespace {

// Two trains meet at design (400, 300) soon after the start.
std::string CrashLevel() {
  return "<level>" + Line(-30, 240, 670, 240, "train='1'") + Line(320, -110, 320, 510, "train='1'") + "</level>";
}

void RunToCrash(CBoard& board) {
  for (int i = 0; i < 2000 && !board.IsBang(); ++i) board.OnEnterFrame();
  ASSERT_TRUE(board.IsBang());
}

}  // namespace

TEST(Board, ReplayOrReleaseBeforeTheFailureCancelsIt) {
  fixture::Quiet q;
  platform::FakePlatform fake;
  Owner owner;
  auto level = Level(CrashLevel());
  {
    auto board = platform::Create<CBoard>(level, &owner, false, 1.0, "", false);
    RunToCrash(*board);
    fake.AdvanceTime(1000);
    board->Replay();
    fake.AdvanceTime(2000);
    EXPECT_EQ(owner.failed, 0);
    EXPECT_FALSE(board->IsBang());
    EXPECT_TRUE(board->simulation().GetListTrain().empty());
    // It runs again from the start and crashes again.
    RunToCrash(*board);
    fake.AdvanceTime(1500);
    EXPECT_EQ(owner.failed, 1);
  }
  {
    auto board = platform::Create<CBoard>(level, &owner, false, 1.0, "", false);
    RunToCrash(*board);
    board->Free();
    fake.AdvanceTime(3000);
    EXPECT_EQ(owner.failed, 1);
  }
  {
    // Dropped without Free: the timer holds no reference and calls nothing.
    auto board = platform::Create<CBoard>(level, &owner, false, 1.0, "", false);
    RunToCrash(*board);
    board.reset();
    fake.AdvanceTime(3000);
    EXPECT_EQ(owner.failed, 1);
  }
}

TEST(Board, ForkBusyCheckOfAFreedBoardNeverCallsBack) {
  fixture::Quiet q;
  platform::FakePlatform fake;
  auto level = Level("<level>" + Line(-30, 240, 250, 240, "id='a' train='1'") + Line(250, 240, 670, 240, "id='b'") +
                     Line(250, 240, 330, 510, "id='c'") + "<fork><line begin='a' end='b'/><line begin='a' end='c'/></fork></level>");
  auto board = platform::Create<CBoard>(level, nullptr, false, 1.0, "", false);
  bool busy = false;
  for (int i = 0; i < 2000 && !busy; ++i) {
    board->OnEnterFrame();
    busy = board->simulation().GetListFork()[0]->IsBusy();
  }
  ASSERT_TRUE(busy);
  ASSERT_NE(fake.NextTimerDelay(), -1);
  board->Free();
  EXPECT_EQ(fake.NextTimerDelay(), -1);
  board.reset();
  fake.AdvanceTime(100);
}
