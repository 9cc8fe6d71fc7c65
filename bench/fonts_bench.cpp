// Generating the four packaged fonts (glyphs, glow and shadow, sheets, descriptions and the
// union onto atlas pages) against rasterising the same glyphs with FreeType alone, per SCALE.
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

void BM_Fonts_Generate(benchmark::State& state) {
  const double scale = ScaleOf(state);
  auto items = PackagedFontItems();
  platform::FakePlatform device;
  device.maxTextureSide = 8192;
  for (auto _ : state) {
    SDK::TEXT::SFontManager::ResetForTests();
    SDK::CORE::SApplication::SCALE = scale;
    auto& fm = SDK::TEXT::SFontManager::instance();
    for (auto f : items->child("fonts").children("font"))
      fm.GenerateFontFromString(kChars, "InternationalPlayboy", f.attribute("size").as_int(), false, false,
                                f.attribute("charMarginX").as_int(), f.attribute("name").value(), 0, 0, 0, f);
    fm.UnionBitmapFonts();
  }
  MeasureOccupancy(int(state.range(0)));
  SDK::TEXT::SFontManager::ResetForTests();
}

void BM_Fonts_Bare(benchmark::State& state) {
  const double scale = ScaleOf(state);
  for (auto _ : state) {
    size_t pixels = 0;
    for (int size : {50, 50, 70, 90}) {
      auto face = platform::text::GlyphFace::Open("InternationalPlayboy", int(size * scale + 0.5));
      for (char c : kChars + " ") pixels += face->Render(uint32_t(c)).coverage.size();
    }
    benchmark::DoNotOptimize(pixels);
  }
}

BENCHMARK(BM_Fonts_Generate)->Arg(10)->Arg(20)->Arg(35)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fonts_Bare)->Arg(10)->Arg(20)->Arg(35)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      RunFigure figure = FigureOf(r);
      if (figure == RunFigure::None) continue;
      bool median = figure == RunFigure::Median;
      std::string name = r.run_name.function_name;
      auto& c = iCells[std::stoi(r.run_name.args)];
      double ms = r.GetAdjustedRealTime();  // in the benchmark's unit, milliseconds
      bool gen = name.find("Generate") != std::string::npos;
      if (median || (gen ? c.gen : c.bare) == 0) (gen ? c.gen : c.bare) = ms;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-6s %14s %14s\n", "SCALE", "generate ms", "FreeType ms");
    for (auto& [k, c] : iCells) std::printf("%-6g %14.2f %14.2f\n", k / 10.0, c.gen, c.bare);
    for (auto& [k, o] : gOccupancy)
      if (o.total > 0)
        std::printf("occupancy SCALE %g: %d page(s), %.1f%% of page area holds sheets\n", k / 10.0, o.pages,
                    100 * o.used / o.total);
    for (auto& [k, c] : iCells)
      if (c.gen > 0 && c.bare > 0) std::printf("ratio fonts %g %.2f\n", k / 10.0, c.gen / c.bare);
  }

 private:
  struct Cell {
    double gen = 0, bare = 0;
  };
  std::map<int, Cell> iCells;
};

}  // namespace

int main(int argc, char** argv) { return RunWithReporter<RatioReporter>(argc, argv); }
