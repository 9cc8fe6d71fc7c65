// Lines, cars, semaphores, forks and the simulation step, on model-only boards.
#include <gtest/gtest.h>

#include <cmath>

#include "APPLICATION/GAME/CBoard.h"
#include "APPLICATION/GAME/CFork.h"
#include "APPLICATION/GAME/CPath.h"
#include "APPLICATION/GAME/CSimafor.h"
#include "APPLICATION/GAME/CTrain.h"
#include "LevelFixture.h"
#include "SDK/MATH/SMath.h"
#include "platform/FakePlatform.h"

using namespace APPLICATION::GAME;
using APPLICATION::DATA::CInfoLevel;
using APPLICATION::DATA::CScreen;
using fixture::Level;
using fixture::Line;

namespace {

// Records what the board reports. The callbacks are counted, so a test can tell one call from
// several, and arrived and total start at -1 to tell "not reported yet" from zero. Clearing
// playing makes the board refuse taps.
struct Owner : IBoardOwner {
  bool playing = true;
  int complete = 0, failed = 0, shown = 0, arrived = -1, total = -1;
  void ShowLeftTrain(int a, int t) override {
    ++shown;
    arrived = a;
    total = t;
  }
  void LevelComplete() override { ++complete; }
  void LevelFailed() override { ++failed; }
  bool TakesTaps() const override { return playing; }
};

// The default difficulty 2 leaves authored times unscaled, so one second is 60 steps. The board
// gets the owner as a plain pointer, so the tests declare the owner first and it outlives the
// board.
platform::SRef<CBoard> Board(const std::shared_ptr<const CInfoLevel>& level, int difficulty = 2,
                             IBoardOwner* owner = nullptr, bool autoPlay = false) {
  auto setup = CBoard::For(level, difficulty);
  setup.owner = owner;
  setup.autoPlay = autoPlay;
  setup.withView = false;
  return platform::Create<CBoard>(setup);
}

// Null while the list is empty, as it is before the first release. The train belongs to the board,
// so callers ask again after a step instead of keeping the pointer.
const CTrain* FirstTrain(const CBoard& b) {
  const auto& list = b.simulation().GetListTrain();
  return list.empty() ? nullptr : list.front().get();
}

}  // namespace

// ---- schedule ----

TEST(Schedule, FirstTimerAndIntervalsByDifficulty) {
  fixture::Quiet q;
  // Steps are seconds * 60 * the difficulty's factor, cut to a whole number. The factors are 1.3,
  // 1.15 and 1 unless the level's diff replaces the first two. A delay of 3 on difficulty 1 gives
  // 206, not 207, because 1.15 in binary lies just below its decimal value. A time_easy or
  // time_medium value replaces time on its own difficulty only and is still scaled: 2 * 60 * 1.3 =
  // 156.
  struct Case {
    std::string attrs, levelAttrs;
    int difficulty;
    int firstTimer;
    int interval;
  } cases[] = {
      {"delay='20'", "", 0, 1560, 0},
      {"delay='20'", "", 1, 1380, 0},
      {"delay='20'", "", 2, 1200, 0},
      {"delay='3'", "", 1, 206, 0},
      {"time='17.5'", "", 1, 0, 1207},
      {"delay='1' time='1'", "diff='2;1.5'", 0, 120, 120},
      {"delay='1' time='1'", "diff='2;1.5'", 1, 90, 90},
      {"delay='1' time='1'", "diff='2;1.5'", 2, 60, 60},
      {"time='1' time_easy='2'", "", 1, 0, 69},
      {"time='1' time_easy='2'", "", 0, 0, 156},
      {"time='1' time_medium='3'", "", 1, 0, 206},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.attrs + " " + c.levelAttrs + " d" + std::to_string(c.difficulty));
    auto level = Level("<level " + c.levelAttrs + ">" + Line(100, 100, 300, 100, "train='3' " + c.attrs) + "</level>");
    CPath path(level->GetListRace()[0], 0, *level, c.difficulty);
    EXPECT_EQ(path.iTimer(), c.firstTimer);
    // A new path holds the delay in its timer; CalcTime then loads the interval to the next train.
    // Either one is 0 when its attribute is not given.
    path.CalcTime();
    EXPECT_EQ(path.iTimer(), c.interval);
  }
}

