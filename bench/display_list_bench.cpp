// Cost of drawing N textured sprites through the display list against drawing the same
// sprites straight with SDL_RenderGeometry, in the same run and on the same renderer.
//
// Both sides draw the same frame: N 16x16 sprites of four textures, grouped by texture (four
// batches); clear, draw, finish, present. Three scenes: still (nothing moves), quarter (every fourth
// sprite moves and turns each frame) and all (every sprite does).
// The display list side updates the Images and calls Renderer::render on the stage; the
// direct side draws with SDL_RenderGeometry from vertices it keeps itself.
//
// Runs on whatever video driver the environment selects; SDL_VIDEODRIVER defaults to
// offscreen here.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "RenderBench.h"
#include "platform/gpu/Image.h"
#include "platform/sdl/Renderer.h"
#include "platform/gpu/Stage.h"

using namespace platform;
using namespace platform::gpu;
using namespace platform::sdl;

namespace {

constexpr int W = 800, H = 600, SPRITE = 16, TEXTURES = 4;

struct Sdl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::string driver;
  std::vector<SRef<Texture>> textures;
  std::vector<SDL_Texture*> direct;  // the same pixels, uploaded for the direct side

  static Sdl& Get() {
    static Sdl s;
    return s;
  }
  Sdl() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    window = SDL_CreateWindow("bench", 0, 0, W, H, SDL_WINDOW_HIDDEN);
    if (!window) return;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return;
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    driver = info.name;
    const uint32_t colours[TEXTURES] = {0xFFE04040, 0xFF40E040, 0xFF4040E0, 0xC0E0E040};
    SDL_BlendMode pm = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                  SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                  SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    for (uint32_t c : colours) {
      auto bmp = Bitmap::Make(SPRITE, SPRITE, true, c);
      bmp->fillRect({4, 4, 8, 8}, 0x80FFFFFF);
      textures.push_back(Texture::FromBitmap(bmp));
      SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, SPRITE, SPRITE);
      SDL_UpdateTexture(t, nullptr, bmp->data(), SPRITE * 4);
      if (SDL_SetTextureBlendMode(t, pm) != 0) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
      direct.push_back(t);
    }
  }
};

// Where sprite i starts, which texture it shows, and whether it moves.
struct Placement {
  double x, y;
  int texture;
  bool moving;
};
enum class Scene { Still, Quarter, All };
const char* SceneName(Scene s) { return s == Scene::Still ? "still" : s == Scene::Quarter ? "quarter" : "all"; }
Placement Place(int i, int n, Scene scene) {
  unsigned h = unsigned(i) * 2654435761u;
  bool moving = scene == Scene::All || (scene == Scene::Quarter && i % 4 == 0);
  return {double(h % (W - SPRITE)), double((h >> 12) % (H - SPRITE)), i * TEXTURES / n, moving};
}
// The motion of a moving sprite at frame f.
inline double MoveX(double x0, long f) { return std::fmod(x0 + f * 3.0, double(W - SPRITE)); }
inline double Turn(long f, int i) { return (f + i) * 0.05; }

bool Ready(benchmark::State& state, Sdl& sdl) {
  if (sdl.renderer) return true;
  state.SkipWithError(("no renderer: " + std::string(SDL_GetError())).c_str());
  return false;
}

using Clock = std::chrono::steady_clock;

// One side's frame: clear, [move the sprites, draw them], finish, present. The part in brackets
// is the CPU drawing work (traversal, vertex math, queueing in SDL) without the rasterising,
// timed in thread CPU time; the whole frame, rasterising included, in wall time.
struct Times {
  double draw, frame;  // seconds
};
template <class Draw>
Times TimedFrame(SDL_Renderer* r, Draw&& draw) {
  auto t0 = Clock::now();
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  double c1 = ThreadCpuSeconds();
  draw();
  double c2 = ThreadCpuSeconds();
  FinishRendering(r);
  SDL_RenderPresent(r);
  return {c2 - c1, std::chrono::duration<double>(Clock::now() - t0).count()};
}

