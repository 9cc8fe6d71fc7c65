// Art pipeline against bare rasterising. One library of 100 drawings (50 images and their 50
// masks) is read from its zip, every image is rasterised through its bitmap library, masked
// and packed into atlas pages; the other side parses and renders the same 100 drawings with
// librsvg alone. A pass of each side in turn, timed on the thread's CPU clock; a run's ratio is
// that of the two sides' median passes, and with repetitions the figure is the median of the
// runs' ratios. Ends with "ratio art <scale> <pipeline / bare>".
//   --art_library=<path to a library zip>  also times a real library: "ratio art real <scale> ...";
//                                          its images are masked where an "<id>_m" exists.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <librsvg/rsvg.h>
#include <zip.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "SDK/CORE/SApplication.h"
#include "SDK/LOADER/SAssetLibrary.h"
#include "SDK/LOADER/SAtlasBuilder.h"
#include "SDK/LOADER/SResource.h"
#include "BenchMain.h"
#include "platform/FakePlatform.h"
#include "platform/classic/CairoCanvas.h"

using namespace SDK::LOADER;

namespace {

std::string Drawing(int i, bool mask) {
  double w = 120 + (i * 37) % 140, h = 90 + (i * 53) % 110;
  char buf[2048];
  if (mask) {
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns='http://www.w3.org/2000/svg' width='%g' height='%g'>"
                  "<ellipse cx='%g' cy='%g' rx='%g' ry='%g' fill='#ffffff'/></svg>",
                  w, h, w / 2, h / 2, w / 2 - 2, h / 2 - 2);
  } else {
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns='http://www.w3.org/2000/svg' width='%g' height='%g'>"
                  "<defs><linearGradient id='g' x1='0' y1='0' x2='1' y2='1'>"
                  "<stop offset='0' stop-color='#%06x'/><stop offset='1' stop-color='#203040'/></linearGradient></defs>"
                  "<rect x='2' y='2' width='%g' height='%g' rx='12' fill='url(#g)' stroke='#101010' stroke-width='3'/>"
                  "<path d='M10 %g C %g 10, %g %g, %g %g' fill='none' stroke='#ffd361' stroke-width='6'/>"
                  "<circle cx='%g' cy='%g' r='%g' fill='#c03030' opacity='0.8'/></svg>",
                  w, h, (i * 2654435761u) & 0xFFFFFF, w - 4, h - 4, h - 10, w / 3, w / 2, h, w - 10, h / 3, w * 0.7,
                  h * 0.4, std::min(w, h) / 5);
  }
  return buf;
}

struct Fixture {
  Bytes zip;
  std::vector<std::string> svgs;  // every drawing, for the bare side
  std::vector<std::pair<std::string, std::string>> masked;  // image id, mask id ("" for none)
};

Bytes Zip(const std::vector<std::pair<std::string, std::string>>& files) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* buf = zip_source_buffer_create(nullptr, 0, 0, &err);
  zip_t* z = zip_open_from_source(buf, ZIP_TRUNCATE, &err);
  zip_source_keep(buf);
  for (auto& [name, content] : files) {
    void* copy = std::malloc(content.size());
    std::memcpy(copy, content.data(), content.size());
    zip_file_add(z, name.c_str(), zip_source_buffer(z, copy, content.size(), 1), 0);
  }
  zip_close(z);
  zip_source_open(buf);
  zip_source_seek(buf, 0, SEEK_END);
  auto out = std::make_shared<std::vector<uint8_t>>(size_t(zip_source_tell(buf)));
  zip_source_seek(buf, 0, SEEK_SET);
  zip_source_read(buf, out->data(), out->size());
  zip_source_close(buf);
  zip_source_free(buf);
  return out;
}

const Fixture& Generated() {
  static Fixture f = [] {
    Fixture fx;
    std::vector<std::pair<std::string, std::string>> files;
    std::string index = "<library>";
    for (int i = 0; i < 50; ++i) {
      std::string id = "art" + std::to_string(i);
      for (bool mask : {false, true}) {
        std::string mid = mask ? id + "_m" : id, svg = Drawing(i, mask);
        index += "<entry id='" + mid + "' kind='drawing' file='" + mid + ".svg'/>";
        files.push_back({mid + ".svg", svg});
        fx.svgs.push_back(svg);
      }
      fx.masked.push_back({id, id + "_m"});
    }
    files.insert(files.begin(), {"library.xml", index + "</library>"});
    fx.zip = Zip(files);
    return fx;
  }();
  return f;
}

