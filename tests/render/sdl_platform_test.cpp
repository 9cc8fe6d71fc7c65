/*
 * Runs an SDL platform through its own loop and checks the composed pixels, the touches and stage
 * events made from queued SDL events, the device facts, the frame pacing and the skipping of
 * unchanged frames. Where a test needs a gpu tree it hands StartGpu a builder for it; classic
 * nodes go straight on the stage. Whatever ends the loop has to be arranged before Run, since Run
 * returns only when the loop is over: a scheduled screenshot does it in most of these tests, a
 * Quit from a frame listener in the last. A machine without a window or renderer skips the tests.
 */
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/sdl/SdlPlatform.h"

using namespace render_test;

namespace {

// A classic node: a square of straight-alpha colour.
struct Square : classic::Node {
  // The defaults give half-transparent blue, so over opaque red each of the two channels comes to
  // about 0.5 * 255 = 128.
  double r = 0, g = 0, b = 1, a = 0.5, side = 20;
  void draw(cairo_t* cr) override {
    cairo_set_source_rgba(cr, r, g, b, a);
    cairo_rectangle(cr, 0, 0, side, side);
    cairo_fill(cr);
  }
};

// Returns null when no window opens, with the reason on stderr. GTEST_SKIP returns from the
// function it stands in, so it can't be used here for the test; each caller has to check the
// pointer and skip by itself.
std::unique_ptr<SdlPlatform> OpenOrSkip(int w, int h) {
  std::string error;
  auto p = SdlPlatform::Open(w, h, &error);
  if (!p) std::fprintf(stderr, "no window: %s\n", error.c_str());
  return p;
}

// The red image covers 0..40 and the square 30..50 on both axes, so four probes tell the cases
// apart: (10, 10) is image alone, (35, 35) both, (45, 45) square alone and (70, 10) neither.
TEST(SdlPlatform, FrameShowsTheClassicLayerOverTheGpuTree) {
  auto p = OpenOrSkip(100, 80);
  if (!p) GTEST_SKIP() << "no window or renderer";
  p->StartGpu([] {
    auto root = Create<Container>();
    AddImage(*root, Solid(40, 40, 0xFFFF0000), 0, 0);
    return root;
  });
  auto square = Create<Square>();
  square->x(30);
  square->y(30);
  p->stage().addChild(square);
  std::string path = ::testing::TempDir() + "sdl_platform_frame.png";
  p->ScheduleScreenshot(3, path, true);

  EXPECT_EQ(p->Run(), 0);
  EXPECT_EQ(p->frameCount(), 3) << "the loop ends after the scheduled screenshot";
  auto shot = Bitmap::Load(path);
  // Removed before the ASSERT, which would leave the test at once and the file behind.
  std::remove(path.c_str());
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 100);
  EXPECT_TRUE(Near(RgbOf(shot->pixelPM(10, 10)), {255, 0, 0}));
  EXPECT_TRUE(Near(RgbOf(shot->pixelPM(35, 35)), {128, 0, 128})) << "half-alpha blue over the red image";
  EXPECT_TRUE(Near(RgbOf(shot->pixelPM(45, 45)), {0, 0, 128})) << "half-alpha blue over black";
  EXPECT_TRUE(Near(RgbOf(shot->pixelPM(70, 10)), {0, 0, 0}));
  p->stage().removeChild(square.get());
}

