// One whole frame of the game screen against the same frame's drawing alone, in one run.
//
// The game screen plays the busiest packaged level on hard (the stretch of its recorded
// solution with the most trains on the track) at 1280 x 720, its record played as taps through
// the screen's own touch path, with the level banner over the board. A game frame is one turn
// of the loop (touches, the fixed step of the board and the ambient sounds, the banner, the
// tweens) and the drawing of the gpu tree through the SDL renderer, finished; the drawing
// alone is the second part of the same frame. Each repetition gives the ratio of the two
// medians over its frames; the figure is the median of those ratios.
//
// Ends with "ratio frame <game frame / drawing alone>".
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "APPLICATION/DATA/CLevel.h"
#include "APPLICATION/GAME/CAutoPlay.h"
#include "APPLICATION/GAME/CBoard.h"
#include "APPLICATION/GAME/CSelfPlay.h"
#include "APPLICATION/OBJECT/CMessage.h"
#include "APPLICATION/WINDOW/CWndAssets1.h"
#include "APPLICATION/WINDOW/CWndAssets2.h"
#include "APPLICATION/WINDOW/CWndGame.h"
#include "BenchMain.h"
#include "RecordTaps.h"
#include "RenderBench.h"
#include "CGlobal.h"
#include "SDK/CORE/SApplication.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/LOADER/SPackagedFiles.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/MATH/SMath.h"
#include "platform/AudioDevice.h"
#include "platform/FakePlatform.h"
#include "platform/sdl/Renderer.h"

using namespace APPLICATION;
using Clock = std::chrono::steady_clock;
using platform::SRef;
using SDK::CORE::SApplication;
using testing_support::RecordTaps;

namespace {

constexpr int W = 1280, H = 720;
constexpr int kFrames = 240;  // frames timed per repetition, centred on the busiest step

// Sounds that play silently, so that the ambient sounds and the game's effects do their work.
class SilentChannel : public platform::AudioChannel {
 public:
  double position() const override { return 0; }
  void Stop() override {}
  void SetVolume(double) override {}
  void Pause(bool) override {}
  void SetOnComplete(std::function<void()>) override {}
};
class SilentSound : public platform::AudioSound {
 public:
  double length() const override { return 2000; }
  SRef<platform::AudioChannel> Play(double, int, double) override { return std::make_shared<SilentChannel>(); }
};
class SilentDevice : public platform::AudioDevice {
 public:
  SRef<platform::AudioSound> Decode(const std::vector<std::uint8_t>&, const std::string&, std::string* = nullptr) override {
    return std::make_shared<SilentSound>();
  }
};

struct World {
  std::unique_ptr<platform::FakePlatform> fp;
  SRef<SDK::CORE::SApplicationBase> app;
  SilentDevice audio;
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<platform::sdl::Renderer> renderer;
  int level = -1, busyStep = 0;
  std::string error;

  static World& Get() {
    static World w;
    return w;
  }

  void Open(const platform::ClassInfo& c) {
    auto wnd = app->OpenWindow(c, {}, 0, false);
    for (int i = 0; i < 600 && !wnd->isInit(); ++i) fp->Frame(16);
  }

  World() {
    SDK::DEBUG::SLoger::SetSinkForTests([](auto&&...) {});
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || !(window = SDL_CreateWindow("bench", 0, 0, W, H, SDL_WINDOW_HIDDEN)) ||
        !(sdl = SDL_CreateRenderer(window, -1, 0))) {
      error = std::string("no renderer: ") + SDL_GetError();
      return;
    }
    renderer = std::make_unique<platform::sdl::Renderer>(sdl);
    platform::AudioDevice::SetCurrent(&audio);
    fp = std::make_unique<platform::FakePlatform>(W, H);
    const char* src = std::getenv("TOLVARAN_BUILD_DIR");
    auto exe = std::filesystem::read_symlink("/proc/self/exe");
    SDK::LOADER::SPackagedFiles::SetAppFolder(src ? std::string(src) + "/data"
                                                  : (exe.parent_path().parent_path() / "data").string());
    app = platform::Create<SDK::CORE::SApplicationBase>(800, 600, 800, 600, true, true);
    fp->stage().addChild(app);
    for (int i = 0; i < 20 && !SApplication::sInstance->layerWindow(); ++i) fp->Frame(16);
    fp->Frames(20);
    SApplication::RENDER = "gpu";
    bool started = false;
    SDK::LOADER::SResource::instance()->SetResourceXML("config/resource.xml", [&] { started = true; });
    if (!started) {
      error = "no resource descriptor in " + SDK::LOADER::SPackagedFiles::AppFolder();
      return;
    }
    Open(WINDOW::CWndAssets1::StaticClass());
    Open(WINDOW::CWndAssets2::StaticClass());
    DATA::CLevel::initializeLevels();
    // The busiest level: the most trains on the track at one step of its hard record.
    std::size_t most = 0;
    for (int i = 0; i < DATA::CLevel::getNumLevels(); ++i) {
      auto info = DATA::CLevel::getLevel(i);
      GAME::CSelfPlay::Play(info, 2, &info->iRec, GAME::CSelfPlay::MAX_STEPS, [&](const GAME::CBoard& b, int step) {
        if (b.simulation().GetListTrain().size() > most) {
          most = b.simulation().GetListTrain().size();
          level = i;
          busyStep = step;
        }
      });
    }
    if (level < 0) error = "no level";
  }
};

