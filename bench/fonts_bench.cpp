// Generating the four packaged fonts (glyphs, glow and shadow, sheets, descriptions and the
// union onto atlas pages) against rasterising the same glyphs with FreeType alone, per SCALE.
// A pass of each side in turn, timed on the thread's CPU clock; a run's ratio is that of the
// two sides' median passes, and with repetitions the figure is the median of the runs' ratios.
// Ends with "ratio fonts <scale> <generation / bare rasterising>" for SCALE 1, 2 and 3.5.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <cstdio>
#include <map>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SDK/CORE/SApplication.h"
#include "SDK/TEXT/SFontManager.h"
#include "platform/FakePlatform.h"
#include "platform/Xml.h"
#include "platform/gpu/BitmapFont.h"
#include "platform/text/GlyphFace.h"
#include "SDK/TEXT/DynamicAtlas.h"

namespace {

const std::string kChars =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$%^*()-_+=.,/:;?";

// The font items of the packaged descriptor, from the test fixtures.
platform::XmlDoc PackagedFontItems() {
  const char* src = std::getenv("TOLVARAN_SOURCE_DIR");
  std::ifstream in(std::string(src ? src : ".") + "/tests/fixtures/fonts/packaged_fonts.xml");
  return platform::ParseXml(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

double ScaleOf(const benchmark::State& s) { return double(s.range(0)) / 10; }

// Share of the atlas pages that the four sheets fill, per SCALE, from the last generation.
struct Occupancy {
  int pages = 0;
  double used = 0, total = 0;
};
std::map<int, Occupancy> gOccupancy;

void MeasureOccupancy(int key) {
  auto& fm = SDK::TEXT::SFontManager::instance();
  Occupancy o;
  std::map<const platform::gpu::Texture*, double> pages;
  const double scale = key / 10.0;
  std::vector<std::string> names{fm.GetFontName("InternationalPlayboy", int(50 * scale + 0.5), false)};
  for (int s : {50, 70, 90}) names.push_back(fm.GetFontName("InternationalPlayboyShadow", int(s * scale + 0.5), false));
  for (const auto& n : names)
    if (auto bf = platform::gpu::BitmapFont::Find(n)) {
      const auto* page = bf->texture()->root();
      pages[page] = page->width() * page->height();
      o.used += bf->texture()->width() * bf->texture()->height();
    }
  o.pages = int(pages.size());
  for (auto& [p, area] : pages) o.total += area;
  gOccupancy[key] = o;
}

// One generation of the four fonts at a SCALE, with their union onto atlas pages.
void Generate(const platform::XmlDoc& items, double scale) {
  SDK::TEXT::SFontManager::ResetForTests();
  SDK::CORE::SApplication::SCALE = scale;
  auto& fm = SDK::TEXT::SFontManager::instance();
  for (auto f : items->child("fonts").children("font"))
    fm.GenerateFontFromString(kChars, "InternationalPlayboy", f.attribute("size").as_int(), false, false,
                              f.attribute("charMarginX").as_int(), f.attribute("name").value(), 0, 0, 0, f);
  fm.UnionBitmapFonts();
}

// The same glyphs rasterised with FreeType alone.
void Bare(double scale) {
  size_t pixels = 0;
  for (int size : {50, 50, 70, 90}) {
    auto face = platform::text::GlyphFace::Open("InternationalPlayboy", int(size * scale + 0.5));
    for (char c : kChars + " ") pixels += face->Render(uint32_t(c)).coverage.size();
  }
  benchmark::DoNotOptimize(pixels);
}

// Both sides in one run, a pass of each in turn.
void BM_Fonts(benchmark::State& state) {
  const double scale = ScaleOf(state);
  auto items = PackagedFontItems();
  if (!items || !items->child("fonts")) {
    state.SkipWithError("no tests/fixtures/fonts/packaged_fonts.xml: run from the source folder or set TOLVARAN_SOURCE_DIR");
    return;
  }
  platform::FakePlatform device;
  device.maxTextureSide = 8192;
  PairedSides(state, "generate", [&] { Generate(items, scale); }, "bare", [&] { Bare(scale); });
  MeasureOccupancy(int(state.range(0)));
  SDK::TEXT::SFontManager::ResetForTests();
}

BENCHMARK(BM_Fonts)->Arg(10)->Arg(20)->Arg(35)->Unit(benchmark::kMillisecond);

class RatioReporter : public PairedReporter {
 public:
  void Finalize() override {
    PairedReporter::Finalize();
    std::printf("\n%-6s %14s %14s\n", "SCALE", "generate ms", "FreeType ms");
    for (int k : {10, 20, 35}) {
      const std::string run = "BM_Fonts/" + std::to_string(k);
      if (Get(run, "ratio") > 0) std::printf("%-6g %14.2f %14.2f\n", k / 10.0, Get(run, "generate_ms"), Get(run, "bare_ms"));
    }
    for (auto& [k, o] : gOccupancy)
      if (o.total > 0)
        std::printf("occupancy SCALE %g: %d page(s), %.1f%% of page area holds sheets\n", k / 10.0, o.pages,
                    100 * o.used / o.total);
    for (int k : {10, 20, 35})
      if (double r = Get("BM_Fonts/" + std::to_string(k), "ratio"); r > 0) std::printf("ratio fonts %g %.2f\n", k / 10.0, r);
  }
};

}  // namespace

int main(int argc, char** argv) { return RunWithReporter<RatioReporter>(argc, argv); }
