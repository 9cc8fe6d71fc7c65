/*
 * Draws glow and drop shadow filters into premultiplied bitmaps and works out the room they need.
 * ApplyFilter takes the alpha as the shape, derives an effect plane from it (inverted for inner
 * effects, shifted for shadows), blurs it, scales it by strength and alpha, and has Compose merge
 * it with the content. The bitmap keeps its size, so it must already have the margin that
 * FilteredBounds computes, or the effect is cut off at the edge.
 */
#include "textureAtlas/BitmapFilters.h"

#include <algorithm>
#include <cmath>

namespace textureAtlas {

using platform::Point;
using platform::Rect;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Box {
  int core;     // whole samples on each side of the centre
  double edge;  // weight of the one sample beyond them
  double norm;  // 1 / total weight
};

Box BoxOf(double blur) {
  double w = std::max(1.0, blur);
  double half = (w - 1) / 2;
  int k = int(std::floor(half));
  return {k, half - k, 1.0 / w};
}

// One box pass over `n` samples spaced by `stride`, with zeros outside.
void BoxPass(float* data, int n, int stride, const Box& b, std::vector<double>& prefix, std::vector<float>& src) {
  if (b.core == 0 && b.edge == 0) return;
  // The pass writes back into data, so it reads from a copy; the prefix sums make each window cost
  // the same whatever the blur.
  src.resize(size_t(n));
  prefix.resize(size_t(n) + 1);
  prefix[0] = 0;
  for (int i = 0; i < n; ++i) {
    src[size_t(i)] = data[size_t(i) * size_t(stride)];
    prefix[size_t(i) + 1] = prefix[size_t(i)] + src[size_t(i)];
  }
  auto at = [&](int i) -> double { return i < 0 || i >= n ? 0.0 : src[size_t(i)]; };
  for (int i = 0; i < n; ++i) {
    // The window is clipped to the data but norm stays fixed, so missing samples count as zero and
    // values fade towards the border.
    int lo = std::max(0, i - b.core), hi = std::min(n, i + b.core + 1);
    double s = prefix[size_t(hi)] - prefix[size_t(lo)];
    if (b.edge > 0) s += b.edge * (at(i - b.core - 1) + at(i + b.core + 1));
    data[size_t(i) * size_t(stride)] = float(s * b.norm);
  }
}

Point OffsetOf(const DropShadowFilter& f) {
  // The angle is in degrees; with rows counted downwards, 90 moves the shadow straight down.
  double a = f.angle * kPi / 180;
  return {f.distance * std::cos(a), f.distance * std::sin(a)};
}

Rect Grow(const Rect& r, int gx, int gy) { return {r.x - gx, r.y - gy, r.width + 2 * gx, r.height + 2 * gy}; }

Rect Union(const Rect& a, const Rect& b) {
  double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  double x1 = std::max(a.right(), b.right()), y1 = std::max(a.bottom(), b.bottom());
  return {x0, y0, x1 - x0, y1 - y0};
}

// Alpha of the premultiplied pixels, 0..1.
std::vector<float> AlphaPlane(const platform::Bitmap& bmp) {
  std::vector<float> a(size_t(bmp.width()) * bmp.height());
  const uint32_t* px = bmp.data();
  for (size_t i = 0; i < a.size(); ++i) a[i] = float(px[i] >> 24) / 255.f;
  return a;
}

uint32_t PackPM(double a, double r, double g, double b) {
  auto c = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// Composes the effect plane (alpha 0..1 of `color`) with the content, as the flags say.
void Compose(platform::Bitmap& bmp, const std::vector<float>& effect, const std::vector<float>& shape,
             uint32_t color, bool inner, bool knockout, bool hideObject) {
  double cr = ((color >> 16) & 0xFF) / 255.0, cg = ((color >> 8) & 0xFF) / 255.0, cb = (color & 0xFF) / 255.0;
  uint32_t* px = bmp.data();
  for (size_t i = 0; i < effect.size(); ++i) {
    uint32_t p = px[i];
    double sa = (p >> 24) / 255.0, sr = ((p >> 16) & 0xFF) / 255.0, sg = ((p >> 8) & 0xFF) / 255.0,
           sb = (p & 0xFF) / 255.0;
    double e = effect[i];
    if (inner) {
      // Inside the shape only, above the content.
      e *= shape[i];
      if (knockout) sa = sr = sg = sb = 0;
      double a = e + sa * (1 - e);
      px[i] = PackPM(knockout ? e : a, cr * e + sr * (1 - e), cg * e + sg * (1 - e), cb * e + sb * (1 - e));
      continue;
    }
    // Outside: under the content.
    if (knockout) e *= 1 - shape[i];
    // hideObject drops the content but keeps the whole effect; knockout also cuts the effect out
    // where the shape is.
    if (hideObject || knockout) sa = sr = sg = sb = 0;
    px[i] = PackPM(sa + e * (1 - sa), sr + cr * e * (1 - sa), sg + cg * e * (1 - sa), sb + cb * e * (1 - sa));
  }
  bmp.touch();
}

}  // namespace

int BlurReach(double blur, int quality) {
  // Each pass spreads by the core plus the partly weighted sample: blur 4 at quality 3 reaches (1
  // + 1) * 3 = 6 pixels.
  Box b = BoxOf(blur);
  return (b.core + (b.edge > 0 ? 1 : 0)) * std::max(1, quality);
}

Rect FilterArea(const BitmapFilter& f, const Rect& r) {
  if (const auto* g = std::get_if<GlowFilter>(&f)) {
    if (g->inner) return r;
    return Grow(r, BlurReach(g->blurX, g->quality), BlurReach(g->blurY, g->quality));
  }
  const auto& s = std::get<DropShadowFilter>(f);
  if (s.inner) return r;
  Point o = OffsetOf(s);
  // Rounding down and adding a pixel covers a fractional offset: for 2.8 the area allows shifts of
  // 2 and 3, and ApplyFilter rounds to 3.
  Rect moved{r.x + std::floor(o.x), r.y + std::floor(o.y), r.width + 1, r.height + 1};
  return Union(r, Grow(moved, BlurReach(s.blurX, s.quality), BlurReach(s.blurY, s.quality)));
}

Rect FilteredBounds(const FilterList& filters, const Rect& r) {
  Rect out = r, prev = r;
  for (const auto& f : filters) {
    // Each filter starts from the area of the one before, so margins add up: two glows reaching 2
    // pixels grow it by 4 on each side.
    prev = FilterArea(f, prev);
    out = Union(out, prev);
  }
  return out;
}

void BoxBlur(std::vector<float>& plane, int width, int height, double blurX, double blurY, int quality) {
  Box bx = BoxOf(blurX), by = BoxOf(blurY);
  std::vector<double> prefix;
  std::vector<float> scratch;
  for (int q = 0; q < std::max(1, quality); ++q) {
    for (int y = 0; y < height; ++y) BoxPass(plane.data() + size_t(y) * width, width, 1, bx, prefix, scratch);
    for (int x = 0; x < width; ++x) BoxPass(plane.data() + x, height, width, by, prefix, scratch);
  }
}

void ApplyFilter(const BitmapFilter& f, platform::Bitmap& bmp) {
  const int w = bmp.width(), h = bmp.height();
  std::vector<float> shape = AlphaPlane(bmp);
  std::vector<float> effect;
  if (const auto* g = std::get_if<GlowFilter>(&f)) {
    effect = shape;
    if (g->inner)
      for (float& v : effect) v = 1 - v;
    BoxBlur(effect, w, h, g->blurX, g->blurY, g->quality);
    // Strength is capped before alpha applies: 0.6 at strength 2 and alpha 0.5 gives 1 * 0.5 =
    // 0.5.
    for (float& v : effect) v = float(std::min(1.0, v * g->strength) * g->alpha);
    Compose(bmp, effect, shape, g->color, g->inner, g->knockout, false);
    return;
  }
  const auto& s = std::get<DropShadowFilter>(f);
  Point o = OffsetOf(s);
  int dx = int(std::lround(o.x)), dy = int(std::lround(o.y));
  effect.assign(shape.size(), s.inner ? 1.f : 0.f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Each pixel looks back by the offset; a source outside the bitmap counts as empty, which
      // for an inner shadow means full effect before the blur.
      int sx = x - dx, sy = y - dy;
      float v = sx >= 0 && sy >= 0 && sx < w && sy < h ? shape[size_t(sy) * w + sx] : 0.f;
      effect[size_t(y) * w + x] = s.inner ? 1 - v : v;
    }
  BoxBlur(effect, w, h, s.blurX, s.blurY, s.quality);
  for (float& v : effect) v = float(std::min(1.0, v * s.strength) * s.alpha);
  Compose(bmp, effect, shape, s.color, s.inner, s.knockout, s.hideObject);
}

}  // namespace textureAtlas
