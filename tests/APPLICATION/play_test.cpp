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

// Counts the outcomes a board reports, so a test can tell one win from two and a win from a
// failure. Boards hold it by raw pointer, so it must outlive them or their pending timers.
struct Owner : IBoardOwner {
  int complete = 0, failed = 0;
  void ShowLeftTrain(int, int) override {}
  void LevelComplete() override { ++complete; }
  void LevelFailed() override { ++failed; }
  bool TakesTaps() const override { return true; }
};

// Extra attributes such as speed go into the tag. Marking the record autoplay is not enough for it
// to play: the board must allow it too.
std::string Record(const std::string& rec, const std::string& extra = "") {
  return "<record autoplay='true' " + extra + ">" + rec + "</record>";
}

// One semaphore on a line with no trains: a record's effect is visible in its colour.
std::string SemLevel(const std::string& record) {
  return "<level>" + Line(100, 100, 600, 100, "", "<simafor>300,100</simafor>") + record + "</level>";
}

// A model-only board of the level; `autoPlay` lets the level's record play by itself.
platform::SRef<CBoard> Board(std::shared_ptr<const APPLICATION::DATA::CInfoLevel> level, bool autoPlay = false,
                             IBoardOwner* owner = nullptr) {
  auto setup = CBoard::For(std::move(level), 0);
  setup.autoPlay = autoPlay;
  setup.owner = owner;
  // Without a view the board is stepped by calling OnEnterFrame directly, so one call is one tick
  // and step numbers can be compared exactly.
  setup.withView = false;
  return platform::Create<CBoard>(setup);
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
  // The fields are kind, id and step, in that order.
  EXPECT_EQ(t.iID, 2);
  EXPECT_EQ(t.iTime, 7);
}

// At most one turn is taken per step. The second turn for step 115 therefore waits until 116,
// while 434 is far enough off to be on time.
TEST(SelfPlay, AppliesEachTurnAfterItsStepOnePerStep) {
  fixture::Quiet q;
  auto board = Board(Level(SemLevel(Record("s:0:115;s:0:115;s:0:434")), false), true);
  const CSimafor& s = *board->simulation().GetListSimafor()[0];
  std::vector<int> toggles;
  int color = s.GetColor();
  for (int i = 1; i <= 500; ++i) {
    board->OnEnterFrame();
    if (s.GetColor() != color) toggles.push_back(i);
    color = s.GetColor();
  }
  EXPECT_EQ(toggles, (std::vector<int>{115, 116, 434}));
  // The board writes down the step at which a turn took effect, not the one that was asked for, so
  // the second entry reads 116.
  EXPECT_EQ(board->record().text(), "s:0:115;s:0:116;s:0:434;");
  EXPECT_FALSE(board->IsSelfPlaying());
}

TEST(SelfPlay, SpeedTakesSeveralStepsPerTickWhileTurnsRemain) {
  fixture::Quiet q;
  auto board = Board(Level(SemLevel(Record("s:0:10", "speed='3'")), false), true);
  for (int i = 0; i < 4; ++i) board->OnEnterFrame();
  // Four ticks of three steps make 12. The turn of step 10 falls in the first step of the fourth
  // tick, but that tick still runs all three.
  EXPECT_EQ(board->record().step(), 12);
  EXPECT_EQ(board->simulation().GetListSimafor()[0]->GetColor(), CSimafor::COLOR_RED);
  // The step after the last turn stops playback; then one step per tick.
  board->OnEnterFrame();
  EXPECT_EQ(board->record().step(), 13);
  board->OnEnterFrame();
  EXPECT_EQ(board->record().step(), 14);
}

// Both conditions are needed: the first board has a playable record but is not allowed to play it,
// the second is allowed but its record says autoplay='false'. The text 1 would be a broken turn,
// so a parser message in the log would show that it had been read.
TEST(SelfPlay, OnlyBoardsThatAllowItPlayAndNonPlayingTextIsNotParsed) {
  fixture::Quiet q;
  std::vector<std::string> errors;
  SDK::DEBUG::SLoger::SetSinkForTests([&](auto, const std::string& m, bool) { errors.push_back(m); });
  auto game = Board(Level(SemLevel(Record("s:0:2")), false));
  auto demo = Board(Level(SemLevel("<record autoplay='false'>1</record>"), false), true);
  for (int i = 0; i < 5; ++i) game->OnEnterFrame(), demo->OnEnterFrame();
  // Green is the untouched colour; the turn for step 2 would have made it red by the fifth.
  EXPECT_EQ(game->simulation().GetListSimafor()[0]->GetColor(), CSimafor::COLOR_GREEN);
  for (auto& e : errors) EXPECT_EQ(e.find("ICTurn"), std::string::npos) << e;
}

