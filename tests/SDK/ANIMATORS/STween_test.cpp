/*
 * Drives the static STween engine through a fake platform, frame by frame, and checks what reaches
 * the target and when. Tests add tweens with STween::Tween, let frames pass with Ticks, then read
 * the plain fields of Target, its count of setter calls, or what the callbacks recorded. The
 * engine's list, frame rate and subscription are shared static state, so the fixture resets them
 * before and after each test. Many expected numbers come from the ramp table, where a move from 0
 * to 121 shows the position in the table as the value.
 */
#include "SDK/ANIMATORS/STween.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "SDK/ANIMATORS/ITweenProperties.h"
#include "SDK/CORE/IDisplay.h"
#include "platform/FakePlatform.h"
#include "platform/classic/Node.h"

using SDK::ANIMATORS::STween;
using platform::Create;
using platform::Object;
using platform::SRef;
using platform::SValue;

namespace {

// A display object with plain fields; `sets` counts calls of the overridden setters.
class Target : public Object, public SDK::CORE::IDisplay {
  S_CLASS(Target, platform::Object, "TESTS")

  double vx = 0, vy = 0, vscale = 1, valpha = 1, vrot = 0, vw = 0, vh = 0;
  // Rises with the underscore setters but not with x() and y(), which write the same vx and vy.
  // Tests that assign vx directly leave it alone as well, so it measures the writes made by the
  // engine.
  int sets = 0;
  // Set by hand to play a released object that still exists in memory, as opposed to one whose
  // last reference is gone.
  bool released = false;
  bool IsReleased() const override { return released; }

  double _x() const override { return vx; }
  void _x(double v) override { vx = v, ++sets; }
  double _y() const override { return vy; }
  void _y(double v) override { vy = v, ++sets; }
  double _scale() const override { return vscale; }
  void _scale(double v) override { vscale = v, ++sets; }
  double _width() const override { return vw; }
  void _width(double v) override { vw = v, ++sets; }
  double _height() const override { return vh; }
  void _height(double v) override { vh = v, ++sets; }
  double _alpha() const override { return valpha; }
  void _alpha(double v) override { valpha = v, ++sets; }
  double _rotation() const override { return vrot; }
  void _rotation(double v) override { vrot = v, ++sets; }

  double _mouseX() const override { return 0; }
  double _mouseY() const override { return 0; }
  bool visible() const override { return true; }
  void visible(bool) override {}
  SDK::CORE::SRect _scrollRect() const override { return nullptr; }
  void _scrollRect(SDK::CORE::SRect) override {}
  double _globalX() const override { return 0; }
  void _globalX(double) override {}
  double _globalY() const override { return 0; }
  void _globalY(double) override {}
  double _globalRealX() const override { return 0; }
  void _globalRealX(double) override {}
  double _globalRealY() const override { return 0; }
  void _globalRealY(double) override {}
  double x() const override { return vx; }
  void x(double v) override { vx = v; }
  double y() const override { return vy; }
  void y(double v) override { vy = v; }
  SDK::CORE::SSprite* _parent() const override { return nullptr; }
  bool _globalVisible() const override { return true; }
};

// Adds nothing to Target, so a different result for the two can come just from the class, which
// the by-class calls match exactly.
class SubTarget : public Target {
  S_CLASS(SubTarget, Target, "TESTS")
};

// Not a display object: opts in to one named property.
class Volume : public Object, public SDK::ANIMATORS::ITweenProperties {
  S_CLASS(Volume, platform::Object, "TESTS")
  double volume = 0.5;
  bool GetTweenProperty(std::string_view name, double& out) const override {
    if (name != "volume") return false;
    out = volume;
    return true;
  }
  bool SetTweenProperty(std::string_view name, double v) override {
    if (name != "volume") return false;
    volume = v;
    return true;
  }
};

// Sample i is i / 121: a tween to 121 from 0 shows its position in the table as its value.
const STween::Table& Ramp() {
  static const STween::Table t = [] {
    STween::Table r(122);
    for (int i = 0; i < 122; ++i) r[i] = i / 121.0;
    return r;
  }();
  return t;
}
// About 2.0333. Without a delay the position after k ticks is k times this, so tick 59 stands at
// 119.97 and tick 60 passes the last index, 121.
constexpr double kStep1s = 122.0 / 60;  // samples per tick of a 1 s tween at 60 fps

class STweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine may still hold state from an earlier test. The shell then goes on the stage
    // before Initialize, because the frame rate is read from a stage and a node without one leaves
    // the engine uninitialised.
    STween::ResetForTests();
    fp.stage().addChild(shell);
    STween::Initialize(shell.get());
  }
  void TearDown() override { STween::ResetForTests(); }

  // One frame is one tick as long as the engine counts rendered frames; in timer mode a single
  // frame can hold several.
  void Ticks(int n) { fp.Frames(n); }

  platform::FakePlatform fp;
  SRef<platform::classic::Node> shell = Create<platform::classic::Node>();
  SRef<Target> obj = Create<Target>();
  std::vector<std::string> log;
};