TEST(Schedule, WagonCountsAndIntervalsCycle) {
  fixture::Quiet q;
  auto level = Level("<level>" + Line(100, 100, 300, 100, "train='5' vagon='3;2' time='24;41'") + "</level>");
  CPath path(level->GetListRace()[0], 0, *level, 2);
  std::vector<int> wagons, intervals;
  // Both lists start again after their second entry: 24 and 41 seconds give 1440 and 2460 steps,
  // and the third round is back at 3 wagons and 1440.
  for (int i = 0; i < 5; ++i) {
    wagons.push_back(path.GetNumVagon());
    path.CalcTime();
    intervals.push_back(path.iTimer());
  }
  EXPECT_EQ(wagons, (std::vector<int>{3, 2, 3, 2, 3}));
  EXPECT_EQ(intervals, (std::vector<int>{1440, 2460, 1440, 2460, 1440}));
}

// Only the authored delay is scaled: the lead-in that a wider screen adds is the same for
// every line, so the gaps between the lines' first trains do not depend on the screen.
TEST(Schedule, ScreenShapeDoesNotChangeTheTimingOnAnyDifficulty) {
  fixture::Quiet q;
  const std::string xml = "<level>" + Line(-16, 100, 300, 100, "train='1' delay='2'") +
                          Line(-30, 300, 300, 300, "train='1' delay='7'") + "</level>";
  for (int d = 0; d < 3; ++d) {
    SCOPED_TRACE(d);
    int gap[2];
    int k = 0;
    for (int w : {800, 1280}) {
      auto level = Level(xml, true, CScreen::ForWindow(w, 600));
      CPath a(level->GetListRace()[0], 0, *level, d), b(level->GetListRace()[1], 1, *level, d);
      // Steps at which each first train reaches its authored start.
      const double reachA = a.iTimer() + level->GetListRace()[0].leadIn * 60;
      const double reachB = b.iTimer() + level->GetListRace()[1].leadIn * 60;
      gap[k++] = int(std::lround(reachB - reachA));
    }
    EXPECT_NEAR(gap[0], gap[1], 1);
    // The authored delays are 2 and 7 seconds, 120 and 420 steps. On difficulty 0 that gives 546 -
    // 156 = 390, on difficulty 2 it gives 300. The tolerance of 1 takes up the cutting to whole
    // steps.
    EXPECT_NEAR(gap[0], std::trunc(420 * CInfoLevel::GetDifficultMutator(d)) - std::trunc(120 * CInfoLevel::GetDifficultMutator(d)), 1);
  }
}

TEST(Schedule, ReleasesOnlyWhileTrainsAreLeftAndLowerLineFirst) {
  fixture::Quiet q;
  auto board = Board(Level("<level>" + Line(100, 100, 600, 100, "train='1' delay='0.05'") +
                           Line(100, 300, 600, 300, "train='1' delay='0.05'") + "</level>"));
  // A delay of 0.05 seconds is 3 steps, so two steps release nothing and the third releases both
  // trains. They are listed in the order of their lines.
  for (int i = 0; i < 2; ++i) board->OnEnterFrame();
  EXPECT_TRUE(board->simulation().GetListTrain().empty());
  board->OnEnterFrame();
  ASSERT_EQ(board->simulation().GetListTrain().size(), 2u);
  EXPECT_EQ(board->simulation().GetListTrain()[0]->iStartPath, 0);
  EXPECT_EQ(board->simulation().GetListTrain()[1]->iStartPath, 1);
  // With one train per line the count has to stay at 2 however long the board runs.
  for (int i = 0; i < 200; ++i) board->OnEnterFrame();
  EXPECT_EQ(board->simulation().Released(), 2);
  EXPECT_EQ(board->simulation().GetListPath()[0]->iNumTrain(), 0);
}

// ---- cars ----

TEST(Cars, WagonsFollowAtFixedDistances) {
  CTrain t(3, nullptr);
  t.iPos = 0;
  t.CalcVagonPositions();
  ASSERT_EQ(t.iListVagon.size(), 3u);
  // Positions are car centres. The first wagon is half an engine plus half a wagon behind, (35 +
  // 45) / 2 = 40, and each further one a whole wagon length of 45: -85, then -130.
  EXPECT_DOUBLE_EQ(t.iListVagon[0]->iPos, -40);
  EXPECT_DOUBLE_EQ(t.iListVagon[1]->iPos, -85);
  EXPECT_DOUBLE_EQ(t.iListVagon[2]->iPos, -130);
  EXPECT_EQ(t.iLength, 35);
  EXPECT_EQ(t.iListVagon[0]->iLength, 45);
}