// SDL copies the event into its queue, so a local one will do. A result other than 1 means it was
// filtered out or failed. The ASSERT leaves only this helper: the test is marked as failed but
// goes on.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// `which` names the mouse. SDL_TOUCH_MOUSEID there marks an event that SDL derived from a finger.
SDL_Event Button(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}
// The button mask in `state` is what tells a drag from a hover: the same motion is expected as
// "moved" with it and as "hover" without.
SDL_Event Motion(int x, int y, bool held) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.state = held ? SDL_BUTTON_LMASK : 0;
  return e;
}
// SDL gives finger positions as fractions of the window, not pixels: in a 100 x 80 window (0.5,
// 0.25) is the point (50, 20).
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(SdlPlatform, InputBecomesTouchesAndStageEvents) {
  auto p = OpenOrSkip(100, 80);
  if (!p) GTEST_SKIP() << "no window or renderer";
  std::vector<std::string> touches;  // "id:phase@x,y" as the image hears them
  p->StartGpu([&] {
    auto root = Create<Container>();
    // As large as the window, so that every point used below hits it.
    auto img = AddImage(*root, Solid(100, 80, 0xFFFFFFFF), 0, 0);
    img->addEventListener(TOUCH, [&touches](Event& e) {
      const Touch& t = static_cast<TouchEvent&>(e).touches.front();
      // Indexed by the number of the phase, so the names must keep the order of the enum.
      const char* phase[] = {"began", "moved", "hover", "ended", "stationary"};
      touches.push_back(std::to_string(t.id) + ":" + phase[int(t.phase)] + "@" + std::to_string(int(t.globalX)) +
                        "," + std::to_string(int(t.globalY)));
    });
    return root;
  });
  std::vector<std::string> stageEvents;
  for (const std::string& type : {classic::NativeStage::MOUSE_DOWN, classic::NativeStage::MOUSE_UP,
                                  classic::NativeStage::CLICK, classic::NativeStage::KEY_DOWN,
                                  classic::NativeStage::DEACTIVATE})
    p->stage().addEventListener(type, [&stageEvents](Event& e) {
      std::string s = e.type;
      // Only keyboard events get a key code added; SDLK_ESCAPE gives "keyDown"-style type text
      // followed by 27.
      if (auto* k = dynamic_cast<classic::KeyboardEvent*>(&e)) s += " " + std::to_string(k->keyCode);
      stageEvents.push_back(s);
    });

  Push(Button(SDL_MOUSEBUTTONDOWN, 10, 10));
  Push(Motion(15, 12, true));
  Push(Button(SDL_MOUSEBUTTONUP, 15, 12));
  Push(Motion(20, 20, false));
  // Must leave no trace: neither a touch at (30, 30) nor another mouse down is in the expected
  // lists. Otherwise one finger would count twice, once as itself and once as a mouse.
  Push(Button(SDL_MOUSEBUTTONDOWN, 30, 30, SDL_TOUCH_MOUSEID));  // made up by SDL from a finger
  Push(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
  Push(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f));
  Push(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  Push(key);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  // The picture is not looked at; scheduling it is just the way to end the loop after the second
  // frame.
  p->ScheduleScreenshot(2, ::testing::TempDir() + "sdl_platform_input.png", true);
  p->Run();
  std::remove((::testing::TempDir() + "sdl_platform_input.png").c_str());

  // The mouse keeps id 0 through press, drag, release and hover. SDL's finger id 77 does not come
  // through; the finger is reported as touch 1.
  EXPECT_EQ(touches, (std::vector<std::string>{"0:began@10,10", "0:moved@15,12", "0:ended@15,12", "0:hover@20,20",
                                               "1:began@50,20", "1:moved@50,40", "1:ended@50,40"}));
  // Keys and focus come with the input; the mouse events with the touches of the frame, for
  // the mouse and the finger alike, once each.
  using NS = classic::NativeStage;
  // The key and the focus loss were pushed last but are heard first, because the mouse events wait
  // for the touches of the frame.
  EXPECT_EQ(stageEvents, (std::vector<std::string>{NS::KEY_DOWN + " 27", NS::DEACTIVATE, NS::MOUSE_DOWN, NS::MOUSE_UP,
                                                   NS::CLICK, NS::MOUSE_DOWN, NS::MOUSE_UP, NS::CLICK}));
  EXPECT_FALSE(p->active());
}

// The device facts come from the system: the first preferred language, the system's name.
TEST(SdlPlatform, FillsTheDeviceFacts) {
  const char* before = std::getenv("LANG");
  // Copied, because the setenv below may invalidate the pointer from getenv.
  std::string saved = before ? before : "";
  setenv("LANG", "de_DE.UTF-8", 1);
  auto p = OpenOrSkip(40, 30);
  // Put back before the skip and the checks, so that no way out of the test leaks the German
  // setting into the tests after it. The language therefore has to be read while the platform
  // opens.
  if (before) setenv("LANG", saved.c_str(), 1);
  else unsetenv("LANG");
  if (!p) GTEST_SKIP() << "no window or renderer";
  EXPECT_EQ(p->capabilities().language, "de");
  EXPECT_EQ(p->capabilities().os, SDL_GetPlatform());
  // rfind from position 0 finds the text only at the very start, so this is a "starts with" check
  // that leaves the rest of the version open.
  EXPECT_EQ(p->capabilities().version.rfind("SDL 2,", 0), 0u) << p->capabilities().version;
}

// Frames come at the stage frame rate, not as fast as the loop can turn.
TEST(SdlPlatform, FramesArePacedAtTheFrameRate) {
  auto p = OpenOrSkip(32, 32);
  if (!p) GTEST_SKIP() << "no window or renderer";
  p->SetFrameRate(25);
  std::string path = ::testing::TempDir() + "sdl_platform_pace.png";
  p->ScheduleScreenshot(6, path, true);
  int start = p->GetTimer();
  p->Run();
  std::remove(path.c_str());
  // At 25 frames a second a frame lasts 40 ms, and six frames have five gaps between them: 200 ms,
  // less 5 ms for timer rounding. There is no upper limit, so a slow machine does not fail the
  // test.
  EXPECT_GE(p->GetTimer() - start, 5 * 40 - 5);
}

}  // namespace

