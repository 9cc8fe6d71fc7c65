// The same scripted sequence through the fake platform and the SDL platform: both run the
// one loop turn, so both see the same order of events.
#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/FakePlatform.h"
#include "platform/sdl/SdlPlatform.h"

using namespace render_test;

namespace {

using Log = std::vector<std::string>;

// Once armed, wakes the loop at `wakeAt` and then makes a tap.
struct TapService : LoopService {
  TapService(Platform& p, Log& log, std::function<void()> tap) : p(p), log(log), tap(std::move(tap)) {}
  void Poll() override {
    if (done || wakeAt < 0 || p.GetTimer() < wakeAt) return;
    done = true;
    log.push_back("service");
    tap();
  }
  int NextWakeDelay() const override {
    return done || wakeAt < 0 ? -1 : std::max(0, wakeAt - p.GetTimer());
  }
  Platform& p;
  Log& log;
  std::function<void()> tap;
  int wakeAt = -1;
  bool done = false;
};

// The first frame arms the timer and the service, so a slow start of the window does not
// reorder them. Only the first frame and the one after the touch are logged: how many frames
// fall between depends on the wall clock.
struct FrameLog : FrameListener {
  FrameLog(Log& log, std::function<void()> first, std::function<void()> quit)
      : log(log), first(std::move(first)), quit(std::move(quit)) {}
  void OnEnterFrame() override {
    if (log.empty()) {
      log.push_back("frame");
      first();
    } else if (log.back().rfind("touch", 0) == 0) {
      log.push_back("frame");
      quit();
    }
  }
  Log& log;
  std::function<void()> first, quit;
};

template <class P>
Log Script(P& p, const std::function<void()>& tap, const std::function<void()>& run) {
  Log log;
  p.SetFrameRate(10);  // frames 100 ms apart leave room for a slow machine
  p.StartGpu([&log] {
    auto root = Create<Container>();
    auto img = AddImage(*root, Solid(32, 32, 0xFFFFFFFF), 0, 0);
    img->addEventListener(TOUCH, [&log](Event& e) {
      const char* phase[] = {"began", "moved", "hover", "ended", "stationary"};
      log.push_back(std::string("touch ") + phase[int(static_cast<TouchEvent&>(e).touches.front().phase)]);
    });
    return root;
  });
  p.SetTimeout(5000, [&p] { p.Quit(); });  // a stuck script still ends
  auto service = std::make_shared<TapService>(p, log, tap);
  auto frames = std::make_shared<FrameLog>(
      log,
      [&] {
        p.SetTimeout(30, [&log] { log.push_back("timer"); });
        service->wakeAt = p.GetTimer() + 60;
      },
      [&p] { p.Quit(); });
  p.AddLoopService(service);
  p.AddFrameListener(frames);
  run();
  return log;
}

SDL_Event Button(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 10;
  return e;
}

}  // namespace

TEST(LoopOrder, FakeAndSdlPlatformsSeeTheSameSequence) {
  const Log want{"frame", "timer", "service", "touch began", "touch ended", "frame"};

  FakePlatform fake(32, 32);
  Log fromFake = Script(
      fake,
      [&] {
        fake.TouchBegin(10, 10);
        fake.TouchEnd(10, 10);
      },
      [&] { fake.RunLoop(10000); });
  EXPECT_EQ(fromFake, want);

  std::string error;
  auto sdl = SdlPlatform::Open(32, 32, &error);
  if (!sdl) GTEST_SKIP() << "no window: " << error;
  Log fromSdl = Script(
      *sdl,
      [] {
        SDL_Event down = Button(SDL_MOUSEBUTTONDOWN), up = Button(SDL_MOUSEBUTTONUP);
        SDL_PushEvent(&down);
        SDL_PushEvent(&up);
      },
      [&] { sdl->Run(); });
  EXPECT_EQ(fromSdl, want);
}