Fixture Real(const std::string& path) {
  Fixture fx;
  std::ifstream in(path, std::ios::binary);
  fx.zip = std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  auto lib = SAssetLibrary::FromZip(fx.zip);
  if (!lib) return fx;
  for (auto& m : lib->members()) {
    if (!m->drawing) continue;
    fx.svgs.emplace_back(m->bytes->begin(), m->bytes->end());
    if (m->id.size() > 2 && m->id.compare(m->id.size() - 2, 2, "_m") == 0) continue;
    fx.masked.push_back({m->id, lib->Find(m->id + "_m") ? m->id + "_m" : ""});
  }
  return fx;
}

void Setup(double scale) {
  static platform::FakePlatform* fp = new platform::FakePlatform();
  (void)fp;
  SResource::ResetForTests();
  SDK::CORE::SApplication::SCALE = scale;
  SResource::Initialize(800, 600, 800, 600, scale);
}

// One pass of the pipeline: the library read from its zip, every image rasterised, masked and
// packed into atlas pages. Returns the number of pages.
size_t Pipeline(const Fixture& fx) {
  auto lib = SAssetLibrary::FromZip(fx.zip);
  auto& res = *SResource::instance();
  res.AddBitmapLibrary(lib, "bench", "bench.zip", true);
  std::vector<QResInfo> names;
  std::vector<platform::SRef<platform::Bitmap>> bitmaps;
  SResource::IS_NEED_CREATE_TEXTURE = false;  // as an atlas build gathers
  for (auto& [id, mask] : fx.masked) {
    auto img = mask.empty() ? res.GetBitmap(id) : res.ApplyMask(id, mask, true);
    if (!img) continue;
    names.emplace_back(img->_id());
    bitmaps.push_back(img->_texture()->bitmapData());
  }
  SResource::IS_NEED_CREATE_TEXTURE = true;
  size_t pages = 0;
  SAtlasBuilder builder(nullptr, "generate/bench/");
  builder.CreateAtlasFiles([&](SAtlasBuilder& b) { pages = b.listImage().size(); }, names, bitmaps);
  res.ClearTemporary();
  res.ClearResource();
  return pages;
}

// One pass of the bare side: the same drawings parsed and rendered with librsvg alone.
void Bare(const Fixture& fx, double scale) {
  for (auto& svg : fx.svgs) {
    RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), nullptr);
    if (!h) continue;
    gdouble w = 0, hh = 0;
    rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hh);
    int pw = int((w + 4) * scale), ph = int((hh + 4) * scale);
    platform::classic::CairoSurfacePtr s(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, pw), std::max(1, ph)));
    platform::classic::CairoPtr cr(cairo_create(s.get()));
    RsvgRectangle vp{2 * scale, 2 * scale, w * scale, hh * scale};
    rsvg_handle_render_document(h, cr.get(), &vp, nullptr);
    g_object_unref(h);
  }
}

// Both sides in one run, a pass of each in turn.
void Compare(benchmark::State& state, const Fixture& fx, double scale) {
  Setup(scale);
  size_t pages = 0;
  PairedSides(state, "pipeline", [&] { benchmark::DoNotOptimize(pages = Pipeline(fx)); }, "bare",
              [&] { Bare(fx, scale); });
  state.counters["pages"] = double(pages);
}

}  // namespace

int main(int argc, char** argv) {
  std::string real;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--art_library=", 14) == 0) real = argv[i] + 14;
    else args.push_back(argv[i]);
  }
  static Fixture realFx;
  if (!real.empty()) realFx = Real(real);
  for (double scale : {1.0, 2.0}) {
    std::string s = scale == 1 ? "1" : "2";
    benchmark::RegisterBenchmark(("art/" + s).c_str(), [scale](benchmark::State& st) { Compare(st, Generated(), scale); })
        ->Unit(benchmark::kMillisecond);
    if (!realFx.svgs.empty())
      benchmark::RegisterBenchmark(("art/real/" + s).c_str(), [scale](benchmark::State& st) { Compare(st, realFx, scale); })
          ->Unit(benchmark::kMillisecond);
  }
  int n = int(args.size());
  benchmark::Initialize(&n, args.data());
  TerminalColours<PairedReporter> rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  std::printf("\n%-10s %12s %12s\n", "case", "pipeline ms", "bare ms");
  for (auto& [name, f] : rep.figures)
    std::printf("%-10s %12.2f %12.2f\n", name.c_str(), rep.Get(name, "pipeline_ms"), rep.Get(name, "bare_ms"));
  for (const char* kind : {"", "real "})
    for (const char* s : {"1", "2"}) {
      std::string run = std::string("art/") + (*kind ? "real/" : "") + s;
      if (double r = rep.Get(run, "ratio"); r > 0) std::printf("ratio art %s%s %.2f\n", kind, s, r);
    }
  return 0;
}