// ---- timing and values ----

TEST_F(STweenTest, EndsOnTheTickTheTableRunsOut) {
  struct Case {
    double time;
    int ticks;
  };
  // 0.25 s is 15 ticks at 60 per second. Zero and negative times finish on the first tick, so for
  // them the first Ticks call below is Ticks(0) and nothing may have completed yet.
  for (Case c : {Case{0.25, 15}, Case{1.0, 60}, Case{0, 1}, Case{-2, 1}}) {
    SCOPED_TRACE(c.time);
    obj->vx = 0;
    int done = 0;
    STween::Tween(obj, "_x", 121, c.time, Ramp(), [&] { ++done; });
    Ticks(c.ticks - 1);
    EXPECT_EQ(done, 0);
    Ticks(1);
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(obj->vx, 121);
    EXPECT_FALSE(STween::IsAnyTween());
  }
}

TEST_F(STweenTest, SpeedIsSamplesPerTick) {
  STween::Tween(obj, "_x", 1, 0.25, Ramp());
  EXPECT_NEAR(STween::ListTween().at(0)->iSpeed, 8.13, 0.005);
}

TEST_F(STweenTest, FirstWriteIsOneStepIntoTheTableAndSetterRuns) {
  STween::Tween(obj, "_x", 121, 1, Ramp());
  EXPECT_EQ(obj->sets, 0);
  for (int k = 1; k < 60; ++k) {
    Ticks(1);
    ASSERT_NEAR(obj->vx, k * kStep1s, 1e-9) << "tick " << k;
  }
  EXPECT_EQ(obj->sets, 59);
}

TEST_F(STweenTest, NegativeDelayStartsInsideTheTable) {
  // A delay of -0.1 s counts as 6 ticks already spent, or 12.2 samples. The first tick adds 2.0333
  // and lands on 14.2333.
  STween::Tween(obj, "_x", 121, 1, Ramp(), nullptr, -0.1);
  Ticks(1);
  EXPECT_NEAR(obj->vx, 14.2333, 1e-3);
}

TEST_F(STweenTest, DelayHoldsBackStartAndStartValueIsReadWhenItEnds) {
  // 0.105 s is 6.3 ticks of delay: the tween starts on its 7th tick.
  STween::Tween(obj, "_x", 121, 1, Ramp(), nullptr, 0.105, [&] { log.push_back("begin"); });
  Ticks(6);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(obj->sets, 0);
  // Written straight into the field, past the setter, to show that the start value is taken when
  // the delay ends and not when the tween is added.
  obj->vx = 50;
  Ticks(1);
  EXPECT_EQ(log, std::vector<std::string>{"begin"});
  // The fraction of a tick left over from the delay is kept: 14.2333 - 12.81 = 1.4233 samples
  // instead of a full step. The value is then 50 + 71 * 1.4233 / 121, about 50.835.
  double pos = 7 * kStep1s - 0.105 * 60 * kStep1s;
  EXPECT_NEAR(obj->vx, 50 + 71 * pos / 121, 1e-9);
}

