#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/FakePlatform.h"

using namespace platform;

namespace {

using Log = std::vector<std::string>;

// A service that records its polls and wants a turn at `wakeAt` on the platform's clock.
struct Service : LoopService {
  Service(Platform& p, Log& log, std::string name) : p(p), log(log), name(std::move(name)) {}
  void Poll() override {
    log.push_back(name + "@" + std::to_string(p.GetTimer()));
    if (onPoll) onPoll();
    if (wakeAt >= 0 && p.GetTimer() >= wakeAt) wakeAt = -1;
  }
  int NextWakeDelay() const override { return wakeAt < 0 ? -1 : std::max(0, wakeAt - p.GetTimer()); }
  Platform& p;
  Log& log;
  std::string name;
  int wakeAt = -1;
  std::function<void()> onPoll;
};

struct FrameRecorder : FrameListener {
  FrameRecorder(Log& log, std::string name) : log(log), name(std::move(name)) {}
  void OnEnterFrame() override { log.push_back(name); }
  Log& log;
  std::string name;
};

}  // namespace

TEST(LoopTurn, RunsInputTimersServicesThenTheFrame) {
  FakePlatform fp;
  Log log;
  auto service = std::make_shared<Service>(fp, log, "service");
  auto listener = std::make_shared<FrameRecorder>(log, "frame");
  fp.AddLoopService(service);
  fp.AddFrameListener(listener);
  fp.SetTimeout(0, [&] { log.push_back("timer"); });
  fp.QueueInput([&] { log.push_back("input"); });
  EXPECT_TRUE(fp.Turn(Platform::FrameMode::Force));
  EXPECT_EQ(log, (Log{"input", "timer", "service@0", "frame"}));
  log.clear();
  EXPECT_FALSE(fp.Turn(Platform::FrameMode::Skip));
  EXPECT_EQ(log, (Log{"service@0"}));
}

TEST(LoopServices, PolledInOrderWhileTheyLiveAndNotAfterRemoval) {
  FakePlatform fp;
  Log log;
  auto a = std::make_shared<Service>(fp, log, "a");
  auto b = std::make_shared<Service>(fp, log, "b");
  auto c = std::make_shared<Service>(fp, log, "c");
  fp.AddLoopService(b);
  fp.AddLoopService(a);
  fp.AddLoopService(b);  // listed once
  fp.AddLoopService(c);
  // b takes a out during its own poll: a is not polled later in that turn.
  b->onPoll = [&] { fp.RemoveLoopService(a.get()); };
  fp.Turn(Platform::FrameMode::Skip);
  EXPECT_EQ(log, (Log{"b@0", "c@0"}));
  log.clear();
  // Back at the end of the order; a service added during a poll waits for the next turn.
  b->onPoll = [&] {
    fp.RemoveLoopService(c.get());
    fp.AddLoopService(a);
  };
  fp.Turn(Platform::FrameMode::Skip);
  EXPECT_EQ(log, (Log{"b@0"}));
  log.clear();
  b->onPoll = nullptr;
  fp.Turn(Platform::FrameMode::Skip);
  EXPECT_EQ(log, (Log{"b@0", "a@0"}));
  log.clear();
  b.reset();  // held weakly: a released service drops out
  fp.Turn(Platform::FrameMode::Skip);
  EXPECT_EQ(log, (Log{"a@0"}));
}

TEST(LoopServices, AWakeUpGetsATurnAtItsTimeAndAThrowingPollIsReported) {
  FakePlatform fp;
  Log log, errors;
  fp.uncaughtErrorEvents().addEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR, [&](Event& e) {
    errors.push_back(static_cast<UncaughtErrorEvent&>(e).message);
  });
  auto s = std::make_shared<Service>(fp, log, "s");
  auto thrower = std::make_shared<Service>(fp, log, "thrower");
  thrower->onPoll = [] { throw std::runtime_error("poll failed"); };
  fp.AddLoopService(s);
  fp.AddLoopService(thrower);
  fp.Turn(Platform::FrameMode::Skip);
  fp.RemoveLoopService(thrower.get());
  log.clear();
  s->wakeAt = 37;
  EXPECT_EQ(fp.NextWorkDelay(), 37);
  fp.AdvanceTime(100);
  EXPECT_EQ(log, (Log{"s@37"})) << "no timer waits; the service's wake-up alone brings a turn";
  EXPECT_EQ(errors, (Log{"poll failed"}));
  // The paced loop sleeps until the earlier of the next frame and the wake-up.
  fp.SetFrameRate(10);
  s->wakeAt = fp.GetTimer() + 5;
  fp.Turn();
  EXPECT_LE(fp.NextWakeDelay(), 5);
}

TEST(FrameListeners, BelongToTheirPlatformInRegistrationOrder) {
  Log log;
  auto first = std::make_shared<FrameRecorder>(log, "first");
  auto second = std::make_shared<FrameRecorder>(log, "second");
  {
    FakePlatform one;
    one.AddFrameListener(second);
    one.AddFrameListener(first);
    one.Frame();
    EXPECT_EQ(log, (Log{"second", "first"}));
  }
  log.clear();
  FakePlatform two;
  two.Frame();
  EXPECT_TRUE(log.empty()) << "a new platform starts with no listeners";
  two.AddFrameListener(first);
  two.AddFrameListener(second);
  second.reset();
  two.Frame();
  two.RemoveFrameListener(first.get());
  two.Frame();
  EXPECT_EQ(log, (Log{"first"}));
}

