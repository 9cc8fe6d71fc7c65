/*
 * Checks how the application steps animated objects, using small steppers that count their calls.
 * Objects join a per-frame list, stepped once a frame, or a fixed-step list, whose steps depend on
 * the time passed on the simulated clock. Removal is a request that takes effect at the next
 * frame, and several tests rely on that delay. The loop listens for frames while it has objects
 * and stops when both lists are empty. The last tests cover whether the lists own what they hold.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ShellFixture.h"

using namespace SDK::CORE;
using namespace testing_support;
using SDK::DEBUG::SLoger;

namespace {

struct Stepper : platform::Object, IAnimate {
  int steps = 0;
  std::function<void(Stepper&)> onStep;
  // Counts before calling onStep, so the callback sees 1 during the first step.
  void OnEnterFrame() override {
    ++steps;
    if (onStep) onStep(*this);
  }
};

class FrameLoopTest : public ShellTest {
 protected:
  void SetUp() override { StartShell(); }
  platform::SRef<Stepper> Make() { return platform::Create<Stepper>(); }
};

TEST_F(FrameLoopTest, FirstFixedStepObjectIsSteppedOnceOnTheNextFrame) {
  auto s = Make();
  app->AddAnimateByTimer(s.get());
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "SApplication -> Animate is Run"));
  fp->Frame(17);
  EXPECT_EQ(s->steps, 1);
}

struct LagCase {
  int fps, lagMs, steps;
};
class FixedStepLag : public FrameLoopTest, public ::testing::WithParamInterface<LagCase> {};

// A step lasts 1000 / FPS in whole milliseconds: 16, 33 and 41 for 60, 30 and 24. Up to three
// steps of lag give one step; beyond that the lag is made up in full and rounded up, so 49 ms at
// 60 gives 4 and 5000 ms gives 313.
TEST_P(FixedStepLag, CatchesUpInFullOnlyPastThreeSteps) {
  auto c = GetParam();
  SApplication::FPS = c.fps;
  auto s = Make();
  app->AddAnimateByTimer(s.get());
  fp->Frame(c.lagMs);
  EXPECT_EQ(s->steps, c.steps);
}

INSTANTIATE_TEST_SUITE_P(Lags, FixedStepLag,
                         ::testing::Values(LagCase{60, 48, 1}, LagCase{60, 49, 4}, LagCase{60, 5000, 313},
                                           LagCase{30, 99, 1}, LagCase{30, 100, 4}, LagCase{24, 123, 1},
                                           LagCase{24, 124, 4}));

TEST_F(FrameLoopTest, SteadySixtyFramesKeepsTheFixedRate) {
  auto s = Make();
  app->AddAnimateByTimer(s.get());
  // Frames at 16.67 ms: 3000 frames = 50 s of clock.
  int clock = 0;
  for (int i = 1; i <= 3000; ++i) {
    // Taking each frame's time from the total keeps rounding from adding up; the frames come out
    // at 16 or 17 ms.
    int next = i * 1000 / 60;
    fp->Frame(next - clock);
    clock = next;
  }
  // 62.5 steps per second, within the lag the rule allows.
  EXPECT_NEAR(s->steps, 3125, 4);
}

// The removal is asked for in the first step, yet all seven run, since 100 / 16 rounds up to 7.
// The object is gone from the following frame on.
TEST_F(FrameLoopTest, RemovalDuringCatchUpStillStepsTheRestOfThatFrame) {
  auto s = Make();
  s->onStep = [this](Stepper& self) {
    if (self.steps == 1) app->RemoveAnimate(&self);
  };
  app->AddAnimateByTimer(s.get());
  fp->Frame(100);  // 7 steps of 16 ms
  EXPECT_EQ(s->steps, 7);
  fp->Frame(16);
  EXPECT_EQ(s->steps, 7);
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "SApplication -> Animate is Turn Off"));
}

// The add clears the pending removal whichever list it names, so the object keeps its fixed-step
// place and gains a per-frame one.
TEST_F(FrameLoopTest, AddingBackBeforeTheNextFrameCancelsTheRemoval) {
  auto s = Make();
  app->AddAnimateByTimer(s.get());
  app->RemoveAnimate(s.get());
  app->AddAnimateByRender(s.get());
  fp->Frame(16);
  EXPECT_EQ(s->steps, 2);  // still on both lists
}

TEST_F(FrameLoopTest, AnObjectOnBothListsIsSteppedTwiceAndOneRemovalTakesItOffBoth) {
  auto s = Make();
  app->AddAnimateByRender(s.get());
  app->AddAnimateByTimer(s.get());
  fp->Frame(16);
  EXPECT_EQ(s->steps, 2);
  app->RemoveAnimate(s.get());
  fp->Frame(16);
  EXPECT_EQ(s->steps, 2);
}

TEST_F(FrameLoopTest, ReAddingToTheFixedListDoesNotResetTheClock) {
  auto s = Make();
  app->AddAnimateByTimer(s.get());
  fp->AdvanceTime(60);
  app->AddAnimateByTimer(s.get());
  fp->Frame(0);
  EXPECT_EQ(s->steps, 4);  // 60 ms behind: a full catch-up
}

// The pass must notice that its list has grown while it runs; a length read once at the start
// would leave the new object until the next frame.
TEST_F(FrameLoopTest, ObjectsAddedDuringAPassAreSteppedInIt) {
  auto late = Make();
  auto first = Make();
  first->onStep = [&](Stepper& self) {
    if (self.steps == 1) app->AddAnimateByRender(late.get());
  };
  app->AddAnimateByRender(first.get());
  fp->Frame(16);
  EXPECT_EQ(late->steps, 1);
}

TEST_F(FrameLoopTest, PerFrameObjectsStepBeforeFixedStepObjects) {
  std::vector<char> order;
  auto byTime = Make(), byRender = Make();
  byTime->onStep = [&](Stepper&) { order.push_back('T'); };
  byRender->onStep = [&](Stepper&) { order.push_back('R'); };
  app->AddAnimateByTimer(byTime.get());
  app->AddAnimateByRender(byRender.get());
  fp->Frame(16);
  EXPECT_EQ(order, (std::vector<char>{'R', 'T'}));
}

TEST_F(FrameLoopTest, TurnsOffWhenEmptyAndOnAgain) {
  auto s = Make();
  app->AddAnimateByRender(s.get());
  fp->Frame();
  app->RemoveAnimate(s.get());
  fp->Frame();
  EXPECT_EQ(s->steps, 1);
  EXPECT_FALSE(app->hasEventListener(platform::classic::ENTER_FRAME));
  app->AddAnimateByRender(s.get());
  fp->Frame();
  EXPECT_EQ(s->steps, 2);
}

TEST_F(FrameLoopTest, AThrowingStepEndsThatFrameOnly) {
  auto bad = Make(), good = Make();
  bad->onStep = [](Stepper& self) {
    if (self.steps == 1) throw std::runtime_error("step failed");
  };
  // Added first, so its exception is thrown before the other object has had its turn.
  app->AddAnimateByRender(bad.get());
  app->AddAnimateByRender(good.get());
  fp->Frame();
  EXPECT_EQ(good->steps, 0);
  EXPECT_EQ(app->uncaught, std::vector<std::string>{"step failed"});
  fp->Frame();
  EXPECT_EQ(good->steps, 1);
}

TEST_F(FrameLoopTest, ModesChangeWhichRuleSteps) {
  auto s = Make();
  app->AddAnimateByTimer(s.get());
  SApplication::ANIMATION_TYPE(SApplication::ANIMATE_BY_RENDER);
  fp->Frame(200);
  EXPECT_EQ(s->steps, 1);
  SApplication::ANIMATION_TYPE(SApplication::ANIMATE_BY_SEPARATE);
  // 13 steps are 200 ms' worth, not 400, so the fixed-step clock kept up during the per-frame mode
  // and leaves no backlog on the switch.
  fp->Frame(200);
  EXPECT_EQ(s->steps, 1 + 13);
}

TEST_F(FrameLoopTest, TheListsKeepTheirObjectsAlive) {
  auto s = Make();
  std::weak_ptr<Stepper> weak = s;
  app->AddAnimateByRender(s.get());
  s.reset();
  fp->Frame();
  ASSERT_FALSE(weak.expired());
  EXPECT_EQ(weak.lock()->steps, 1);
  // The temporary from lock() lives until the end of this statement, so the raw pointer is valid
  // for the call. The list then lets go at the next frame.
  app->RemoveAnimate(weak.lock().get());
  fp->Frame();
  EXPECT_TRUE(weak.expired());
}

// Objects the lists cannot own: a plain IAnimate, and a runtime object that puts itself on a
// list from its constructor, before any shared pointer owns it.
struct PlainStepper : IAnimate {
  int steps = 0;
  void OnEnterFrame() override { ++steps; }
};
struct SelfAdding : platform::Object, IAnimate {
  int steps = 0;
  SApplication* app;
  // No shared pointer owns the object while its constructor runs, so the list cannot take a share
  // and holds a plain pointer.
  explicit SelfAdding(SApplication* a) : app(a) { app->AddAnimateByRender(this); }
  void OnEnterFrame() override { ++steps; }
};

TEST_F(FrameLoopTest, ObjectsTheListsCannotOwnAreSteppedAndRemovedWithoutOwnership) {
  PlainStepper plain;
  struct : platform::Object, IAnimate {  // a runtime object no shared pointer owns
    int steps = 0;
    void OnEnterFrame() override { ++steps; }
  } onStack;
  app->AddAnimateByTimer(&plain);
  app->AddAnimateByRender(&onStack);
  auto self = platform::Create<SelfAdding>(app.get());
  fp->Frame(16);
  EXPECT_EQ(plain.steps, 1);
  EXPECT_EQ(onStack.steps, 1);
  EXPECT_EQ(self->steps, 1);
  EXPECT_EQ(self.use_count(), 1);  // held without ownership
  app->RemoveAnimate(&plain);
  app->RemoveAnimate(&onStack);
  app->RemoveAnimate(self.get());
  // The removals take effect in this frame, so it must run while the objects are still alive; the
  // lists do not keep them so.
  fp->Frame(16);
  EXPECT_EQ(plain.steps, 1);
  EXPECT_EQ(onStack.steps, 1);
  EXPECT_EQ(self->steps, 1);
  EXPECT_FALSE(app->hasEventListener(platform::classic::ENTER_FRAME));
}

}  // namespace
