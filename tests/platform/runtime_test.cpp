/*
 * Runs the platform layer under FakePlatform, whose clock and input the tests drive by hand.
 * Listeners write what they hear into a vector, and the tests compare the whole sequence, so a
 * missing, doubled or reordered call fails. Input goes in as touches, is worked off by Frame or
 * ProcessTouches, and comes out as touch events in the gpu tree and mouse events on the stage.
 * Tests that need the gpu root call StartGpu and run a frame before they read it. The rest check
 * hit testing, coordinates and number reading on objects built directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/FakePlatform.h"
#include "platform/Xml.h"
#include "platform/gpu/Container.h"
#include "platform/gpu/Image.h"

using namespace platform;

TEST(Timers, FireInDueOrderAtTheirOwnTime) {
  FakePlatform fp;
  std::vector<std::string> fired;
  // Set first but due last: the order of firing follows the due time, not the order of the calls.
  // Each callback reads the clock at its own due time, not the 100 the clock is heading for.
  fp.SetTimeout(30, [&] { fired.push_back("30@" + std::to_string(fp.GetTimer())); });
  fp.SetTimeout(10, [&] {
    fired.push_back("10@" + std::to_string(fp.GetTimer()));
    // Set while time is already advancing. It is due at 10 + 5 = 15, inside the same AdvanceTime
    // call, so it must fire there and before the timer at 30.
    fp.SetTimeout(5, [&] { fired.push_back("15@" + std::to_string(fp.GetTimer())); });
  });
  int cancelled = fp.SetTimeout(20, [&] { fired.push_back("never"); });
  fp.ClearTimeout(cancelled);
  fp.AdvanceTime(100);
  EXPECT_EQ(fired, (std::vector<std::string>{"10@10", "15@15", "30@30"}));
  // -1 means that no timer is waiting: the fired ones are gone and the cancelled one left nothing
  // behind.
  EXPECT_EQ(fp.NextTimerDelay(), -1);
}

TEST(Events, DispatchWorksOnASnapshot) {
  EventDispatcher d;
  std::vector<int> calls;
  // Declared ahead of the first listener, which captures it by reference; the real id is stored
  // only once the second listener is added, before the first dispatch.
  ListenerId second = 0;
  d.addEventListener("x", [&](Event&) {
    calls.push_back(1);
    d.removeEventListener("x", second);
    d.addEventListener("x", [&](Event&) { calls.push_back(3); });
  });
  second = d.addEventListener("x", [&](Event&) { calls.push_back(2); });
  d.dispatchEventWith("x");
  // Listener 2 was removed and listener 3 added while listener 1 ran, yet this pass still calls 2
  // and does not call 3.
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  calls.clear();
  d.dispatchEventWith("x");
  // Both changes show from the next pass. Listener 1 adds another 3 during it, which has to wait
  // in turn, so a single 3 is heard.
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(FrameBroadcast, ReachesListenersInTheOrderTheyBeganAndOnlyWhileTheyLive) {
  FakePlatform fp;
  std::vector<char> order;
  auto a = Create<classic::Node>(), b = Create<classic::Node>();
  // b listens first although a was created first, so the expected order tells the order of
  // listening from the order of creation.
  b->addEventListener(classic::ENTER_FRAME, [&](Event&) { order.push_back('b'); });
  a->addEventListener(classic::ENTER_FRAME, [&](Event&) { order.push_back('a'); });
  fp.Frame();
  // Drops the test's only reference to b without removing its listener; the second frame must then
  // reach a alone.
  b.reset();
  fp.Frame();
  EXPECT_EQ(order, (std::vector<char>{'b', 'a', 'a'}));
}

namespace {
// An image with its top left corner at x, y. The bitmap has whole pixels, so a fractional width or
// height is cut down to an integer.
SRef<gpu::Image> Box(double x, double y, double w, double h) {
  auto img = Create<gpu::Image>(gpu::Texture::FromBitmap(Bitmap::Make(int(w), int(h))));
  img->x(x);
  img->y(y);
  return img;
}
}  // namespace

TEST(Touches, KeepTheirTargetUntilTheyEndAndBubble) {
  FakePlatform fp;
  fp.StartGpu([] { return Create<gpu::Container>(); });
  fp.Frame();
  auto* root = static_cast<gpu::Container*>(fp.gpuRoot());
  auto holder = Create<gpu::Container>();
  auto a = Box(0, 0, 50, 50), b = Box(100, 0, 50, 50);
  holder->addChild(a);
  root->addChild(holder);
  root->addChild(b);
  std::vector<std::string> seen;
  auto record = [&](const char* who) {
    // The name is captured by value because the parameter is gone once record returns; the vector
    // is captured by reference and outlives the calls made here.
    return [&, who](Event& e) {
      auto& te = static_cast<gpu::TouchEvent&>(e);
      seen.push_back(std::string(who) + ":" + std::to_string(int(te.touches[0].phase)));
    };
  };
  a->addEventListener(gpu::TOUCH, record("a"));
  holder->addEventListener(gpu::TOUCH, record("holder"));
  b->addEventListener(gpu::TOUCH, record("b"));
  fp.TouchBegin(10, 10);
  fp.TouchMove(120, 10);  // over b, still a's touch
  fp.TouchEnd(120, 10);
  fp.ProcessTouches();
  // The numbers are the phases: 0 began, 1 moved, 2 hover, 3 ended. Each event reaches a and then
  // bubbles to its holder, while b hears nothing although the finger ends over it.
  EXPECT_EQ(seen, (std::vector<std::string>{"a:0", "holder:0", "a:1", "holder:1", "a:3", "holder:3"}));
  seen.clear();
  // A hover that moves on tells the object it left.
  fp.Hover(10, 10);
  fp.Hover(120, 10);
  fp.ProcessTouches();
  // The first hover gives the first two entries. The second tells the new target b, then a, the
  // object left behind, whose event bubbles to the holder as well.
  EXPECT_EQ(seen, (std::vector<std::string>{"a:2", "holder:2", "b:2", "a:2", "holder:2"}));
}

// The stage's mouse comes from the touches: the first finger down is the mouse until it
// lifts, a hover moves it while no finger is down, and each event is raised once, just
// before the gpu tree hears the touch.
TEST(Touches, TheFirstTouchDownIsTheStagesMouse) {
  FakePlatform fp;
  fp.StartGpu([] { return Create<gpu::Container>(); });
  fp.Frame();
  auto* root = static_cast<gpu::Container*>(fp.gpuRoot());
  auto box = Box(0, 0, 200, 200);
  root->addChild(box);
  std::vector<std::string> seen;
  for (const std::string* type : {&classic::NativeStage::MOUSE_DOWN, &classic::NativeStage::MOUSE_MOVE,
                                  &classic::NativeStage::MOUSE_UP, &classic::NativeStage::CLICK})
    fp.stage().addEventListener(*type, [&seen](Event& e) {
      auto& m = static_cast<classic::MouseEvent&>(e);
      seen.push_back(e.type + "@" + std::to_string(int(m.stageX)) + "," + std::to_string(int(m.stageY)));
    });
  box->addEventListener(gpu::TOUCH, [&seen](Event& e) {
    auto& t = static_cast<gpu::TouchEvent&>(e).touches.front();
    seen.push_back("touch" + std::to_string(t.id) + ":" + std::to_string(int(t.phase)));
  });

  struct Case {
    const char* what;
    std::vector<std::tuple<int, gpu::TouchPhase, double, double>> input;
    std::vector<std::string> expected;
  };
  using P = gpu::TouchPhase;
  // Each row is the input of one frame and the full sequence it must cause. Rows share one
  // platform, so a row that begins a touch must also end it, or the next would start with a finger
  // still down. The drag shows that a release away from the press still clicks, and the last row
  // that an unknown touch id raises neither mouse nor touch events.
  const Case cases[] = {
      {"a tap", {{0, P::Began, 10, 20}, {0, P::Ended, 10, 20}},
       {"mouseDown@10,20", "touch0:0", "mouseUp@10,20", "click@10,20", "touch0:3"}},
      {"a drag", {{0, P::Began, 10, 10}, {0, P::Moved, 30, 10}, {0, P::Ended, 40, 10}},
       {"mouseDown@10,10", "touch0:0", "mouseMove@30,10", "touch0:1", "mouseUp@40,10", "click@40,10", "touch0:3"}},
      {"a hover", {{0, P::Hover, 5, 5}}, {"mouseMove@5,5", "touch0:2"}},
      {"a second finger is no mouse",
       {{1, P::Began, 10, 10}, {2, P::Began, 50, 50}, {2, P::Moved, 60, 60}, {2, P::Ended, 60, 60},
        {1, P::Ended, 10, 10}},
       {"mouseDown@10,10", "touch1:0", "touch2:0", "touch2:1", "touch2:3", "mouseUp@10,10", "click@10,10",
        "touch1:3"}},
      {"moves and ends of a touch that never began", {{4, P::Moved, 1, 1}, {4, P::Ended, 1, 1}}, {}},
  };
  for (const Case& c : cases) {
    seen.clear();
    // The whole row is queued before the frame runs, so a press and a release in the same frame
    // must both come through, in order.
    for (auto [id, phase, x, y] : c.input) fp.EnqueueTouch(id, phase, x, y);
    fp.Frame();
    EXPECT_EQ(seen, c.expected) << c.what;
  }
}

// A handler of the press that listens for the stage's release hears the release of the same
// tap, even when both come in one frame (a slider's drag ends).
TEST(Touches, APressHandlerHearsTheReleaseOfItsOwnTap) {
  FakePlatform fp;
  fp.StartGpu([] { return Create<gpu::Container>(); });
  fp.Frame();
  auto box = Box(0, 0, 100, 100);
  static_cast<gpu::Container*>(fp.gpuRoot())->addChild(box);
  int ups = 0;
  box->addEventListener(gpu::TOUCH, [&](Event& e) {
    // Only the press adds the stage listener; without this return the release would add another
    // one.
    if (static_cast<gpu::TouchEvent&>(e).touches.front().phase != gpu::TouchPhase::Began) return;
    fp.stage().addEventListener(classic::NativeStage::MOUSE_UP, [&ups](Event&) { ++ups; });
  });
  fp.Tap(50, 50);
  EXPECT_EQ(ups, 1);
}

TEST(Touches, ClipsAndInvisibleOrUntouchableObjectsAreNotHit) {
  auto root = Create<gpu::Container>();
  auto clipped = Create<gpu::Container>();
  clipped->addChild(Box(0, 0, 100, 100));
  clipped->clipRect(Rect{0, 0, 50, 50});
  root->addChild(clipped);
  // Both points lie inside the 100 by 100 box, but only 40, 40 is inside the 50 by 50 clip.
  EXPECT_NE(root->hitTest({40, 40}), nullptr);
  EXPECT_EQ(root->hitTest({60, 60}), nullptr);
  clipped->touchable(false);
  EXPECT_EQ(root->hitTest({40, 40}), nullptr);
  // Made touchable again first, so that the last check fails to hit because of visibility alone.
  clipped->touchable(true);
  clipped->visible(false);
  EXPECT_EQ(root->hitTest({40, 40}), nullptr);
}

TEST(GpuTree, RotatedBoundsAndCoordinateConversion) {
  auto root = Create<gpu::Container>();
  auto img = Box(100, 50, 40, 20);
  // A quarter turn about the image's origin takes a local point x, y to -y, x, then adds 100, 50.
  // The 40 by 20 box thus spans 80 to 100 across and 50 to 90 down, and the local point 10, 0
  // lands on 100, 60.
  img->rotation(3.14159265358979323846 / 2);
  root->addChild(img);
  Rect b = img->getBounds(root.get());
  EXPECT_NEAR(b.x, 80, 1e-9);
  EXPECT_NEAR(b.y, 50, 1e-9);
  EXPECT_NEAR(b.width, 20, 1e-9);
  EXPECT_NEAR(b.height, 40, 1e-9);
  Point g = img->localToGlobal({10, 0});
  EXPECT_NEAR(g.x, 100, 1e-9);
  EXPECT_NEAR(g.y, 60, 1e-9);
  Point l = img->globalToLocal(g);
  EXPECT_NEAR(l.x, 10, 1e-9);
  EXPECT_NEAR(l.y, 0, 1e-9);
  img->width(40);  // setting a size changes the scale
  // The width is measured as the parent sees the turned box, which is 20, so asking for 40 gives
  // 40 / 20 = 2. Measured along the unturned side of 40, the scale would have stayed 1.
  EXPECT_NEAR(img->scaleX(), 2, 1e-9);
}

TEST(GpuTree, RotationNormalisesAnyAngleAtOnce) {
  constexpr double PI = 3.14159265358979323846;
  // Angles come back in the range above -PI up to and including PI, so -PI reads as PI. At 1e17
  // neighbouring doubles are 16 apart, so taking off 2 * PI step by step would never change the
  // value; the remainder gets there in one step. Infinities and NaN become 0.
  struct Case {
    double set, want;
  } cases[] = {{0, 0}, {PI, PI}, {-PI, PI}, {3 * PI, PI}, {PI / 2 + 8 * PI, PI / 2}, {-PI / 2, -PI / 2},
               {1e10, std::remainder(1e10, 2 * PI)}, {1e17, std::remainder(1e17, 2 * PI)},
               {INFINITY, 0}, {-INFINITY, 0}, {NAN, 0}};
  auto img = Create<gpu::Image>(gpu::Texture::FromBitmap(Bitmap::Make(2, 2)));
  for (const Case& c : cases) {
    img->rotation(c.set);
    EXPECT_NEAR(img->rotation(), c.want, 1e-9) << c.set;
    EXPECT_GT(img->rotation(), -PI) << c.set;
    EXPECT_LE(img->rotation(), PI) << c.set;
  }
}

TEST(Numbers, StrictReaderTakesOneSignAndReadsTinyDecimalsAsZero) {
  // An empty optional means refused, which differs from a value of 0. A number too small for a
  // double reads as 0, but one too large is refused, as are the words inf and nan and any text
  // left over after the number.
  struct Case {
    std::string text;
    std::optional<double> want;
  } cases[] = {{"12", 12},      {" -3.5 ", -3.5}, {"+2", 2},          {"1e3", 1000},       {"+-5", std::nullopt},
               {"-+5", std::nullopt}, {"--5", std::nullopt}, {"1e-400", 0.0}, {"-1e-400", 0.0},
               {"0." + std::string(400, '0') + "1", 0.0}, {"1e400", std::nullopt}, {"inf", std::nullopt},
               {"nan", std::nullopt}, {"", std::nullopt}, {"1x", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text), c.want) << '"' << c.text << '"';
}