TEST_F(STweenTest, StartValueIsTheValueAtTheFirstTick) {
  obj->valpha = 0.3;
  STween::Tween(obj, "_alpha", 1, 1, Ramp());
  obj->valpha = 0.8;
  Ticks(1);
  EXPECT_NEAR(obj->valpha, 0.8 + 0.2 * kStep1s / 121, 1e-12);
  Ticks(59);
  EXPECT_DOUBLE_EQ(obj->valpha, 1);
}

TEST_F(STweenTest, TableEndingAtZeroReturnsToStart) {
  // The last sample decides the final value, not the end value passed in: 10 + (20 - 10) * 0 = 10.
  static const STween::Table out_and_back = {0, 1, 0};
  obj->vy = 10;
  STween::Tween(obj, "_y", 20, 0.25, out_and_back);
  Ticks(20);
  EXPECT_DOUBLE_EQ(obj->vy, 10);
  EXPECT_FALSE(STween::IsAnyTween());
}

TEST_F(STweenTest, LaterTweenOnSamePropertyWritesLast) {
  int done = 0;
  STween::Tween(obj, "_x", 121, 1, Ramp(), [&] { ++done; });
  STween::Tween(obj, "_x", -121, 1, Ramp(), [&] { ++done; });
  // The first tween writes 2.0333. The second reads that as its start and ends the tick at 2.0333
  // - 123.0333 * 2.0333 / 121, about -0.034.
  Ticks(1);
  // The later one starts from what the earlier one has just written.
  EXPECT_NEAR(obj->vx, kStep1s + (-121 - kStep1s) * kStep1s / 121, 1e-9);
  Ticks(59);
  EXPECT_EQ(done, 2);
  EXPECT_DOUBLE_EQ(obj->vx, -121);
}

// ---- targets ----

TEST_F(STweenTest, NullTargetOnlyTimesCallbacks) {
  int done = 0;
  STween::Tween(nullptr, "anything", 1, 0.25, Ramp(), [&] { ++done; });
  Ticks(14);
  EXPECT_EQ(done, 0);
  Ticks(1);
  EXPECT_EQ(done, 1);
}

TEST_F(STweenTest, OtherPropertiesGoThroughTheOptInInterfaceOrNowhere) {
  auto vol = Create<Volume>();
  auto plain = Create<Object>();
  int done = 0;
  // All three complete on tick 15, whether or not there is a value to write. After the first tick
  // the volume is 0.5 + 0.5 * 8.1333 / 121, about 0.5336.
  STween::Tween(vol, "volume", 1, 0.25, Ramp(), [&] { ++done; });
  STween::Tween(obj, "_depth", 5, 0.25, Ramp(), [&] { ++done; });   // display, not one of the seven
  STween::Tween(plain, "_x", 5, 0.25, Ramp(), [&] { ++done; });     // no properties at all
  Ticks(1);
  EXPECT_NEAR(vol->volume, 0.5 + 0.5 * (122.0 / 15) / 121, 1e-12);
  Ticks(14);
  EXPECT_EQ(done, 3);
  EXPECT_DOUBLE_EQ(vol->volume, 1);
  EXPECT_EQ(obj->sets, 0);
}

TEST_F(STweenTest, ReleasedOrDestroyedTargetIsNotWrittenButStillCompletes) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "released");
    auto t = Create<Target>();
    SValue got;
    int begins = 0, ends = 0;
    STween::Tween(
        t, "_x", 121, 1, Ramp(), [&](const SValue& p) { got = p, ++ends; }, 0.055, [&] { ++begins; },
        std::string("p"));
    Ticks(5);  // 3.3 ticks of delay, then 2 writes
    ASSERT_EQ(t->sets, 2);
    if (destroy) {
      // The expired weak reference proves that a running tween does not keep its target alive. If
      // the engine held a strong one, this pass would just tween a live object again.
      platform::SWeak<Target> w = t;
      t.reset();
      ASSERT_TRUE(w.expired());
    } else {
      t->released = true;
    }
    // The delay adds 3.3 ticks, so the tween ends on its 63rd tick.
    Ticks(57);
    EXPECT_EQ(ends, 0);
    Ticks(1);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(got, SValue(std::string("p")));
    if (!destroy) {
      EXPECT_EQ(t->sets, 2);
    }
  }
}