TEST(Cars, PlacementInWholeRacePointsAndRunningOff) {
  APPLICATION::DATA::Race race;
  // Twenty points 1.25 apart, so index 12 lies at x 15 and 20 is the first position past the end.
  for (int i = 0; i < 20; ++i) race.push_back({i * 1.25, 0, 0});
  CVagon v(nullptr);
  EXPECT_FALSE(v.MoveToPos(-0.5, race));
  EXPECT_FALSE(v.placed());
  // The fraction is dropped and not interpolated: 12.9 uses point 12, at 12 * 1.25 = 15.
  EXPECT_FALSE(v.MoveToPos(12.9, race));
  EXPECT_DOUBLE_EQ(v.x(), 15);
  // True means that the car has run off the end. It keeps its last place, so x is still 15.
  EXPECT_TRUE(v.MoveToPos(20, race));
  EXPECT_DOUBLE_EQ(v.x(), 15);
}

// The body's left and top edges are inside, its right and bottom edges outside.
TEST(Cars, HitTestHoldsTheLeftAndTopEdgesOnly) {
  APPLICATION::DATA::Race race{{0, 0, 0}};
  CTrain engine(0, nullptr);
  CVagon wagon(nullptr);
  engine.MoveToPos(0, race);
  wagon.MoveToPos(0, race);
  const double h = CVagon::VAGON_WIDTH / 2;
  // The race has a single point with no rotation, so the bodies lie along the axes around the
  // origin. The engine reaches 18.75 to each side and the wagon 25, which is why x 18.75 is
  // already outside the engine but still inside the wagon.
  const struct {
    double x, y;
    bool engine, wagon;
  } cases[] = {{0, 0, true, true},         {-18.75, 0, true, true}, {18.75, 0, false, true},
               {-25, 0, false, true},      {25, 0, false, false},   {24.99, 0, false, true},
               {0, -h, true, true},        {0, h, false, false},    {-18.75, -h, true, true},
               {18.74, h - 0.01, true, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    EXPECT_EQ(engine.HitTestPoint(c.x, c.y), c.engine);
    EXPECT_EQ(wagon.HitTestPoint(c.x, c.y), c.wagon);
  }
}

TEST(Cars, RotationTurnsAQuarterOfTheWayTheShortWay) {
  CVagon v(nullptr);
  APPLICATION::DATA::Race race{{0, 0, 350 * SDK::MATH::SMath::deg}, {0, 0, 10 * SDK::MATH::SMath::deg}};
  // The first placement takes the angle of the race point as it is; the easing starts with the
  // second one.
  v.MoveToPos(0, race);
  EXPECT_NEAR(v.rotation(), 350, 1e-9);
  v.MoveToPos(1, race);
  // From 350 to 10 is 20 degrees the short way, and a quarter of that is 5, giving 355. The long
  // way would give 350 - 340 / 4 = 265. The fmod accepts both -5 and 355 as the same angle.
  EXPECT_NEAR(std::fmod(v.rotation() + 360, 360), 355, 1e-9);
}

TEST(Cars, Occupancy) {
  CTrain engine(0, nullptr);
  CVagon wagon(nullptr);
  engine.iPos = wagon.iPos = 100;
  // True means that the car still covers the point. Both ends of the range count. The engine at
  // 100 covers 17.5 to each side, 82.5 to 117.5. The wagon covers 22.5 behind its centre but a
  // full length of 45 ahead, 77.5 to 145, so no gap is left between it and the car in front.
  struct Case {
    double p;
    bool engine, wagon;
  } cases[] = {{82.5, true, true}, {82.4, false, true}, {117.5, true, true}, {117.6, false, true},
               {77.5, false, true}, {77.4, false, false}, {145, false, true}, {145.1, false, false}, {100, true, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.p);
    EXPECT_EQ(engine.IsLeavePoint(c.p), c.engine);
    EXPECT_EQ(wagon.IsLeavePoint(c.p), c.wagon);
  }
}

// ---- semaphores and braking ----

TEST(Semaphore, RedForbidsMovesOverItsIndex) {
  APPLICATION::DATA::CInfoSimafor info("0,0", 1, 1, 0, 0);
  info.n = 50;
  CTurnRecord rec;
  // Seven steps put the record's clock at 7, the last number in the entries expected below. The 4
  // is the semaphore's index.
  for (int i = 0; i < 7; ++i) rec.Step();
  CSimafor s(info, 4, &rec);
  // The red column tells whether the move is allowed while the light is red. A move is refused
  // when 50 lies between its two ends, both included, so 49.4 to 50 and 50 to 50.6 are refused. A
  // move from 50.2 starts past the light and goes on.
  struct Case {
    double now, next;
    bool red;
  } cases[] = {{49.8, 50.4, false}, {50, 50.6, false}, {49.4, 50, false}, {50.2, 50.8, true}, {10, 20, true}};
  // The same moves all pass while the light is green, which shows that the colour alone makes the
  // difference.
  for (auto& c : cases) EXPECT_TRUE(s.IsCanMove(c.now, c.next)) << c.now;
  s.UserClick();
  EXPECT_EQ(s.GetColor(), CSimafor::COLOR_RED);
  for (auto& c : cases) EXPECT_EQ(s.IsCanMove(c.now, c.next), c.red) << c.now;
  s.UserClick();
  EXPECT_EQ(s.GetColor(), CSimafor::COLOR_GREEN);
  EXPECT_EQ(rec.text(), "s:4:7;s:4:7;");
}

TEST(Semaphore, BrakingAndRestartTimes) {
  fixture::Quiet q;
  // Semaphore at race index 200 of a line starting inside the field.
  auto board = Board(Level("<level>" + Line(100, 100, 600, 100, "train='1'", "<simafor>300,100</simafor>") + "</level>"));
  // Turned red before the first step, so that the train meets a red light on its whole approach.
  board->ClickSimafor(0);
  std::vector<double> pos;
  for (int i = 0; i < 500; ++i) {
    board->OnEnterFrame();
    pos.push_back(FirstTrain(*board) ? FirstTrain(*board)->iPos : 0);
  }
  // The train enters in step 1 and first moves in step 2.
  int k = -1;
  for (std::size_t i = 1; i < pos.size(); ++i)
    if (FirstTrain(*board) && pos[i] - pos[i - 1] < 0.6 - 1e-9 && pos[i - 1] > 0) {
      // The move into pos[i] is the first one shorter than 0.6, so the full move before it ended
      // at i - 1. The test for a position above 0 keeps the steps before and at the entry from
      // looking like braking.
      k = int(i) - 1;  // step index of the last full move
      break;
    }
  ASSERT_GT(k, 0);
  EXPECT_NEAR(pos[std::size_t(k)] - pos[std::size_t(k - 1)], 0.6, 1e-9);
  // Braking gives 29 ever smaller moves, k + 1 to k + 29, and step k + 30 is the first without
  // one.
  EXPECT_GT(pos[std::size_t(k + 29)] - pos[std::size_t(k + 28)], 0);
  EXPECT_DOUBLE_EQ(pos[std::size_t(k + 30)], pos[std::size_t(k + 29)]);
  // Measured from before the last full move: its 0.6 plus about 11.04 of braking.
  EXPECT_NEAR(pos[std::size_t(k + 30)] - pos[std::size_t(k - 1)], 11.64, 0.01);
  // 17.5 is half the engine's length, so this is its front, which must be within one step of the
  // light when braking begins. The train therefore comes to rest with its front past index 200.
  EXPECT_GE(pos[std::size_t(k - 1)] + 17.5, 200 - 0.6);
  EXPECT_EQ(FirstTrain(*board)->GetState(), CTrain::STATE_STOP);
  // Green again: no move in the restart step, full speed 30 steps later.
  board->ClickSimafor(0);
  // The position before the restart is element 0, so after[n] is the position n steps later. Step
  // 1 only changes the state, and step 31 is a full move again.
  std::vector<double> after{FirstTrain(*board)->iPos};
  for (int i = 0; i < 40; ++i) {
    board->OnEnterFrame();
    after.push_back(FirstTrain(*board)->iPos);
  }
  EXPECT_DOUBLE_EQ(after[1], after[0]);
  EXPECT_NEAR(after[31] - after[30], 0.6, 1e-9);
}

TEST(Semaphore, GreenDuringBrakingRampsUpFromZero) {
  APPLICATION::DATA::CInfoSimafor info("0,0", 1, 1, 0, 0);
  CTurnRecord rec;
  for (int i = 0; i < 7; ++i) rec.Step();
  CSimafor s(info, 4, &rec);
  s.UserClick();
  CTrain t(0, nullptr);
  // The train is driven by hand here, without a board, so the test makes the calls in the order of
  // a drive: stop, ask for the speed, turn the light green, wait for the start.
  t.StopTrain(&s);
  for (int i = 0; i < 5; ++i) t.GetSpeed();
  // Braking takes 30 steps, so the sixth call still finds some speed left.
  EXPECT_GT(t.GetSpeed(), 0);
  s.UserClick();
  t.WaitStart();
  EXPECT_EQ(t.GetState(), CTrain::STATE_MOVE);
  // The restart does not carry on from the speed left over from braking; it begins at 0.
  EXPECT_DOUBLE_EQ(t.GetSpeed(), 0);
  // A crash is final: a stop ordered afterwards leaves the state at STATE_BANG.
  t.Bang();
  t.StopTrain(&s);
  EXPECT_EQ(t.GetState(), CTrain::STATE_BANG);
}

TEST(Semaphore, NearTheStartNeverStopsATrain) {
  fixture::Quiet q;
  auto board = Board(Level("<level>" + Line(100, 100, 600, 100, "train='1'", "<simafor>112,100</simafor>") + "</level>"));
  // The light is at index 12 while the entering engine's front is already at 17.5, so no move
  // crosses it. A hundred steps carry the train about 60 points, well clear of the light.
  board->ClickSimafor(0);
  for (int i = 0; i < 100; ++i) board->OnEnterFrame();
  EXPECT_EQ(FirstTrain(*board)->GetState(), CTrain::STATE_MOVE);
}

// ---- forks ----

namespace {

// Line a runs into a switch towards b (straight on) or c (down); d crosses near nothing.
std::string ForkLevel(const std::string& extra = "", const std::string& aAttrs = "train='1' vagon='1'") {
  // Lines a, b and c get indexes 0, 1 and 2 and this fork index 0; the lines and forks in extra
  // follow them. The branch to "zz" names a line that does not exist, on purpose.
  return "<level>" + Line(-30, 240, 250, 240, "id='a' " + aAttrs) + Line(250, 240, 670, 240, "id='b'") +
         Line(250, 240, 330, 510, "id='c'") + "<fork><line begin='a' end='b'/><line begin='a' end='zz'/>"
         "<line begin='a' end='c'/></fork>" + extra + "</level>";
}

}  // namespace

TEST(Fork, SwitchCyclesItsValidBranches) {
  fixture::Quiet q;
  auto board = Board(Level(ForkLevel()));
  auto& fork = *board->simulation().GetListFork()[0];
  EXPECT_TRUE(fork.IsMultyPath());
  ASSERT_EQ(fork.branches().size(), 2u);  // the branch to "zz" is skipped
  EXPECT_EQ(fork.GetEndPath()->GetID(), "b");
  EXPECT_DOUBLE_EQ(fork.x(), board->simulation().GetPathByID("a")->iRace.back().x);
  // Two valid branches, so the second tap is back at the first one.
  board->ClickFork(0);
  EXPECT_EQ(fork.GetEndPath()->GetID(), "c");
  board->ClickFork(0);
  EXPECT_EQ(fork.GetEndPath()->GetID(), "b");
}

TEST(Fork, CarsCrossIntoTheBranchInUseAndTheSwitchHoldsWhileCovered) {
  fixture::Quiet q;
  auto board = Board(Level(ForkLevel()));
  // Sends the train down line c, whose index is 2. The tap has to come before the train reaches
  // the junction, as a covered switch does not turn.
  board->ClickFork(0);
  bool sawOnC = false, refused = false;
  // The step limit ends the loop even if the train never arrives; the checks after it then report
  // that.
  for (int i = 0; i < 1500 && !board->IsComplete(); ++i) {
    board->OnEnterFrame();
    const CTrain* t = FirstTrain(*board);
    if (!t) continue;
    if (t->iNumPath == 2 && !refused) {
      sawOnC = true;
      // The engine is past the junction while its wagon still covers it: a tap does nothing.
      if (t->iListVagon[0]->iNumPath == 0) {
        const std::string before = board->record().text();
        board->ClickFork(0);
        // A refused tap is not recorded either, so the record holds only taps that had an effect.
        EXPECT_EQ(board->record().text(), before);
        EXPECT_EQ(board->simulation().GetListFork()[0]->GetEndPath()->GetID(), "c");
        refused = true;
      }
    }
  }
  // The checks inside the loop run only under a condition, so these flags prove that the condition
  // was met.
  EXPECT_TRUE(sawOnC);
  EXPECT_TRUE(refused);
  EXPECT_TRUE(board->IsComplete());
}

TEST(Fork, ConnectorCarriesCarsOnAndIsAlwaysFree) {
  fixture::Quiet q;
  auto board = Board(Level("<level>" + Line(-30, 240, 250, 240, "id='a' train='1' vagon='2'") +
                           Line(250, 240, 670, 240, "id='b'") + "<fork><line begin='a' end='b'/></fork></level>"));
  const auto& fork = *board->simulation().GetListFork()[0];
  // A fork with one branch has nothing to switch. It counts as free in every step, even while cars
  // are over it, unlike a switch with two branches.
  EXPECT_FALSE(fork.IsMultyPath());
  int lastLine = -1;
  for (int i = 0; i < 2000 && !board->IsComplete(); ++i) {
    board->OnEnterFrame();
    EXPECT_TRUE(fork.IsFree());
    if (auto* t = FirstTrain(*board)) lastLine = t->iNumPath;
  }
  EXPECT_EQ(lastLine, 1);
  EXPECT_TRUE(board->IsComplete());
}

TEST(Fork, MasterSwitchesItsHiddenSlave) {
  fixture::Quiet q;
  // The master comes after the slave in the level text, so the slave is fork 0 and the master fork
  // 1. The slave's sync thus names a fork that is declared later. Line a has no trains here.
  std::string xml = ForkLevel(Line(-30, 100, 250, 100, "id='m' train='1' vagon='1'") +
                                  Line(250, 100, 670, 100, "id='n'") + Line(250, 100, 400, -30, "id='o'") +
                                  "<fork id='M'><line begin='m' end='n'/><line begin='m' end='o'/></fork>",
                              "train='0'");
  // The search for the bare tag finds the fork of line a, as the master's tag carries an id. The 6
  // is the length of "<fork>".
  xml.replace(xml.find("<fork>"), 6, "<fork sync='M'>");
  auto board = Board(Level(xml));
  auto& slave = *board->simulation().GetListFork()[0];
  auto& master = *board->simulation().GetListFork()[1];
  EXPECT_EQ(slave.GetMasterFork(), &master);
  EXPECT_FALSE(slave.visible());
  board->ClickFork(1);
  EXPECT_EQ(master.currentBranch(), 1);
  EXPECT_EQ(slave.currentBranch(), 1);
  // A tap near the hidden slave's junction reaches nothing.
  EXPECT_FALSE(board->Tap(slave.x(), slave.y() + 5));
}

// ---- taps ----

TEST(Taps, NearestWithinSeventyUnitsSemaphoreFirstOnTies) {
  fixture::Quiet q;
  Owner owner;
  // Semaphore at design (400, 150) on a line that starts at design x 125; switch at (312.5, 300).
  auto level = Level("<level>" + Line(100, 120, 600, 120, "", "<simafor>320,120</simafor>") +
                     Line(-30, 240, 250, 240, "id='a'") + Line(250, 240, 670, 240, "id='b'") +
                     Line(250, 240, 330, 510, "id='c'") + "<fork><line begin='a' end='b'/><line begin='a' end='c'/></fork></level>");
  auto board = Board(level, 2, &owner);
  const auto& sem = *board->simulation().GetListSimafor()[0];
  const auto& fork = *board->simulation().GetListFork()[0];
  // Semaphore and switch are about 174 units apart, so each of these points has at most one of
  // them within reach. A distance of exactly 70 still counts and 70.01 does not.
  struct Case {
    const char* what;
    double x, y;
    bool semaphore, fork;
  } cases[] = {
      {"exactly 70 from the semaphore", sem.x() + 70, sem.y() - 0.0, true, false},
      {"just beyond 70", sem.x(), sem.y() - 70.01, false, false},
      {"nearer the switch", fork.x() + 20, fork.y(), false, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Taps toggle and the cases share one board, so each is judged against the state just before
    // it.
    int semBefore = sem.GetColor();
    int forkBefore = fork.currentBranch();
    board->Tap(c.x, c.y);
    EXPECT_EQ(sem.GetColor() != semBefore, c.semaphore);
    EXPECT_EQ(fork.currentBranch() != forkBefore, c.fork);
  }
  // The board asks its owner before it takes a tap, so even one right on the semaphore is refused
  // now.
  owner.playing = false;
  int before = sem.GetColor();
  EXPECT_FALSE(board->Tap(sem.x(), sem.y()));
  EXPECT_EQ(sem.GetColor(), before);
}

TEST(Taps, AtEqualDistanceTheSemaphoreWins) {
  fixture::Quiet q;
  // The switch's junction at design (312.5, 300); a semaphore 30 above it and the tap 15 above.
  auto level = Level("<level>" + Line(100, 216, 600, 216, "", "<simafor>250,216</simafor>") +
                     Line(-30, 240, 250, 240, "id='a'") + Line(250, 240, 670, 240, "id='b'") +
                     Line(250, 240, 330, 510, "id='c'") + "<fork><line begin='a' end='b'/><line begin='a' end='c'/></fork></level>");
  auto board = Board(level);
  const auto& sem = *board->simulation().GetListSimafor()[0];
  const auto& fork = *board->simulation().GetListFork()[0];
  // The semaphore may lie a little off the switch's x; 0.7 allows for half the 1.25 between race
  // points. The tap goes to the exact middle of the two, which keeps the distances equal all the
  // same.
  ASSERT_NEAR(sem.x(), fork.x(), 0.7);
  board->Tap((sem.x() + fork.x()) / 2, (sem.y() + fork.y()) / 2);
  EXPECT_EQ(sem.GetColor(), CSimafor::COLOR_RED);
  EXPECT_EQ(fork.currentBranch(), 0);
}

// ---- collisions and arrivals ----

TEST(Collision, TrainsMeetingCrashOnceAndEverythingStops) {
  fixture::Quiet q;
  // Supplies the clock that the delayed failure runs on. It is declared before the board and so
  // outlives it.
  platform::FakePlatform fake;
  Owner owner;
  // Two lines crossing at design (400, 300), both trains there at the same time; a third
  // line due at the crash step.
  auto level = Level("<level>" + Line(-30, 240, 670, 240, "train='1'") + Line(320, -110, 320, 510, "train='1'") +
                     Line(100, 50, 600, 50, "train='1' delay='100'") + "</level>");
  auto board = Board(level, 2, &owner);
  // Stays 0 until the crash and ends the loop with its first other value. Both trains start 350
  // authored units from the crossing, so they get there together.
  int bangStep = 0;
  for (int i = 1; i <= 2000 && !bangStep; ++i) {
    board->OnEnterFrame();
    if (board->IsBang()) bangStep = i;
  }
  ASSERT_GT(bangStep, 0);
  const auto& trains = board->simulation().GetListTrain();
  ASSERT_EQ(trains.size(), 2u);
  EXPECT_TRUE(trains[0]->isBang());
  EXPECT_TRUE(trains[1]->isBang());
  const double p0 = trains[0]->iPos, p1 = trains[1]->iPos;
  for (int i = 0; i < 100; ++i) board->OnEnterFrame();
  EXPECT_DOUBLE_EQ(trains[0]->iPos, p0);
  EXPECT_DOUBLE_EQ(trains[1]->iPos, p1);
  EXPECT_EQ(board->simulation().Released(), 2);
  EXPECT_EQ(owner.failed, 0);
  // The failure is reported 1500 ms after the crash, by the clock and not by steps: the 100 steps
  // above did not bring it about, and neither do the first 1499 ms.
  fake.AdvanceTime(1499);
  EXPECT_EQ(owner.failed, 0);
  fake.AdvanceTime(1);
  EXPECT_EQ(owner.failed, 1);
  EXPECT_TRUE(board->IsComplete());
}

TEST(Collision, NextTrainRunsIntoTheTailOfThePrevious) {
  fixture::Quiet q;
  auto board = Board(Level("<level>" + Line(100, 100, 600, 100, "train='2' vagon='1' time='0.5'") + "</level>"));
  int bangStep = 0;
  for (int i = 1; i <= 200 && !bangStep; ++i) {
    board->OnEnterFrame();
    if (board->IsBang()) bangStep = i;
  }
  // The second engine enters 30 steps after the first, its probe inside the first's wagon.
  EXPECT_EQ(bangStep, 32);
}

TEST(Arrival, CountsWhenTheLastWagonHasRunOffAndSkipLinesDoNotCount) {
  fixture::Quiet q;
  Owner owner;
  auto board = Board(Level("<level>" + Line(100, 100, 200, 100, "train='1' vagon='2'") +
                           Line(100, 400, 200, 400, "train='1' skip='true'") + "</level>"),
                     2, &owner);
  // Only the first line's train counts; the one on the skip line runs but is left out of the
  // total.
  EXPECT_EQ(board->GetTotalTrain(), 1);
  int arrivedStep = 0, engineOff = 0;
  for (int i = 1; i <= 1000 && !owner.complete; ++i) {
    board->OnEnterFrame();
    // A car has run off once its position reaches the number of race points. The test of the
    // starting line keeps the skip line's train from being measured if it comes first in the list.
    if (auto* t = FirstTrain(*board); t && t->iStartPath == 0 && !engineOff && t->iPos >= double(t->iListVagon.size() ? board->simulation().GetListPath()[0]->iRace.size() : 0))
      engineOff = i;
    if (owner.arrived == 1 && !arrivedStep) arrivedStep = i;
  }
  EXPECT_EQ(owner.complete, 1);
  EXPECT_EQ(owner.arrived, 1);
  EXPECT_EQ(owner.total, 1);
  // The last wagon runs 85 race points behind the engine: 142 steps at 0.6.
  ASSERT_GT(engineOff, 0);
  EXPECT_NEAR(arrivedStep - engineOff, 85 / 0.6, 1);
  // Ticks after completion do nothing.
  int shown = owner.shown;
  for (int i = 0; i < 50; ++i) board->OnEnterFrame();
  EXPECT_EQ(owner.shown, shown);
}

TEST(Schedule, CountdownShowsWholeSecondsAndSitsOnTheScreen) {
  fixture::Quiet q;
  auto level = Level("<level>" + Line(-30, 100, 670, 100, "train='2' delay='2'") + Line(-30, 700, 670, 700, "train='1'") +
                     Line(-30, 470, 670, 470, "train='1'") + Line(100, 200, 300, 200, "train='1' skip='true'") + "</level>");
  CPath a(level->GetListRace()[0], 0, *level, 2);
  // Seconds are rounded to the nearest, halves up: 30 steps are 0.5 and show 1, while 29 show 0.
  for (auto [timer, shown] : {std::pair{120, 2}, std::pair{30, 1}, std::pair{29, 0}, std::pair{0, 0}}) {
    a.iTimer(timer);
    EXPECT_EQ(a.CountdownSeconds(), shown) << timer;
  }
  a.iNumTrain(0);
  // With no trains left there is no time to show, and -1 stands for that; 0 still means a train is
  // due.
  EXPECT_EQ(a.CountdownSeconds(), -1);
  // Third point inside the screen shrunk by 25 and 20: x from 25 design units on.
  EXPECT_NEAR(a.CountdownPoint().x, 25 + 2 * 1.25, 1.25);
  EXPECT_DOUBLE_EQ(a.CountdownPoint().y, 125);
  // A line off the screen gets it at its last point.
  CPath off(level->GetListRace()[1], 1, *level, 2);
  // Authored y 700 is 875 design units, below a screen 600 high, so no point of the line
  // qualifies.
  EXPECT_DOUBLE_EQ(off.CountdownPoint().x, level->GetListRace()[1].race.back().x);
  // The heads-up corners push it along the line.
  const std::vector<platform::Rect> mask{{0, 531, 200, 69}, {646, 531, 154, 69}};
  CPath low(level->GetListRace()[2], 2, *level, 2, nullptr, mask);
  EXPECT_GE(low.CountdownPoint().x, 200);
  EXPECT_FALSE(CPath(level->GetListRace()[3], 3, *level, 2).HasCountdown());
}
