/*
 * Checks a progress bar's value and percent arithmetic, then the slider whose knob sets such a
 * value by dragging. Bars are called directly, with a subclass recording what reaches setValue.
 * Sliders are placed at stage position 100, 100 and driven by pointer events, with a subclass that
 * supplies the knob and records hooks and change callbacks. A pointer move takes effect at the
 * next frame, so the drag tests run a frame before they read the value.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ControlsFixture.h"
#include "SDK/CONTROLS/SSlider.h"

using namespace SDK::CONTROLS;
using controls_test::ControlsTest;
using platform::Create;
using platform::SRef;

namespace {

// A bar that records every value its setValue sees.
class RecordingBar : public SProgressBar {
 public:
  using SProgressBar::SProgressBar;
  // Records v before the base limits it, so seen can hold values outside the range.
  void setValue(double v) override {
    seen.push_back(v);
    SProgressBar::setValue(v);
  }
  std::vector<double> seen;
};

struct BarCase {
  const char* name;
  void (*act)(SProgressBar&);
  double value, procent;
};

// Without arguments the bar runs from 0 to 100. The interval case is 10 + (20 - 10) * 50 / 100 =
// 15; the range change asks for 20 in a range of 0 to 10, so it stores 10, which is 100 percent.
TEST(ProgressBar, ValueAndPercentCases) {
  const BarCase cases[] = {
      {"above range", [](SProgressBar& b) { b.setValue(150); }, 100, 100},
      {"below range", [](SProgressBar& b) { b.setValue(-5); }, 0, 0},
      {"interval", [](SProgressBar& b) { b.setIntervalProcess(10, 20, 50); }, 15, 15},
      {"percent", [](SProgressBar& b) { b.setProcent(25); }, 25, 25},
      {"range change", [](SProgressBar& b) { b.ChangeRange(0, 10, 20); }, 10, 100},
  };
  for (const auto& c : cases) {
    auto bar = Create<SProgressBar>();
    c.act(*bar);
    EXPECT_DOUBLE_EQ(bar->getValue(), c.value) << c.name;
    EXPECT_DOUBLE_EQ(bar->getProcent(), c.procent) << c.name;
  }
}

TEST(ProgressBar, EveryChangeGoesThroughTheOverride) {
  auto bar = Create<RecordingBar>(0, 100);
  bar->setProcent(40);
  bar->setIntervalProcess(10, 20, 50);
  bar->ChangeRange(0, 10, 20);
  EXPECT_EQ(bar->seen, (std::vector<double>{40, 15, 20}));
  EXPECT_DOUBLE_EQ(bar->getValue(), 10);
}

// Equal bounds leave no range to divide by, so the percent is 0 and the value stays at the bound
// whatever is set.
TEST(ProgressBar, EqualBoundsGiveZeroPercent) {
  auto bar = Create<SProgressBar>(5, 5);
  bar->setValue(7);
  EXPECT_DOUBLE_EQ(bar->getValue(), 5);
  EXPECT_EQ(bar->getProcent(), 0);
  bar->setProcent(50);
  EXPECT_DOUBLE_EQ(bar->getValue(), 5);
}

// A skin with a 20 x 20 knob on the slider and a record of its hooks and callbacks.
class Skin : public SSlider {
 public:
  // The callback is handed to the base before changes has been constructed, so it must not run
  // until construction is over.
  Skin(ControlsTest* t, double s, double e, bool v) : SSlider(s, e, v, [this](SSlider* sl) { changes.push_back(sl->getValue()); }), test(t) {}
  std::vector<std::string> hooks;
  std::vector<double> changes;
  ControlsTest* test;
  SRef<SDK::CORE::SSprite> (*makeKnob)(ControlsTest*) = nullptr;

 protected:
  void makeBackground() override { hooks.push_back("background"); }
  void makeSlider() override;
};

class SliderTest : public ControlsTest {
 public:
  SRef<SDK::CORE::SSprite> Knob() { return Block(20, 20); }
  SRef<Skin> Make(double s, double e, bool vertical = false) {
    auto sl = Create<Skin>(this, s, e, vertical);
    sl->_x(100);
    sl->_y(100);
    app->layerWindow()->addChild(sl);
    return sl;
  }
};

// Defined after SliderTest because the cast needs the complete type. The cast also requires that a
// Skin is created by a SliderTest. The count in the recorded text is taken before the push, so it
// shows the background hook came first.
void Skin::makeSlider() {
  hooks.push_back("slider:" + std::to_string(hooks.size()));
  imgSlider = static_cast<SliderTest*>(test)->Knob();
  addChild(imgSlider);
}

TEST_F(SliderTest, HooksReachTheSkinDuringConstructionAndTheStartIsSilent) {
  auto s = Make(12, 293);
  EXPECT_EQ(s->hooks, (std::vector<std::string>{"background", "slider:1"}));
  EXPECT_TRUE(s->changes.empty());
  EXPECT_DOUBLE_EQ(s->knob()->_x(), 12);
}

TEST_F(SliderTest, OptionsSliderAtThreeQuarters) {
  auto s = Make(12, 293);
  s->setProcent(75);
  // 12 + (293 - 12) * 0.75 = 222.75.
  EXPECT_DOUBLE_EQ(s->knob()->_x(), 222.75);
  EXPECT_EQ(s->changes, (std::vector<double>{75}));
  s->setValue(100);
  s->setValue(150);  // already at the top: stored as 100, nothing reported
  EXPECT_EQ(s->changes, (std::vector<double>{75, 100}));
}

TEST_F(SliderTest, DragFollowsThePointerWithItsGripAndStopsAtTheEnds) {
  auto s = Make(0, 200);
  // Knob at slider x 0..20, stage x 100..120; grip it 5 units into the knob.
  Press(105, 110);
  EXPECT_TRUE(s->isDragging());
  // Stage x 155 less the slider's 100 and the grip of 5 puts the knob at 50, and 50 of 200 is 25
  // percent.
  Move(155, 110);
  fp->Frame();
  EXPECT_DOUBLE_EQ(s->knob()->_x(), 50);
  EXPECT_DOUBLE_EQ(s->getValue(), 25);
  fp->Frame();  // no movement, no report
  EXPECT_EQ(s->changes, (std::vector<double>{25}));

  Move(1305, 110);  // far past the end
  fp->Frame();
  EXPECT_DOUBLE_EQ(s->getValue(), 100);
  EXPECT_DOUBLE_EQ(s->knob()->_x(), 200);
  // The grip is still 5 after the overshoot: 305 - 100 - 5 = 200, the end itself. From there a
  // move back by 20 gives 180, or 90 percent.
  Move(305, 110);  // the point where the knob just reaches the end again
  fp->Frame();
  EXPECT_DOUBLE_EQ(s->getValue(), 100);
  Move(285, 110);
  fp->Frame();
  EXPECT_DOUBLE_EQ(s->knob()->_x(), 180);
  EXPECT_EQ(s->changes, (std::vector<double>{25, 100, 90}));

  Release(900, 500);  // anywhere ends the drag
  EXPECT_FALSE(s->isDragging());
  Move(105, 110);
  fp->Frame();
  EXPECT_DOUBLE_EQ(s->getValue(), 90);
}

TEST_F(SliderTest, TouchOnTheTrackOutsideTheKnobDoesNothing) {
  auto s = Make(0, 200);
  auto track = Block(220, 20, 0);
  // Index 0 puts the track behind the knob. The press at 250 is slider x 150, on the track but
  // well off the knob's 0 to 20.
  s->addChildAt(track, 0);
  Press(250, 110);
  Move(300, 110);
  fp->Frame();
  EXPECT_FALSE(s->isDragging());
  EXPECT_DOUBLE_EQ(s->getValue(), 0);
}

// With start above end the value grows upwards: from 100 to 0, a quarter of the way moves the knob
// from 100 to 75 and still gives 25.
TEST_F(SliderTest, VerticalEitherWay) {
  for (auto [start, end] : {std::pair{0.0, 100.0}, std::pair{100.0, 0.0}}) {
    auto s = Make(start, end, true);
    double knobTop = 100 + start;
    Press(110, knobTop + 10);
    Move(110, knobTop + 10 + (end - start) / 4);
    fp->Frame();
    EXPECT_DOUBLE_EQ(s->getValue(), 25) << start;
    EXPECT_DOUBLE_EQ(s->knob()->_y(), start + (end - start) / 4) << start;
    Release(110, 0);
    s->Free();
  }
}

// Start and end coincide, so there is no length to turn a position into a percent; the knob must
// stay at 50 although the pointer moves by 100.
TEST_F(SliderTest, TrackOfNoLengthStaysAtZero) {
  auto s = Make(50, 50);
  Press(155, 110);
  Move(255, 110);
  fp->Frame();
  EXPECT_EQ(s->getValue(), 0);
  EXPECT_DOUBLE_EQ(s->knob()->_x(), 50);
}

// The release is heard on the stage, not on the slider, so Free has to remove that listener itself
// or it would outlive the drag.
TEST_F(SliderTest, FreeDuringADragEndsIt) {
  auto s = Make(0, 200);
  Press(105, 110);
  s->Free();
  EXPECT_FALSE(s->isDragging());
  EXPECT_FALSE(fp->stage().hasEventListener(platform::classic::NativeStage::MOUSE_UP));
  Move(155, 110);
  fp->Frame();
  EXPECT_TRUE(s->changes.empty());
}

}  // namespace