TEST_F(STweenTest, TargetReleasedDuringDelayIsEndedWithoutWrite) {
  obj->released = true;
  STween::Tween(obj, "_x", 121, 1, Ramp(), [&] { log.push_back("end"); }, 1, [&] { log.push_back("begin"); });
  // Ending cuts the one-second delay short, yet the start callback still runs and comes before the
  // completion.
  STween::EndTweenByObject(obj);
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(obj->sets, 0);
}

// ---- callbacks ----

TEST_F(STweenTest, ZeroTimeRunsBeginThenWritesThenCompletes) {
  obj->vx = 3;
  STween::Tween(
      obj, "_x", 121, 0, Ramp(), [&] { log.push_back("end at " + std::to_string(int(obj->vx))); }, 0,
      [&] { log.push_back("begin at " + std::to_string(int(obj->vx))); });
  Ticks(1);
  EXPECT_EQ(log, (std::vector<std::string>{"begin at 3", "end at 121"}));
}

TEST_F(STweenTest, CallbacksGetTheParamOrNothingAndRunOnce) {
  auto param = Create<Target>();
  std::vector<SValue> seen;
  int noArg = 0;
  STween::Tween(obj, "_x", 1, 0.25, Ramp(), [&](const SValue& p) { seen.push_back(p); }, 0,
                [&](const SValue& p) { seen.push_back(p); }, param);
  STween::Tween(obj, "_y", 1, 0.25, Ramp(), [&] { ++noArg; }, 0, [&] { ++noArg; }, param);
  STween::Tween(obj, "_scale", 1, 0.25, Ramp(), [&](const SValue& p) { seen.push_back(p); });
  STween::Tween(obj, "_rotation", 1, 0.25, Ramp(), std::function<void()>{});  // empty: no callback
  Ticks(40);
  // The start callback with a param comes on tick 1. On tick 15 the tweens complete in the order
  // they were added, so the one without a param is seen last and gets an empty value.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], SValue(SRef<Object>(param)));
  EXPECT_EQ(seen[1], SValue(SRef<Object>(param)));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(seen[2]));
  EXPECT_EQ(noArg, 2);
  EXPECT_FALSE(STween::IsAnyTween());
}

TEST_F(STweenTest, TweenAddedByCompletionIsSteppedInTheSameTick) {
  STween::Tween(obj, "_x", 1, 0, Ramp(), [&] { STween::Tween(obj, "_y", 121, 1, Ramp()); });
  Ticks(1);
  EXPECT_NEAR(obj->vy, kStep1s, 1e-9);
}

// Each completion adds the next zero-time tween: the whole chain runs in one walk, a tick or
// an end call alike; an endless chain is stopped at the cap with an error.
TEST_F(STweenTest, ChainsAddedByCompletionsFinishInOneWalk) {
  for (bool byEnd : {false, true}) {
    std::vector<int> done;
    std::function<void(int)> link = [&](int k) {
      done.push_back(k);
      // k is copied because this call has returned by the time the callback runs. link is taken by
      // reference and lives until the end of the loop body.
      if (k < 3) STween::Tween(obj, "_x", k, 0, Ramp(), [&, k] { link(k + 1); });
    };
    // With byEnd the first tween lasts a full second and no frame passes, so the end call alone
    // sets the chain off.
    STween::Tween(obj, "_x", 0, byEnd ? 1.0 : 0.0, Ramp(), [&] { link(1); });
    if (byEnd) STween::EndTweenAll();
    else Ticks(1);
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3})) << (byEnd ? "EndTweenAll" : "one tick");
    EXPECT_FALSE(STween::IsAnyTween(obj));
  }
  int endless = 0;
  std::function<void()> again = [&] {
    ++endless;
    STween::Tween(obj, "_x", 1, 0, Ramp(), again);
  };
  STween::Tween(obj, "_x", 1, 0, Ramp(), again);
  Ticks(1);
  EXPECT_GT(endless, 1000);
  EXPECT_LT(endless, 100000) << "the walk ends";
  // The tween added last, when the cap cut the walk, is still listed, and its callback refers to
  // endless and again. It is dropped before those locals go out of scope.
  STween::StopTween(obj);
}