TEST(FakeLoop, PacesFramesAtTheFrameRateOnTheManualClock) {
  FakePlatform fp(100, 100, 20);
  Log log;
  auto listener = std::make_shared<FrameRecorder>(log, "frame");
  fp.AddFrameListener(listener);
  fp.SetTimeout(120, [&] { log.push_back("timer@" + std::to_string(fp.GetTimer())); });
  fp.RunLoop(210);
  EXPECT_EQ(log, (Log{"frame", "frame", "frame", "timer@120", "frame", "frame"})) << "frames at 0, 50, 100, 150, 200";
  EXPECT_EQ(fp.GetTimer(), 210);
}

// A still scene with nothing due waits for the next event or timer; a frame becomes due again
// with a change, a touch or a frame listener, and then comes at most at the frame rate.
TEST(FakeLoop, WithNothingDueTheLoopWaitsForTheNextEventOrTimer) {
  FakePlatform fp(100, 100, 50);
  fp.StartGpu([] { return Create<gpu::Container>(); });
  fp.RunLoop(100);  // the root is made and drawn
  ASSERT_TRUE(fp.gpuRoot());
  EXPECT_FALSE(fp.FrameDue());
  EXPECT_EQ(fp.NextWakeDelay(), -1) << "no timer, no service: until the next event";

  Log log;
  int turns = 0;
  auto service = std::make_shared<Service>(fp, log, "turn");
  service->onPoll = [&] { ++turns; };
  fp.AddLoopService(service);
  const int frames = fp.frameCount();
  fp.RunLoop(10000);
  EXPECT_EQ(turns, 0) << "ten still seconds wake nothing";

  fp.SetTimeout(500, [] {});
  EXPECT_EQ(fp.NextWakeDelay(), 500) << "until the timer, not the next frame";
  fp.RunLoop(1000);
  EXPECT_EQ(turns, 1) << "one turn, for the timer";
  EXPECT_EQ(fp.frameCount(), frames) << "a timer that changes nothing runs no frame";

  auto listener = std::make_shared<FrameRecorder>(log, "frame");
  struct Case {
    const char* what;
    std::function<void()> make;
    int turns;  // in the next second, give or take the frame at its end
  } cases[] = {
      {"a change", [&] { fp.gpuRoot()->x(5); }, 1},
      // Began and ended, so that no touch outlives the test holding the stage.
      {"a touch", [&] { fp.TouchBegin(10, 10); fp.TouchEnd(10, 10); }, 1},
      {"a frame listener", [&] { fp.AddFrameListener(listener); }, 50},
  };
  for (auto& c : cases) {
    c.make();
    EXPECT_TRUE(fp.FrameDue()) << c.what;
    EXPECT_EQ(fp.NextWakeDelay(), 0) << c.what << ": the frame is late already";
    turns = 0;
    fp.RunLoop(1000);
    EXPECT_NEAR(turns, c.turns, 1) << c.what << ": one frame each, at the frame rate while a listener waits";
  }
}

// Each stage keeps the change stamps of its own tree: a change on one makes a frame due there
// and nowhere else, a tree on no stage wakes none, and a subtree moved from one stage to another
// is drawn by the one it joins.
TEST(FakeLoop, AChangeOnOneStageMakesAFrameDueThereOnly) {
  FakePlatform a(100, 100, 50), b(100, 100, 50);
  a.StartGpu([] { return Create<gpu::Container>(); });
  b.StartGpu([] { return Create<gpu::Container>(); });
  auto settle = [&] {
    a.RunLoop(100);
    b.RunLoop(100);
    return !a.FrameDue() && !b.FrameDue();
  };
  ASSERT_TRUE(settle());
  auto rootOf = [](FakePlatform& p) { return static_cast<gpu::Container*>(p.gpuRoot()); };

  const int framesB = b.frameCount();
  a.gpuRoot()->x(5);
  EXPECT_TRUE(a.FrameDue());
  EXPECT_FALSE(b.FrameDue()) << "the other stage's change";
  b.RunLoop(1000);
  EXPECT_EQ(b.frameCount(), framesB) << "a still stage runs no frame for another's change";
  ASSERT_TRUE(settle());

  auto loose = Create<gpu::Container>();
  auto child = Create<gpu::Container>();
  loose->addChild(child);
  child->x(3);
  EXPECT_FALSE(a.FrameDue() || b.FrameDue()) << "a tree on no stage";
  rootOf(b)->addChild(loose);
  EXPECT_TRUE(b.FrameDue());
  EXPECT_FALSE(a.FrameDue());
  ASSERT_TRUE(settle());

  rootOf(a)->addChild(loose);  // taken from b
  EXPECT_TRUE(a.FrameDue());
  EXPECT_TRUE(b.FrameDue());
  ASSERT_TRUE(settle());
  child->x(7);
  EXPECT_TRUE(a.FrameDue()) << "the moved subtree changes on the stage it joined";
  EXPECT_FALSE(b.FrameDue());
  ASSERT_TRUE(settle());

  loose->removeFromParent();
  ASSERT_TRUE(settle());
  child->x(9);
  EXPECT_FALSE(a.FrameDue() || b.FrameDue()) << "taken off, it belongs to no stage";

  // A child that outlives its stage keeps no stamps of it (the sanitizer build reads this).
  {
    auto stage = Create<gpu::Stage>(10, 10);
    stage->addChild(loose);
  }
  child->x(11);
  loose->y(1);
  EXPECT_FALSE(a.FrameDue() || b.FrameDue());
}