// A record written on a board with a lead-in plays back at the steps where it was made.
TEST(SelfPlay, WrittenRecordPlaysBackAtTheSameSteps) {
  fixture::Quiet q;
  const std::string xml = "<level>" + Line(-16, 100, 600, 100, "train='1'") +
                          Line(100, 300, 600, 300, "", "<simafor>300,300</simafor>") + "</level>";
  auto level = Level(xml, true, CScreen::ForWindow(1280, 600));
  auto live = Board(level);
  // Without a lead-in the two boards could agree even if the record counted its steps from a
  // different start, and the test would prove nothing.
  ASSERT_GT(live->GetLeadInSteps(), 0);
  std::vector<int> liveToggles;
  for (int i = 1; i <= 400; ++i) {
    live->OnEnterFrame();
    // Clicking after the step matches playback, which applies a turn after its step, so both lists
    // hold the same numbers when the record is right.
    if (i == 250 || i == 333) {
      live->ClickSimafor(0);
      liveToggles.push_back(i);
    }
  }
  auto setup = CBoard::For(level, 0);
  setup.withView = false;
  // The level has no record of its own; the text written by the live board is handed over through
  // the setup.
  setup.record = live->record().text();
  auto replay = platform::Create<CBoard>(setup);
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
  // Ids run on across lines, two on the first and one on the second, but start afresh with each
  // board. A counter kept between boards would give 3, 4, 5 the second time, and recorded turns
  // would miss their semaphores.
  for (int k = 0; k < 2; ++k) {
    auto board = Board(level);
    std::vector<int> ids;
    for (auto* s : board->simulation().GetListSimafor()) ids.push_back(s->GetNameRec());
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2}));
  }
}

// Having no trains left is true from the first step here, so it must not count as a win when there
// were none to begin with.
TEST(Board, LevelWithoutTrainsNeverCompletes) {
  fixture::Quiet q;
  Owner owner;
  auto board = Board(Level("<level>" + Line(100, 100, 600, 100) + "</level>"), false, &owner);
  for (int i = 0; i < 1000; ++i) board->OnEnterFrame();
  EXPECT_EQ(board->GetTotalTrain(), 0);
  EXPECT_EQ(owner.complete, 0);
}

namespace {

// Two trains meet at design (400, 300) soon after the start.
std::string CrashLevel() {
  // The lines cross at 320 * 1.25 = 400 and 240 * 1.25 = 300. Both starts lie 437.5 design units
  // before that point, 400 + 37.5 and 300 + 137.5, so trains released together arrive together.
  return "<level>" + Line(-30, 240, 670, 240, "train='1'") + Line(320, -110, 320, 510, "train='1'") + "</level>";
}

// An ASSERT in a helper returns only from the helper, so after a failure here the calling test
// still goes on.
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
    auto board = Board(level, false, &owner);
    RunToCrash(*board);
    // The failure is reported by a timer some time after the crash. At 1000 ms it has not fired
    // yet, so Replay has something to cancel, while 1500 ms after the second crash is enough for
    // it to fire.
    fake.AdvanceTime(1000);
    board->Replay();
    fake.AdvanceTime(2000);
    EXPECT_EQ(owner.failed, 0);
    EXPECT_FALSE(board->IsBang());
    // Replay starts from an empty board; the trains return as their delays run out.
    EXPECT_TRUE(board->simulation().GetListTrain().empty());
    // It runs again from the start and crashes again.
    RunToCrash(*board);
    fake.AdvanceTime(1500);
    EXPECT_EQ(owner.failed, 1);
  }
  {
    auto board = Board(level, false, &owner);
    RunToCrash(*board);
    board->Free();
    fake.AdvanceTime(3000);
    // The count is carried over from the block above, so 1 means that this board added nothing.
    EXPECT_EQ(owner.failed, 1);
  }
  {
    // Dropped without Free: the timer holds no reference and calls nothing.
    auto board = Board(level, false, &owner);
    RunToCrash(*board);
    board.reset();
    fake.AdvanceTime(3000);
    EXPECT_EQ(owner.failed, 1);
  }
}

// A busy fork keeps a timer running for its check. Freeing the board must remove that timer at
// once, while the board object still exists.
TEST(Board, ForkBusyCheckOfAFreedBoardNeverCallsBack) {
  fixture::Quiet q;
  platform::FakePlatform fake;
  auto level = Level("<level>" + Line(-30, 240, 250, 240, "id='a' train='1'") + Line(250, 240, 670, 240, "id='b'") +
                     Line(250, 240, 330, 510, "id='c'") + "<fork><line begin='a' end='b'/><line begin='a' end='c'/></fork></level>");
  auto board = Board(level);
  bool busy = false;
  for (int i = 0; i < 2000 && !busy; ++i) {
    board->OnEnterFrame();
    busy = board->simulation().GetListFork()[0]->IsBusy();
  }
  ASSERT_TRUE(busy);
  ASSERT_NE(fake.NextTimerDelay(), -1);
  board->Free();
  // -1 means that no timer is pending, as the check before Free relies on as well.
  EXPECT_EQ(fake.NextTimerDelay(), -1);
  board.reset();
  fake.AdvanceTime(100);
}