TEST_F(STweenTest, InfiniteOrNaNDurationTakesTimeZero) {
  for (double time : {std::numeric_limits<double>::infinity(), std::nan("")}) {
    int done = 0;
    STween::Tween(obj, "_x", 7, time, Ramp(), [&] { ++done; });
    Ticks(1);
    EXPECT_EQ(done, 1) << time;
    EXPECT_EQ(obj->vx, 7) << time;
  }
}

TEST_F(STweenTest, StartCallbackThatStopsItsOwnTweenLeavesOthersAlone) {
  auto other = Create<Target>();
  bool ended = false;
  // The tween is removed from inside its own start callback, in the middle of the walk. It must be
  // neither written nor completed after that, and the next tween in the list must still get its
  // step.
  STween::Tween(obj, "_x", 121, 1, Ramp(), [&] { ended = true; }, 0, [&] { STween::StopTween(obj); });
  STween::Tween(other, "_x", 121, 1, Ramp());
  Ticks(1);
  EXPECT_EQ(obj->sets, 0);
  EXPECT_FALSE(ended);
  EXPECT_EQ(other->sets, 1);
  EXPECT_TRUE(STween::IsAnyTween(other));
}

// ---- stopping and ending ----

TEST_F(STweenTest, EndVersusStopOnADelayedTween) {
  struct Case {
    const char* name;
    std::function<void(const SRef<Target>&)> op;
    std::vector<std::string> log;
    int sets;
  };
  // Ending writes the final value even while the delay is running; the false flag holds back both
  // callbacks but not the write. Stopping leaves the target as it was.
  const Case cases[] = {
      {"end", [](auto& o) { STween::EndTweenByObject(o); }, {"begin", "end"}, 1},
      {"end silently", [](auto& o) { STween::EndTweenByObject(o, false); }, {}, 1},
      {"stop", [](auto& o) { STween::StopTween(o); }, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = Create<Target>();
    log.clear();
    STween::Tween(t, "_x", 121, 1, Ramp(), [&] { log.push_back("end"); }, 1, [&] { log.push_back("begin"); });
    Ticks(3);
    c.op(t);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(t->sets, c.sets);
    if (c.sets) {
      EXPECT_DOUBLE_EQ(t->vx, 121);
    }
    EXPECT_FALSE(STween::IsAnyTween());
    // Emptying the list through a call detaches the engine at once, whereas a tween that completes
    // within a tick leaves it attached until the following one.
    EXPECT_FALSE(STween::IsSubscribed());
    Ticks(100);
    EXPECT_EQ(log, c.log);
  }
}

TEST_F(STweenTest, StopAndEndTouchOnlyMatchingTweens) {
  auto a = Create<Target>(), b = Create<Target>();
  auto idObj = Create<Target>();
  int ends = 0;
  auto count = [&] { ++ends; };
  STween::Tween(a, "_x", 121, 1, Ramp(), count, 0, nullptr, {}, std::string("fade"));
  STween::Tween(b, "_x", 121, 1, Ramp(), count, 0, nullptr, {}, 1);
  STween::Tween(b, "_y", 121, 1, Ramp(), count, 0, nullptr, {}, SRef<Object>(idObj));
  STween::Tween(a, "_y", 121, 1, Ramp(), count);

  EXPECT_FALSE(STween::IsAnyTweenByID(SRef<Object>(Create<Target>())));  // objects by identity
  EXPECT_TRUE(STween::IsAnyTweenByID(SRef<Object>(idObj)));
  EXPECT_TRUE(STween::IsAnyTweenByID(1.0));  // numbers by value

  STween::StopTweenByID(std::string("fade"));
  EXPECT_EQ(STween::ListTween().size(), 3u);
  // Leaves two tweens: _y of b, whose id is an object, and _y of a, which has no id. StopTween(b)
  // removes the first without a callback, so EndTweenAll completes one tween and brings ends to 2.
  STween::EndTweenByID(1.0);
  EXPECT_EQ(ends, 1);
  EXPECT_DOUBLE_EQ(b->vx, 121);
  EXPECT_DOUBLE_EQ(b->vy, 0);
  STween::StopTween(b);
  EXPECT_EQ(STween::ListTween().size(), 1u);
  EXPECT_TRUE(STween::IsAnyTween(a));
  EXPECT_FALSE(STween::IsAnyTween(b));
  STween::EndTweenAll();
  EXPECT_EQ(ends, 2);
  EXPECT_DOUBLE_EQ(a->vy, 121);
  EXPECT_DOUBLE_EQ(a->vx, 0);
}

TEST_F(STweenTest, StopAllDropsEverythingSilently) {
  int ends = 0;
  STween::Tween(obj, "_x", 121, 1, Ramp(), [&] { ++ends; });
  STween::Tween(nullptr, "t", 1, 1, Ramp(), [&] { ++ends; });
  STween::StopTweenAll();
  EXPECT_FALSE(STween::IsAnyTween());
  EXPECT_FALSE(STween::IsSubscribed());
  Ticks(100);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(obj->sets, 0);
}

// Every completion adds a new matching tween; ending must still finish.
TEST_F(STweenTest, EndingTerminatesWhenCompletionsKeepAddingTweens) {
  struct Case {
    const char* name;
    std::function<void(const SRef<Target>&)> end;
  };
  const Case cases[] = {
      {"by object", [](auto& o) { STween::EndTweenByObject(o); }},
      {"by id", [](auto&) { STween::EndTweenByID(std::string("loop")); }},
      {"all", [](auto&) { STween::EndTweenAll(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A pass leaves one tween running whose callback refers to locals of that pass. The reset
    // drops it before the next case begins, and the engine then has to be initialised again.
    STween::ResetForTests();
    STween::Initialize(shell.get());
    auto t = Create<Target>();
    int ends = 0;
    std::function<void()> again = [&] {
      ++ends;
      STween::Tween(t, "_x", 121, 1, Ramp(), again, 0, nullptr, {}, std::string("loop"));
    };
    STween::Tween(t, "_x", 121, 1, Ramp(), again, 0, nullptr, {}, std::string("loop"));
    c.end(t);
    // Generation after generation is ended until the cap; the one past it runs on.
    EXPECT_GT(ends, 1000);
    EXPECT_EQ(STween::ListTween().size(), 1u);
    EXPECT_TRUE(STween::IsSubscribed());
    int before = ends;
    // The survivor is an ordinary 1 s tween: 60 ticks complete it once, and its callback adds the
    // next.
    Ticks(60);
    EXPECT_EQ(ends, before + 1);
  }
}

TEST_F(STweenTest, TickTerminatesWhenZeroTimeCompletionsKeepAddingTweens) {
  int ends = 0;
  std::function<void()> again = [&] {
    ++ends;
    STween::Tween(nullptr, "t", 0, 0, Ramp(), again);
  };
  STween::Tween(nullptr, "t", 0, 0, Ramp(), again);
  Ticks(1);
  int perTick = ends;
  EXPECT_GT(perTick, 1000) << "a chain runs on within one tick up to the cap";
  Ticks(1);
  // The tween left over at the cap is picked up by the next tick, which again runs the chain up to
  // the full cap.
  EXPECT_EQ(ends, 2 * perTick);
}

// ---- pausing and queries ----

TEST_F(STweenTest, PauseFreezesTweenAndItsDelay) {
  auto delayed = Create<Target>();
  STween::Tween(obj, "_x", 121, 1, Ramp());
  STween::Tween(delayed, "_x", 121, 1, Ramp(), nullptr, 0.105);
  Ticks(2);
  STween::PauseTweenByObject(obj);
  STween::PauseTweenByObject(delayed);
  Ticks(10);
  EXPECT_NEAR(obj->vx, 2 * kStep1s, 1e-9);
  EXPECT_EQ(delayed->sets, 0);
  STween::ResumeTweenByObject(obj);
  STween::ResumeTweenByObject(delayed);
  Ticks(1);
  EXPECT_NEAR(obj->vx, 3 * kStep1s, 1e-9);
  Ticks(4);  // 7 unpaused ticks in all: the delay is over
  EXPECT_EQ(delayed->sets, 1);
}

TEST_F(STweenTest, PauseByClassSkipsSubclassesAndPauseByIdOrAllWork) {
  auto sub = Create<SubTarget>();
  STween::Tween(obj, "_x", 121, 1, Ramp(), nullptr, 0, nullptr, {}, std::string("a"));
  STween::Tween(sub, "_x", 121, 1, Ramp(), nullptr, 0, nullptr, {}, std::string("b"));

  // After the four ticks of this test the setter counts of obj and sub are 0 and 1, then 1 and 1,
  // 1 and 1 while all are paused, and finally 2 and 2.
  STween::PauseTweenByClass(Target::StaticClass());
  Ticks(1);
  EXPECT_EQ(obj->sets, 0);
  EXPECT_EQ(sub->sets, 1);
  STween::ResumeTweenByClass(Target::StaticClass());
  STween::PauseTweenByID(std::string("b"));
  Ticks(1);
  EXPECT_EQ(obj->sets, 1);
  EXPECT_EQ(sub->sets, 1);
  STween::ResumeTweenByID(std::string("b"));
  STween::PauseTweenAll();
  Ticks(1);
  EXPECT_EQ(obj->sets + sub->sets, 2);
  STween::ResumeTweenAll();
  Ticks(1);
  EXPECT_EQ(obj->sets + sub->sets, 4);
}

TEST_F(STweenTest, TimeLeftByExactClass) {
  EXPECT_EQ(STween::IsTimeTweenByClass(Target::StaticClass()), 0);
  auto sub = Create<SubTarget>();
  STween::Tween(obj, "_x", 121, 1, Ramp(), nullptr, 0.105);  // 134.81 samples: 66 ticks
  STween::Tween(sub, "_x", 121, 2.01, Ramp());               // 120.6 ticks
  // Time left is given in whole ticks, rounded down: 134.81 / 2.0333 is 66.3 and counts as 66, and
  // 120.6 counts as 120. Ten ticks later 56.3 remain and count as 56.
  EXPECT_DOUBLE_EQ(STween::IsTimeTweenByClass(Target::StaticClass()), 66 / 60.0);
  EXPECT_DOUBLE_EQ(STween::IsTimeTweenByClass(SubTarget::StaticClass()), 120 / 60.0);
  EXPECT_EQ(STween::IsTimeTweenByClass(Volume::StaticClass()), 0);
  Ticks(10);
  EXPECT_DOUBLE_EQ(STween::IsTimeTweenByClass(Target::StaticClass()), 56 / 60.0);
}

TEST_F(STweenTest, IsAnyTweenSeesTargetsAndParams) {
  auto window = Create<Target>();
  EXPECT_FALSE(STween::IsAnyTween());
  // The window is handed over as the callback param, not as the target, and IsAnyTween must find
  // it all the same while the tween runs.
  STween::Tween(obj, "_alpha", 0, 0.25, Ramp(), nullptr, 0, nullptr, SRef<Object>(window));
  EXPECT_TRUE(STween::IsAnyTween());
  EXPECT_TRUE(STween::IsAnyTween(obj));
  EXPECT_TRUE(STween::IsAnyTween(window));
  EXPECT_FALSE(STween::IsAnyTween(Create<Target>()));
  Ticks(15);
  EXPECT_FALSE(STween::IsAnyTween(window));
}

// ---- CalcTween ----

TEST_F(STweenTest, CalcTweenListsOneValuePerTickEndingExactly) {
  struct Case {
    double time;
    std::size_t count;
  };
  // The list holds the start value plus one value per tick: 60 + 1 for a second, 15 + 1 for a
  // quarter, and 1 + 1 when the time is zero or below.
  for (Case c : {Case{1, 61}, Case{0.25, 16}, Case{0, 2}, Case{-1, 2}}) {
    SCOPED_TRACE(c.time);
    auto v = STween::CalcTween(Ramp(), 2, 7.3, c.time);
    ASSERT_EQ(v.size(), c.count);
    EXPECT_EQ(v.front(), 2);
    EXPECT_EQ(v.back(), 7.3);
    // In a list of two, v[1] is already the end value, and a time of 0 would divide by zero in the
    // formula.
    if (c.count > 2) {
      EXPECT_NEAR(v[1], 2 + 5.3 * (122 / (60 * c.time)) / 121, 1e-12);
    }
  }
}

TEST_F(STweenTest, CalcTweenWithDegenerateInputsEnds) {
  // With no samples there is no path to follow, so not even the start value is listed.
  EXPECT_EQ(STween::CalcTween({}, 1, 4, 1), std::vector<double>{4});
  // An infinite duration takes the time 0.
  EXPECT_EQ(STween::CalcTween(Ramp(), 1, 4, std::numeric_limits<double>::infinity()),
            STween::CalcTween(Ramp(), 1, 4, 0));
}

// ---- frame sources ----

TEST_F(STweenTest, InitializeReadsTheFrameRateOnceFromAStage) {
  STween::ResetForTests();
  auto loose = Create<platform::classic::Node>();
  // The call reports success for a node that is on no stage, but the engine stays uninitialised at
  // the default rate of 60. That leaves room for a later node to supply the real rate.
  EXPECT_TRUE(STween::Initialize(loose.get()));
  EXPECT_FALSE(STween::isInit);
  EXPECT_EQ(STween::FPS, 60);

  // An uninitialised engine initialises itself from a classic node it tweens.
  fp.SetFrameRate(30);
  STween::Tween(shell, "alpha", 0, 1, Ramp());
  EXPECT_TRUE(STween::isInit);
  EXPECT_EQ(STween::FPS, 30);
  fp.SetFrameRate(4);
  STween::Tween(shell, "alpha", 0, 1, Ramp());
  EXPECT_EQ(STween::FPS, 30);
}

TEST_F(STweenTest, SubscribedOnlyWhileTweensExist) {
  EXPECT_FALSE(STween::IsSubscribed());
  STween::Tween(obj, "_x", 1, 0, Ramp());
  EXPECT_TRUE(STween::IsSubscribed());
  Ticks(1);  // completes; stays attached for the tick that finds the list empty
  EXPECT_TRUE(STween::IsSubscribed());
  Ticks(1);
  EXPECT_FALSE(STween::IsSubscribed());
  STween::Tween(obj, "_x", 1, 1, Ramp());
  STween::StopTween(obj);
  EXPECT_FALSE(STween::IsSubscribed());
}

TEST_F(STweenTest, RenderModeCountsFramesTimerModeFollowsTheClock) {
  int done = 0;
  STween::Tween(obj, "_x", 121, 1, Ramp(), [&] { ++done; });
  // A frame counts as one tick here however long it lasts, so 59 frames of 250 ms are 59 ticks and
  // not nearly 15 seconds of progress.
  fp.Frames(59, 250);
  EXPECT_EQ(done, 0);
  fp.Frame(250);
  EXPECT_EQ(done, 1);

  STween::ANIMATION_TYPE(STween::ANIMATE_BY_TIMER);
  STween::Tween(obj, "_x", 121, 1, Ramp(), [&] { ++done; });
  fp.Frames(3, 250);  // ceil(750 / 16) = 47 ticks
  EXPECT_EQ(done, 1);
  // 1000 / 16 is 62.5, so 63 ticks are due by now, past the 60 the tween needs.
  fp.Frame(250);  // 63 ticks
  EXPECT_EQ(done, 2);

  // One long frame catches up in full.
  STween::Tween(obj, "_x", 121, 1, Ramp(), [&] { ++done; });
  fp.Frame(5000);
  EXPECT_EQ(done, 3);
}

TEST_F(STweenTest, SwitchingModeWhileRunningResubscribes) {
  STween::Tween(obj, "_x", 121, 1, Ramp());
  Ticks(1);
  STween::ANIMATION_TYPE(STween::ANIMATE_BY_TIMER);
  // 100 / 16 = 6.25 is rounded up to 7. The running tween keeps its position across both switches:
  // 1 + 7 + 1 = 9 steps in the end.
  fp.Frame(100);  // 7 steps of 16 ms
  EXPECT_NEAR(obj->vx, 8 * kStep1s, 1e-9);
  STween::ANIMATION_TYPE(STween::ANIMATE_BY_RENDER);
  fp.Frame(100);
  EXPECT_NEAR(obj->vx, 9 * kStep1s, 1e-9);
}

}  // namespace
