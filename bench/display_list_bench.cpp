// Cost of drawing N textured sprites through the display list against drawing the same
// sprites straight with SDL_RenderGeometry, in the same run and on the same renderer.
//
// Both sides draw the same frame: N 16x16 sprites of four textures, grouped by texture (four
// batches); clear, draw, present. Three scenes: still (nothing moves), quarter (every fourth
// sprite moves and turns each frame) and all (every sprite does).
// The direct side keeps precomputed vertices for the still sprites and, for the moving ones,
// does the same per-frame transform math the display list does (rotation and position to
// corners). The display list side updates the Images and calls Renderer::render on the stage.
//
// Runs on whatever video driver the environment selects; SDL_VIDEODRIVER defaults to
// offscreen here.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

// Each frame: clear, [move the sprites, draw them], present. With `drawOnly` only the part in
// brackets is timed: the CPU side (traversal, vertex math, queueing in SDL) without the
// rasterising that clear and present run.
void DisplayList(benchmark::State& state, Scene scene, bool drawOnly) {
  Sdl& sdl = Sdl::Get();
  if (!Ready(state, sdl)) return;
  int n = int(state.range(0));
  Renderer renderer(sdl.renderer);
  auto stage = Create<Stage>(W, H);
  std::vector<SRef<Image>> moving;
  std::vector<double> movingX0;
  for (int i = 0; i < n; ++i) {
    Placement p = Place(i, n, scene);
    auto img = Create<Image>(sdl.textures[size_t(p.texture)]);
    img->x(p.x);
    img->y(p.y);
    stage->addChild(img);
    if (p.moving) {
      moving.push_back(img);
      movingX0.push_back(p.x);
    }
  }
  long f = 0;
  for (auto _ : state) {
    ++f;
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl.renderer);
    auto t0 = Clock::now();
    for (size_t k = 0; k < moving.size(); ++k) {
      moving[k]->x(MoveX(movingX0[k], f));
      moving[k]->rotation(Turn(f, int(k)));
    }
    renderer.render(*stage);
    auto t1 = Clock::now();
    SDL_RenderPresent(sdl.renderer);
    if (drawOnly) state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["draw_calls"] = renderer.lastDrawCalls();
  state.SetItemsProcessed(state.iterations() * n);
}

void Direct(benchmark::State& state, Scene scene, bool drawOnly) {
  Sdl& sdl = Sdl::Get();
  if (!Ready(state, sdl)) return;
  int n = int(state.range(0));
  struct Sprite {
    double x0, y;
    bool moving;
  };
  std::vector<Sprite> sprites;
  std::vector<SDL_Vertex> verts(size_t(n) * 4);
  std::vector<int> groupStart(TEXTURES + 1, n);
  const SDL_Color white{255, 255, 255, 255};
  auto corners = [&](size_t i, double x, double y, double rot) {
    double c = std::cos(rot), s = std::sin(rot);
    double ax = c * SPRITE, ay = s * SPRITE, bx = -s * SPRITE, by = c * SPRITE;
    SDL_Vertex* v = &verts[i * 4];
    v[0] = {{float(x), float(y)}, white, {0, 0}};
    v[1] = {{float(x + ax), float(y + ay)}, white, {1, 0}};
    v[2] = {{float(x + bx), float(y + by)}, white, {0, 1}};
    v[3] = {{float(x + ax + bx), float(y + ay + by)}, white, {1, 1}};
  };
  for (int i = 0; i < n; ++i) {
    Placement p = Place(i, n, scene);
    sprites.push_back({p.x, p.y, p.moving});
    if (groupStart[size_t(p.texture)] == n) groupStart[size_t(p.texture)] = i;
    corners(size_t(i), p.x, p.y, 0);
  }
  std::vector<int> indices;
  for (int q = 0; q < n; ++q)
    for (int k : {0, 1, 2, 2, 1, 3}) indices.push_back(q * 4 + k);

  long f = 0;
  int calls = 0;
  for (auto _ : state) {
    ++f;
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl.renderer);
    auto t0 = Clock::now();
    int k = 0;
    for (size_t i = 0; i < sprites.size(); ++i)
      if (sprites[i].moving) corners(i, MoveX(sprites[i].x0, f), sprites[i].y, Turn(f, k++));
    calls = 0;
    for (int t = 0; t < TEXTURES; ++t) {
      int from = groupStart[size_t(t)], to = groupStart[size_t(t) + 1];
      if (to <= from) continue;
      SDL_RenderGeometry(sdl.renderer, sdl.direct[size_t(t)], &verts[size_t(from) * 4], (to - from) * 4,
                         indices.data(), (to - from) * 6);
      ++calls;
    }
    auto t1 = Clock::now();
    SDL_RenderPresent(sdl.renderer);
    if (drawOnly) state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["draw_calls"] = calls;
  state.SetItemsProcessed(state.iterations() * n);
}