class ListSide {
 public:
  ListSide(Sdl& sdl, int n, Scene scene) : iSdl(sdl), iRenderer(sdl.renderer), iStage(Create<Stage>(W, H)) {
    for (int i = 0; i < n; ++i) {
      Placement p = Place(i, n, scene);
      auto img = Create<Image>(sdl.textures[size_t(p.texture)]);
      img->x(p.x);
      img->y(p.y);
      iStage->addChild(img);
      if (p.moving) {
        iMoving.push_back(img);
        iMovingX0.push_back(p.x);
      }
    }
  }
  Times Frame(long f) {
    return TimedFrame(iSdl.renderer, [&] {
      for (size_t k = 0; k < iMoving.size(); ++k) {
        iMoving[k]->x(MoveX(iMovingX0[k], f));
        iMoving[k]->rotation(Turn(f, int(k)));
      }
      iRenderer.render(*iStage);
    });
  }
  int DrawCalls() const { return iRenderer.lastDrawCalls(); }
  bool Reused() const { return iRenderer.lastFrameReused(); }

 private:
  Sdl& iSdl;
  Renderer iRenderer;
  SRef<Stage> iStage;
  std::vector<SRef<Image>> iMoving;
  std::vector<double> iMovingX0;
};

// Keeps precomputed vertices for the still sprites and, for the moving ones, does the same
// per-frame transform math the display list does (rotation and position to corners).
class DirectSide {
 public:
  DirectSide(Sdl& sdl, int n, Scene scene) : iSdl(sdl), iVerts(size_t(n) * 4), iGroupStart(TEXTURES + 1, n) {
    for (int i = 0; i < n; ++i) {
      Placement p = Place(i, n, scene);
      iSprites.push_back({p.x, p.y, p.moving});
      if (iGroupStart[size_t(p.texture)] == n) iGroupStart[size_t(p.texture)] = i;
      Corners(size_t(i), p.x, p.y, 0);
    }
    for (int q = 0; q < n; ++q)
      for (int k : {0, 1, 2, 2, 1, 3}) iIndices.push_back(q * 4 + k);
  }
  Times Frame(long f) {
    return TimedFrame(iSdl.renderer, [&] {
      int k = 0;
      for (size_t i = 0; i < iSprites.size(); ++i)
        if (iSprites[i].moving) Corners(i, MoveX(iSprites[i].x0, f), iSprites[i].y, Turn(f, k++));
      iCalls = 0;
      for (int t = 0; t < TEXTURES; ++t) {
        int from = iGroupStart[size_t(t)], to = iGroupStart[size_t(t) + 1];
        if (to <= from) continue;
        SDL_RenderGeometry(iSdl.renderer, iSdl.direct[size_t(t)], &iVerts[size_t(from) * 4], (to - from) * 4,
                           iIndices.data(), (to - from) * 6);
        ++iCalls;
      }
    });
  }
  int DrawCalls() const { return iCalls; }

 private:
  struct Sprite {
    double x0, y;
    bool moving;
  };
  void Corners(size_t i, double x, double y, double rot) {
    const SDL_Color white{255, 255, 255, 255};
    double c = std::cos(rot), s = std::sin(rot);
    double ax = c * SPRITE, ay = s * SPRITE, bx = -s * SPRITE, by = c * SPRITE;
    SDL_Vertex* v = &iVerts[i * 4];
    v[0] = {{float(x), float(y)}, white, {0, 0}};
    v[1] = {{float(x + ax), float(y + ay)}, white, {1, 0}};
    v[2] = {{float(x + bx), float(y + by)}, white, {0, 1}};
    v[3] = {{float(x + ax + bx), float(y + ay + by)}, white, {1, 1}};
  }
  Sdl& iSdl;
  std::vector<Sprite> iSprites;
  std::vector<SDL_Vertex> iVerts;
  std::vector<int> iGroupStart;
  std::vector<int> iIndices;
  int iCalls = 0;
};