// The tutorial steps four boards side by side: each keeps its own record and step count.
TEST(Board, BoardsSideBySideKeepTheirOwnRecordAndSteps) {
  // The boards are stepped in turn and a different number of times, so a shared counter or record
  // would show up as wrong totals or mixed entries.
  fixture::Quiet q;
  auto a = Board(Level(SemLevel(Record("s:0:3")), false), true);
  auto b = Board(Level(SemLevel(Record("s:0:5;s:0:6")), false), true);
  for (int i = 0; i < 10; ++i) {
    a->OnEnterFrame();
    if (i < 7) b->OnEnterFrame();
  }
  EXPECT_EQ(a->record().step(), 10);
  EXPECT_EQ(b->record().step(), 7);
  EXPECT_EQ(a->record().text(), "s:0:3;");
  EXPECT_EQ(b->record().text(), "s:0:5;s:0:6;");
}

// What the board is given decides how it plays, whatever the game-wide difficulty says.
TEST(Board, PlaysTheDifficultyItIsGivenNotTheGameWideOne) {
  fixture::Quiet q;
  auto level = Level("<level>" + Line(100, 100, 600, 100, "train='1' delay='20'") + "</level>", false);
  int first[3];
  for (int d = 0; d < 3; ++d) {
    // The global value runs opposite to the given one, 2, 1, 0 against 0, 1, 2, so a board that
    // read it would reverse the order expected below.
    CGlobal::iDifficult = 2 - d;
    auto setup = CBoard::For(level, d);
    setup.withView = false;
    // The first path's timer shows the wait before its train. The board lives only until the end
    // of this statement, so the value is copied out as a number.
    first[d] = platform::Create<CBoard>(setup)->simulation().GetListPath()[0]->iTimer();
    EXPECT_EQ(CGlobal::iDifficult, 2 - d);
  }
  EXPECT_GT(first[0], first[1]);
  EXPECT_GT(first[1], first[2]);
}

// The last counted train leaves in the very step in which two skip-line trains collide: the
// level is won and no failure follows.
TEST(Board, AWinAndACrashInOneStepStayAWin) {
  fixture::Quiet q;
  platform::FakePlatform fake;
  const std::string crossing = Line(-30, 240, 670, 240, "train='1' skip='true'") +
                               Line(320, -110, 320, 510, "train='1' skip='true'");
  // A short line with one train that does count towards winning; its delay is the only thing
  // varied, and so sets the step of its arrival.
  auto counted = [](double delay) {
    return Line(100, 500, 200, 500, "train='1' vagon='1' delay='" + std::to_string(delay) + "'");
  };
  // Hard: delays are not stretched, so a delay of k/60 s releases k steps later.
  auto run = [](const std::string& xml, Owner* owner) {
    auto setup = CBoard::For(Level("<level>" + xml + "</level>", false), 2);
    setup.owner = owner;
    setup.withView = false;
    auto board = platform::Create<CBoard>(setup);
    while (board->record().step() < 3000 && !board->IsComplete() && !board->IsBang()) board->OnEnterFrame();
    return board;
  };
  // A delay of 100 s is 6000 steps, beyond the limit of 3000, so this run ends with the crash and
  // not with a win. The next one has no crossing and measures the arrival alone.
  const int crashStep = run(crossing + counted(100), nullptr)->record().step();
  const int arrivalStep = run(counted(0), nullptr)->record().step();
  ASSERT_GT(crashStep, arrivalStep);
  bool found = false;
  // The difference of the two steps is the delay wanted. Two steps either way absorb the rounding
  // between seconds and steps, which could move the arrival off the crash.
  for (int k = crashStep - arrivalStep - 2; k <= crashStep - arrivalStep + 2 && !found; ++k) {
    Owner owner;
    auto board = run(crossing + counted(k / 60.0), &owner);
    // The run stops at the first step that sets either flag, so finding both set means they were
    // set in the same step.
    if (!(board->IsComplete() && board->IsBang())) continue;
    found = true;
    fake.AdvanceTime(3000);
    EXPECT_EQ(owner.complete, 1);
    EXPECT_EQ(owner.failed, 0);
    // Besides the owner hearing of no failure, no timer may be left that could report one later.
    EXPECT_EQ(fake.NextTimerDelay(), -1);
  }
  EXPECT_TRUE(found) << "no delay lands the arrival in the crash step";
}
