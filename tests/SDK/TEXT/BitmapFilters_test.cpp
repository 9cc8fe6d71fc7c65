// The blur and the outer glow and shadow against a plain reference: one line at a time, one
// pixel at a time, with the same arithmetic, so every lane, tail and offset must match exactly.
#include "SDK/TEXT/BitmapFilters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace SDK::TEXT;
using platform::Bitmap;
using platform::Rect;

namespace {

// The running box sum along one line, outside it zero.
std::vector<float> RefBoxLine(const std::vector<float>& line, double blur) {
  // The box is `core` whole pixels on either side of the centre plus a fraction `edge` of the next
  // one. For blur 2.5, half is 0.75, core 0 and edge 0.75, so the weights add up to 1 + 2 * 0.75 =
  // 2.5 and `norm` 0.4 brings them back to 1. A blur below 1 counts as 1 and leaves the line as it
  // was.
  const double width = std::max(1.0, blur), half = (width - 1) / 2;
  const int core = int(std::floor(half));
  const float edge = float(half - core), norm = float(1.0 / width);
  const int n = int(line.size());
  auto at = [&](int i) { return i < 0 || i >= n ? 0.f : line[size_t(i)]; };
  float sum = 0;
  for (int k = -core; k <= core; ++k) sum += at(k);
  std::vector<float> out(line.size());
  for (int x = 0; x < n; ++x) {
    out[size_t(x)] = (sum + edge * (at(x - core - 1) + at(x + core + 1))) * norm;
    // Slides the whole-pixel window on to x + 1, after the output for x has used it. The sum is
    // carried along in float, rounding included; adding it up afresh for each pixel could differ
    // in the last bits and break the exact comparison.
    sum += at(x + core + 1) - at(x - core);
  }
  return out;
}

void RefBlur(std::vector<float>& plane, int w, int h, double blurX, double blurY, int quality) {
  // A pass blurs the rows and then the columns of that result, and `quality` repeats the pair;
  // zero or less still gives one pass. Lines are copied out first because the box needs source
  // values that writing in place would already have changed.
  for (int q = 0; q < std::max(1, quality); ++q) {
    for (int y = 0; y < h; ++y) {
      std::vector<float> line(plane.begin() + y * w, plane.begin() + (y + 1) * w);
      line = RefBoxLine(line, blurX);
      std::copy(line.begin(), line.end(), plane.begin() + y * w);
    }
    for (int x = 0; x < w; ++x) {
      std::vector<float> line(static_cast<size_t>(h));
      for (int y = 0; y < h; ++y) line[size_t(y)] = plane[size_t(y * w + x)];
      line = RefBoxLine(line, blurY);
      for (int y = 0; y < h; ++y) plane[size_t(y * w + x)] = line[size_t(y)];
    }
  }
}

// A fixed pseudo-random alpha with runs of zero, as glyph edges have.
uint32_t Noise(uint32_t& seed) {
  // The product wraps modulo 2^32, which is well defined for unsigned values. The top byte is the
  // result, and values below 90, about a third of them, become 0. The caller's seed moves on, so
  // equal starting seeds give equal pictures.
  seed = seed * 1664525u + 1013904223u;
  uint32_t a = seed >> 24;
  return a < 90 ? 0 : a;
}

struct Filter {
  const char* name;
  platform::classic::BitmapFilter f;
};

std::vector<Filter> OuterFilters() {
  auto glow = [](double bx, double by, double strength, uint32_t color, double alpha, int quality) {
    GlowFilter g;
    g.blurX = bx, g.blurY = by, g.strength = strength, g.color = color, g.alpha = alpha, g.quality = quality;
    return g;
  };
  // Both axes share one blur and alpha is fixed at 0.75; strength keeps the default of
  // DropShadowFilter.
  auto shadow = [](double distance, double angle, double blur, uint32_t color, int quality) {
    DropShadowFilter s;
    s.distance = distance, s.angle = angle, s.blurX = s.blurY = blur, s.color = color, s.alpha = 0.75;
    s.quality = quality;
    return s;
  };
  return {
      {"glow 2 as the packaged fonts", glow(2, 2, 10.5, 0, 1, 1)},
      {"glow 2.5", glow(2.5, 2.5, 8.75, 0, 1, 1)},
      {"wide coloured glow", glow(7, 7, 2, 0x3366CC, 0.5, 1)},
      {"glow along rows only", glow(9, 1, 1, 0, 1, 1)},
      {"glow along columns only", glow(1, 9, 1, 0xFF8000, 1, 1)},
      {"glow of quality 2", glow(4, 3, 2, 0, 1, 2)},
      {"shadow as the packaged fonts", shadow(17.5, 45, 5, 0, 1)},
      {"shadow up and left", shadow(6, 200, 6.3, 0, 1)},
      {"coloured shadow of quality 3", shadow(3, 90, 3, 0x20A040, 3)},
  };
}

TEST(BitmapFilters, BoxBlurMatchesOneLineAtATime) {
  // Sizes from a single pixel upwards, some a multiple of 4 or 8 and some just past one, so that
  // both full groups of lines and leftovers are reached. The vertical blur is 0.7 of the
  // horizontal one, which would reveal swapped axes.
  for (auto [w, h] : {std::pair{1, 1}, {4, 8}, {5, 9}, {13, 17}, {3, 33}, {40, 2}}) {
    for (double blur : {1.5, 2.0, 3.7, 8.0}) {
      for (int quality : {1, 2}) {
        uint32_t seed = uint32_t(w * 131 + h);
        std::vector<float> plane(size_t(w * h));
        for (float& v : plane) v = float(Noise(seed)) / 255.f;
        std::vector<float> want = plane;
        BoxBlur(plane, w, h, blur, blur * 0.7, quality);
        RefBlur(want, w, h, blur, blur * 0.7, quality);
        EXPECT_EQ(plane, want) << w << "x" << h << " blur " << blur << " quality " << quality;
      }
    }
  }
}

TEST(BitmapFilters, OuterGlowAndShadowMatchAPixelByPixelReference) {
  // An empty margin on every side of the content, so that offset and blur have room to spread
  // within the bitmap.
  constexpr int kRoom = 40;
  const std::vector<std::pair<int, int>> shapes = {{1, 1}, {3, 5}, {13, 9}, {6, 17}, {30, 21}};
  for (const Filter& filter : OuterFilters()) {
    for (auto [cw, ch] : shapes) {
      for (bool clipped : {false, true}) {
        SCOPED_TRACE(std::string(filter.name) + ", " + std::to_string(cw) + "x" + std::to_string(ch) +
                     (clipped ? ", in a cell tighter than its reach" : ""));
        auto bmp = Bitmap::Make(cw + 2 * kRoom, ch + 2 * kRoom, true, 0);
        uint32_t seed = uint32_t(cw * 7 + ch);
        // The multiplication copies the alpha byte into all four channels, for example 0x80 to
        // 0x80808080. Colour therefore never exceeds alpha, as premultiplied pixels require.
        for (int y = 0; y < ch; ++y)
          for (int x = 0; x < cw; ++x) bmp->setPixelPM(kRoom + x, kRoom + y, Noise(seed) * 0x01010101u);
        const Rect content{double(kRoom), double(kRoom), double(cw), double(ch)};
        // Leaves 2 pixels on the left, 3 above, 3 on the right (5 - 2) and 1 below (4 - 3), so a
        // wrong side or a swapped axis shows up.
        const Rect cell{kRoom - 2.0, kRoom - 3.0, cw + 5.0, ch + 4.0};

        // The reference: the content's alpha moved by the offset, blurred, laid under the content.
        std::vector<uint32_t> want(bmp->data(), bmp->data() + bmp->width() * bmp->height());
        const Rect limit = clipped ? cell : bmp->rect();
        const Rect reach = FilterArea(filter.f, content);
        // The reach is widened to whole pixels and then cut to the limit; the reference works only
        // inside this rectangle.
        const int x0 = int(std::max(limit.x, std::floor(reach.x))), y0 = int(std::max(limit.y, std::floor(reach.y)));
        const int x1 = int(std::min(limit.right(), std::ceil(reach.right())));
        const int y1 = int(std::min(limit.bottom(), std::ceil(reach.bottom())));
        const int w = x1 - x0, h = y1 - y0;
        int dx = 0, dy = 0;
        uint32_t color;
        double blurX, blurY, strength, alpha;
        int quality;
        if (const auto* g = std::get_if<GlowFilter>(&filter.f)) {
          color = g->color, blurX = g->blurX, blurY = g->blurY, strength = g->strength, alpha = g->alpha;
          quality = g->quality;
        } else {
          const auto& s = std::get<DropShadowFilter>(filter.f);
          color = s.color, blurX = s.blurX, blurY = s.blurY, strength = s.strength, alpha = s.alpha;
          quality = s.quality;
          const double a = s.angle * 3.14159265358979323846 / 180;
          // The offset is rounded to whole pixels and y grows downwards: 17.5 at 45 degrees gives
          // 12.37, so 12 and 12, while 6 at 200 degrees gives -6 and -2.
          dx = int(std::lround(s.distance * std::cos(a))), dy = int(std::lround(s.distance * std::sin(a)));
        }
        std::vector<float> plane(size_t(w * h), 0.f);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            if (int sx = x - dx, sy = y - dy; sx >= 0 && sx < w && sy >= 0 && sy < h)
              plane[size_t(y * w + x)] = float(want[size_t((y0 + sy) * bmp->width() + x0 + sx)] >> 24) * (1.f / 255.f);
        RefBlur(plane, w, h, blurX, blurY, quality);
        const float scale8 = std::clamp(float(alpha), 0.f, 1.f) * 255.f;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            uint32_t& p = want[size_t((y0 + y) * bmp->width() + x0 + x)];
            // Strength is applied and cut to 1 before alpha scales the result, so a strong glow
            // levels off at its alpha.
            const float e = std::max(0.f, std::min(1.f, plane[size_t(y * w + x)] * float(strength)));
            // The effect fills only what the content leaves open: with e8 = 200 over an alpha of
            // 55, k = (200 * 200 + 127) / 255 = 157. Since k is at most 255 minus the pixel's
            // alpha, and colour never exceeds alpha, the addition below cannot carry into the next
            // channel.
            const uint32_t e8 = uint32_t(int(e * scale8 + 0.5f)), k = (e8 * (255 - (p >> 24)) + 127) / 255;
            auto part = [&](int shift) { return (((color >> shift) & 0xFF) * k + 127) / 255 << shift; };
            p += (k << 24) + part(16) + part(8) + part(0);
          }

        // Runs only now because `want` was copied from the untouched bitmap. A null cell
        // corresponds to the whole bitmap as the limit.
        ApplyFilter(filter.f, *bmp, content, clipped ? &cell : nullptr);
        const std::vector<uint32_t> got(bmp->data(), bmp->data() + bmp->width() * bmp->height());
        int wrong = 0, first = -1;
        for (size_t i = 0; i < got.size(); ++i)
          if (got[i] != want[i] && wrong++ == 0) first = int(i);
        // Counting all differences and naming the first as x,y keeps the failure message short
        // compared with printing two whole bitmaps.
        EXPECT_EQ(wrong, 0) << "first at " << first % bmp->width() << "," << first / bmp->width();
      }
    }
  }
}

}  // namespace