// Plays the hard record as taps between the board's steps, through the screen's touch path.
void Tap(RecordTaps& taps, platform::FakePlatform& fp, const GAME::CBoard& board) {
  if (auto p = taps.Next(board))
    fp.Tap((SApplication::X + p->x) * SApplication::SCALE, (SApplication::Y + p->y) * SApplication::SCALE);
}

void BM_GameFrame(benchmark::State& state) {
  World& w = World::Get();
  if (!w.error.empty()) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  // A new game screen, played on to a little before the busiest step.
  w.app->CloseAllWindows();
  w.fp->Frames(2);
  SDK::MATH::SMath::SeedRandomForTests(7);
  CGlobal::iCurLevel = w.level;
  CGlobal::iDifficult = 2;
  auto wnd = w.app->OpenWindow(WINDOW::CWndGame::StaticClass(), {}, 0, false);
  for (int i = 0; i < 600 && !wnd->isInit(); ++i) w.fp->Frame(16);
  auto* game = WINDOW::CWndGame::sInstance;
  for (int i = 0; i < 60 && game && game->state() == WINDOW::CWndGame::STATE_NONE; ++i) w.fp->Frame(16);
  if (!game || !game->board()) {
    state.SkipWithError("the game screen did not open");
    return;
  }
  RecordTaps taps(game->board()->level().iRec);
  while (game->board()->record().step() < w.busyStep - kFrames / 2 && game->state() == WINDOW::CWndGame::STATE_NORMAL) {
    Tap(taps, *w.fp, *game->board());
    w.fp->Frame(16);
  }
  // The level banner over the board, as at the start of a level, held for the whole stretch.
  auto banner = platform::Create<OBJECT::CMessage>("Level #" + std::to_string(w.level + 1), 90, 0xFFD361, 100000, true,
                                                   nullptr, platform::SValue(), [] { return false; });
  banner->_x(400);
  banner->_y(300);
  game->addChild(banner);
  w.renderer->render(*w.fp->gpuStage());
  FinishRendering(w.sdl);

  std::vector<double> frame, draw;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    Tap(taps, *w.fp, *game->board());
    w.fp->Frame(16);
    const auto t1 = Clock::now();
    SDL_SetRenderDrawColor(w.sdl, 0, 0, 0, 255);
    SDL_RenderClear(w.sdl);
    w.renderer->render(*w.fp->gpuStage());
    FinishRendering(w.sdl);
    const auto t2 = Clock::now();
    SDL_RenderPresent(w.sdl);
    frame.push_back(std::chrono::duration<double>(t2 - t0).count());
    draw.push_back(std::chrono::duration<double>(t2 - t1).count());
  }
  const double f = Median(frame) * 1e6, d = Median(draw) * 1e6;
  state.counters["frame_us"] = f;
  state.counters["draw_us"] = d;
  state.counters["ratio"] = d > 0 ? f / d : 0;
  state.counters["trains"] = double(game->board()->simulation().GetListTrain().size());
  state.SetLabel("level " + std::to_string(w.level + 1));
  banner->Free();
}

BENCHMARK(BM_GameFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TerminalColours<PairedReporter> rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  // The median over repetitions of each repetition's ratio, or the single run's.
  if (double r = rep.Get("BM_GameFrame", "ratio"); r > 0) std::printf("\nratio frame %.2f\n", r);
  benchmark::Shutdown();
  return 0;
}