// The two sides of each case are registered next to each other, and main() runs the
// repetitions in random interleaving, so that drift on the machine reaches both alike.
void Register() {
  for (bool drawOnly : {false, true})
    for (Scene scene : {Scene::Still, Scene::Quarter, Scene::All})
      for (int n : {500, 2000, 8000})
        for (bool list : {true, false}) {
          std::string name = std::string(drawOnly ? "BM_Draw_" : "BM_Frame_") + SceneName(scene) + "_" +
                             (list ? "DisplayList" : "Direct");
          auto* b = benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& st) {
            list ? DisplayList(st, scene, drawOnly) : Direct(st, scene, drawOnly);
          });
          b->Arg(n)->Unit(benchmark::kMicrosecond);
          if (drawOnly) b->UseManualTime();
        }
}

// Console output as usual, then the ratio of the two sides per N: of the medians when the
// run has repetitions, else of the single runs.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (!median && r.run_type != Run::RT_Iteration) continue;
      // BM_<timed>_<scene>_<side>
      std::string name = r.run_name.function_name;
      auto us = name.rfind('_');
      if (us == std::string::npos || name.size() < 4) continue;
      Cell& c = iCells[{name.substr(3, us - 3), std::stoi(r.run_name.args)}];
      bool list = name.substr(us + 1) == "DisplayList";
      (median ? (list ? c.listMedian : c.directMedian) : (list ? c.list : c.direct)) = r.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nrenderer: %s\n%-6s %6s %14s %14s %7s\n", Sdl::Get().driver.c_str(), "timed", "N",
                "display list", "direct", "ratio");
    std::vector<std::string> ratios;
    for (auto& [key, c] : iCells) {
      double list = c.listMedian > 0 ? c.listMedian : c.list;
      double direct = c.directMedian > 0 ? c.directMedian : c.direct;
      if (list <= 0 || direct <= 0) continue;
      std::printf("%-14s %6d %11.1f us %11.1f us %7.3f\n", key.first.c_str(), key.second, list, direct,
                  list / direct);
      // Draw_<scene>: the CPU drawing work alone.
      if (key.first.rfind("Draw_", 0) == 0) {
        char line[96];
        std::snprintf(line, sizeof line, "ratio cpu %s %d %.2f", key.first.substr(5).c_str(), key.second,
                      list / direct);
        ratios.push_back(line);
      }
    }
    std::printf("\n");
    for (const char* scene : {"still", "quarter", "all"})
      for (const std::string& line : ratios)
        if (line.rfind(std::string("ratio cpu ") + scene + " ", 0) == 0) std::printf("%s\n", line.c_str());
  }

 private:
  struct Cell {
    double list = 0, direct = 0, listMedian = 0, directMedian = 0;
  };
  std::map<std::pair<std::string, int>, Cell> iCells;
};

}  // namespace

int main(int argc, char** argv) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  // Repetitions run in random order across the cases unless the caller says otherwise.
  std::vector<char*> args(argv, argv + argc);
  bool chosen = false;
  for (char* a : args) chosen = chosen || std::string(a).rfind("--benchmark_enable_random_interleaving", 0) == 0;
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  if (!chosen) args.push_back(interleave);
  argc = int(args.size());
  argv = args.data();
  Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