// Frames of an unchanged scene draw and present nothing; a change, or a window event that
// takes the picture, brings the next frame back.
TEST(SdlPlatform, UnchangedFramesPresentNothing) {
  auto p = OpenOrSkip(32, 32);
  if (!p) GTEST_SKIP() << "no window or renderer";
  p->SetFrameRate(200);
  // Null until the builder has run; the script first uses it at frame 5.
  SRef<Image> img;
  p->StartGpu([&img] {
    auto root = Create<Container>();
    img = AddImage(*root, Solid(8, 8, 0xFFFF0000), 0, 0);
    return root;
  });
  // Calls `step` at the start of a frame, before its drawing. `step` must be set before Run, as
  // calling an empty std::function throws.
  struct Script : FrameListener {
    SdlPlatform& p;
    std::function<void()> step;
    explicit Script(SdlPlatform& p) : p(p) {}
    void OnEnterFrame() override { step(); }
  };
  auto script = std::make_shared<Script>(*p);
  // Entry f - 1 is taken in frame f and so counts the presents of the frames before it: a change
  // made in frame 5 first shows in presented[5], which frame 6 writes.
  std::vector<long> presented;  // presents counted before each frame's drawing
  script->step = [&] {
    int f = p->frameCount();
    presented.push_back(p->presentCount());
    if (f == 5) img->x(10);
    if (f == 8) {
      // Pushed while frame 8 is under way, so the loop takes it up for frame 9. That is why
      // presented[8] is still 2 and presented[9] is 3.
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_EXPOSED;
      SDL_PushEvent(&e);
    }
    if (f == 12) p->Quit();
  };
  p->AddFrameListener(script);
  p->Run();
  // Frame 1 builds the scene and draws it; 2-4 change nothing; 5 moves the image; the
  // exposure before frame 9 makes it draw again.
  ASSERT_GE(presented.size(), 12u);
  EXPECT_EQ(presented[1], 1);
  EXPECT_EQ(presented[4], 1) << "frames 2 to 4 presented nothing";
  EXPECT_EQ(presented[5], 2) << "the move at frame 5 drew it";
  EXPECT_EQ(presented[8], 2);
  EXPECT_EQ(presented[9], 3) << "an exposed window is drawn again";
  EXPECT_EQ(presented[11], 3);
}