// Both sides of a case in one run, a frame of each in turn (which goes first alternates), so
// that whatever else the machine does reaches both alike; each side's time is the median of
// its frames, so a frame cut short by the scheduler does not count.
void Case(benchmark::State& state, Scene scene) {
  Sdl& sdl = Sdl::Get();
  if (!Ready(state, sdl)) return;
  int n = int(state.range(0));
  ListSide list(sdl, n, scene);
  DirectSide direct(sdl, n, scene);
  std::vector<double> listDraw, directDraw, listFrame, directFrame;
  long f = 0, reused = 0;
  for (auto _ : state) {
    ++f;
    Times a, b;
    if (f % 2) {
      a = list.Frame(f);
      b = direct.Frame(f);
    } else {
      b = direct.Frame(f);
      a = list.Frame(f);
    }
    reused += list.Reused();
    listDraw.push_back(a.draw);
    listFrame.push_back(a.frame);
    directDraw.push_back(b.draw);
    directFrame.push_back(b.frame);
  }
  const double ld = Median(listDraw) * 1e6, dd = Median(directDraw) * 1e6, lf = Median(listFrame) * 1e6,
               df = Median(directFrame) * 1e6;
  state.counters["list_draw_us"] = ld;
  state.counters["direct_draw_us"] = dd;
  state.counters["list_frame_us"] = lf;
  state.counters["direct_frame_us"] = df;
  // The ratios of one run's medians: both sides of a run share the machine's state, which
  // changes from one repetition to the next.
  state.counters["draw_ratio"] = dd > 0 ? ld / dd : 0;
  state.counters["frame_ratio"] = df > 0 ? lf / df : 0;
  state.counters["list_calls"] = list.DrawCalls();
  // Share of the display list's frames that kept the frame before and rewrote what moved.
  state.counters["list_kept"] = f > 0 ? double(reused) / double(f) : 0;
  state.counters["direct_calls"] = direct.DrawCalls();
  state.SetItemsProcessed(state.iterations() * n * 2);
}

void Register() {
  for (Scene scene : {Scene::Still, Scene::Quarter, Scene::All}) {
    std::string name = std::string("BM_") + SceneName(scene);
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& st) { Case(st, scene); })
        ->Args({500})
        ->Args({2000})
        ->Args({8000})
        ->Unit(benchmark::kMicrosecond);
  }
}

// Console output as usual, then both sides' times and their ratio per case. Each run (one
// repetition) gives the ratio of its two sides' medians; the figure is the median of those over
// the repetitions when the run has them, else the single run's. The times shown are the medians
// over the repetitions.
class RatioReporter : public PairedReporter {
 public:
  void Finalize() override {
    PairedReporter::Finalize();
    std::printf("\nrenderer: %s\n%-8s %6s %10s %10s %7s %10s %10s %7s\n", Sdl::Get().driver.c_str(), "scene", "N",
                "draw list", "direct", "ratio", "frame list", "direct", "ratio");
    for (const char* scene : {"all", "quarter", "still"})
      for (int n : kSizes) {
        const std::string run = Run(scene, n);
        if (Get(run, "draw_ratio") <= 0 || Get(run, "frame_ratio") <= 0) continue;
        std::printf("%-8s %6d %7.1f us %7.1f us %7.3f %7.1f us %7.1f us %7.3f\n", scene, n, Get(run, "list_draw_us"),
                    Get(run, "direct_draw_us"), Get(run, "draw_ratio"), Get(run, "list_frame_us"),
                    Get(run, "direct_frame_us"), Get(run, "frame_ratio"));
      }
    std::printf("\n");
    for (const char* scene : {"still", "quarter", "all"})
      for (int n : kSizes)
        if (double r = Get(Run(scene, n), "draw_ratio"); r > 0) std::printf("ratio cpu %s %d %.2f\n", scene, n, r);
  }

 private:
  static constexpr int kSizes[] = {500, 2000, 8000};
  static std::string Run(const char* scene, int n) { return std::string("BM_") + scene + "/" + std::to_string(n); }
};

}  // namespace

int main(int argc, char** argv) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  Register();
  return RunWithReporter<RatioReporter>(argc, argv);
}
