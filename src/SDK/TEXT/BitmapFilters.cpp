#include "SDK/TEXT/BitmapFilters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace SDK::TEXT {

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

// Rows run through the running sums kLanes at a time, stored interleaved (element x of lane l
// at x * kLanes + l), so that one step along x is one vector operation over all lanes. Each
// lane's sums are the same chain of additions, in the same order, as one row alone.
constexpr int kLanes = 8;
// Four lanes to a vector register on every target; two of them give two independent chains.
typedef float Quad __attribute__((vector_size(4 * sizeof(float))));

inline Quad LoadQuad(const float* p) {
  Quad v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void StoreQuad(float* p, Quad v) { std::memcpy(p, &v, sizeof v); }

// Element j of quad i becomes element i of quad j.
inline void Transpose(Quad& a, Quad& b, Quad& c, Quad& d) {
#if defined(__SSE__)
  __m128 r0 = a, r1 = b, r2 = c, r3 = d;
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  a = r0, b = r1, c = r2, d = r3;
#else
  const Quad t0{a[0], b[0], c[0], d[0]}, t1{a[1], b[1], c[1], d[1]}, t2{a[2], b[2], c[2], d[2]},
      t3{a[3], b[3], c[3], d[3]};
  a = t0, b = t1, c = t2, d = t3;
#endif
}

// One horizontal box pass into `out` (w x h). `rowOf(y, scratch)` gives row y as w floats,
// written whole into `scratch` (room for w) when it has to be made, or null for a row of zeros.
template <class RowOf>
void BoxRowsOf(RowOf rowOf, std::vector<float>& out, int w, int h, const Box& b, std::vector<float>& lanes,
               std::vector<float>& scratch) {
  const int r = b.core + 1, stride = w + 2 * r;
  lanes.resize(size_t(stride) * kLanes);
  // A row per lane, then a row of zeros.
  scratch.resize(size_t(w) * (kLanes + 1));
  std::fill_n(scratch.data() + size_t(w) * kLanes, w, 0.f);
  out.resize(size_t(w) * h);
  float* __restrict in = lanes.data();
  const float* zeros = scratch.data() + size_t(w) * kLanes;
  const float e = float(b.edge), n = float(b.norm);
  const Quad ev = Quad{} + e, nv = Quad{} + n;
  const int w4 = w & ~3;
  std::fill_n(in, size_t(r) * kLanes, 0.f);
  std::fill_n(in + size_t(r + w) * kLanes, size_t(r) * kLanes, 0.f);
  for (int y0 = 0; y0 < h; y0 += kLanes) {
    // Missing lanes of the last group run over zero rows and are not written.
    const int count = std::min(kLanes, h - y0);
    const float* row[kLanes];
    for (int l = 0; l < kLanes; ++l) {
      const float* p = l < count ? rowOf(y0 + l, scratch.data() + size_t(w) * l) : nullptr;
      row[l] = p ? p : zeros;
    }
    float* body = in + size_t(r) * kLanes;
    for (int g = 0; g < kLanes; g += 4) {
      int x = 0;
      for (; x < w4; x += 4) {
        Quad q0 = LoadQuad(row[g] + x), q1 = LoadQuad(row[g + 1] + x), q2 = LoadQuad(row[g + 2] + x),
             q3 = LoadQuad(row[g + 3] + x);
        Transpose(q0, q1, q2, q3);
        StoreQuad(body + size_t(x) * kLanes + g, q0);
        StoreQuad(body + size_t(x + 1) * kLanes + g, q1);
        StoreQuad(body + size_t(x + 2) * kLanes + g, q2);
        StoreQuad(body + size_t(x + 3) * kLanes + g, q3);
      }
      for (; x < w; ++x)
        for (int l = g; l < g + 4; ++l) body[size_t(x) * kLanes + l] = row[l][x];
    }
    Quad sumLo{}, sumHi{};
    for (int k = -b.core; k <= b.core; ++k) {
      sumLo += LoadQuad(body + ptrdiff_t(k) * kLanes);
      sumHi += LoadQuad(body + ptrdiff_t(k) * kLanes + 4);
    }
    // The value at x for the eight lanes, then the sums moved on by one.
    auto step = [&](int x, Quad& lo, Quad& hi) {
      const float* before = body + ptrdiff_t(x - b.core - 1) * kLanes;
      const float* after = body + ptrdiff_t(x + b.core + 1) * kLanes;
      const float* first = body + ptrdiff_t(x - b.core) * kLanes;
      const Quad al = LoadQuad(after), ah = LoadQuad(after + 4);
      lo = (sumLo + ev * (LoadQuad(before) + al)) * nv;
      hi = (sumHi + ev * (LoadQuad(before + 4) + ah)) * nv;
      sumLo += al - LoadQuad(first);
      sumHi += ah - LoadQuad(first + 4);
    };
    float* dst[kLanes];
    for (int l = 0; l < kLanes; ++l) dst[l] = out.data() + size_t(y0 + std::min(l, count - 1)) * w;
    int x = 0;
    for (; x < w4; x += 4) {
      Quad lo[4], hi[4];
      for (int i = 0; i < 4; ++i) step(x + i, lo[i], hi[i]);
      Transpose(lo[0], lo[1], lo[2], lo[3]);
      Transpose(hi[0], hi[1], hi[2], hi[3]);
      // Lanes past the count store into the last real row first, which then gets its own.
      for (int l = kLanes - 1; l >= 0; --l) StoreQuad(dst[l] + x, l < 4 ? lo[l] : hi[l - 4]);
    }
    for (; x < w; ++x) {
      Quad lo, hi;
      step(x, lo, hi);
      for (int l = 0; l < count; ++l) dst[l][x] = l < 4 ? lo[l] : hi[l - 4];
    }
  }
}

void BoxRows(const std::vector<float>& in, std::vector<float>& out, int w, int h, const Box& b,
             std::vector<float>& lanes, std::vector<float>& scratch) {
  BoxRowsOf([&](int y, float*) { return in.data() + size_t(y) * w; }, out, w, h, b, lanes, scratch);
}

// One vertical box pass of `src` into `plane`, row by row so that memory is read in order.
void BoxColumns(const std::vector<float>& src, std::vector<float>& plane, int w, int h, const Box& b,
                std::vector<float>& acc) {
  acc.assign(size_t(w), 0.f);
  thread_local std::vector<float> zeros;
  if (zeros.size() < size_t(w)) zeros.assign(size_t(w), 0.f);
  auto row = [&](int y) -> const float* { return y < 0 || y >= h ? zeros.data() : src.data() + size_t(y) * w; };
  for (int k = -b.core; k <= b.core; ++k) {
    const float* r = row(k);
    for (int x = 0; x < w; ++x) acc[size_t(x)] += r[x];
  }
  const float e = float(b.edge), n = float(b.norm);
  float* a = acc.data();
  for (int y = 0; y < h; ++y) {
    float* out = plane.data() + size_t(y) * w;
    const float* above = row(y - b.core - 1);
    const float* below = row(y + b.core + 1);
    const float* top = row(y - b.core);
    for (int x = 0; x < w; ++x) {
      out[x] = (a[x] + e * (above[x] + below[x])) * n;
      a[x] += below[x] - top[x];
    }
  }
}

Point OffsetOf(const DropShadowFilter& f) {
  double a = f.angle * kPi / 180;
  return {f.distance * std::cos(a), f.distance * std::sin(a)};
}

Rect Grow(const Rect& r, int gx, int gy) { return {r.x - gx, r.y - gy, r.width + 2 * gx, r.height + 2 * gy}; }

// (v + 127) / 255 for v in 0..255 * 255, without a division.
inline uint32_t Div255(uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

// Values are within 0..1 by construction of the compositing below.
inline uint32_t Channel(float v) { return uint32_t(v * 255.f + 0.5f); }

// Composes the effect plane (alpha 0..1 of `color`, covering region `r`) with the content,
// as the flags say.
void Compose(platform::Bitmap& bmp, const platform::Rect& r, const std::vector<float>& effect,
             const std::vector<float>& shape, uint32_t color, float strength, float alpha, bool inner, bool knockout,
             bool hideObject) {
  const float cr = ((color >> 16) & 0xFF) / 255.f, cg = ((color >> 8) & 0xFF) / 255.f, cb = (color & 0xFF) / 255.f;
  const int rx = int(r.x), ry = int(r.y), rw = int(r.width), rh = int(r.height);
  const bool clearContent = knockout || (hideObject && !inner);
  if (!inner && !clearContent) {
    // The common case, under the content, in whole numbers.
    const uint32_t c8[3] = {(color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF};
    const float scale8 = std::clamp(alpha, 0.f, 1.f) * 255.f;
    // Branch-free, so that the loops vectorise: an effect of 0 adds k = 0 and leaves the pixel.
    for (int y = 0; y < rh; ++y) {
      uint32_t* px = bmp.data() + size_t(ry + y) * bmp.width() + rx;
      const float* ef = effect.data() + size_t(y) * rw;
      if (color == 0) {
        for (int x = 0; x < rw; ++x) {
          float e = std::max(0.f, std::min(1.f, ef[x] * strength));
          // Signed conversions and a float product (exact below 2^24) keep the loop in plain
          // vector instructions.
          const int e8 = int(e * scale8 + 0.5f);
          const uint32_t p = px[x];
          const int sa = int(p >> 24);
          const uint32_t k = Div255(uint32_t(int(float(e8) * float(255 - sa))));
          px[x] = p + (k << 24);
        }
        continue;
      }
      for (int x = 0; x < rw; ++x) {
        float e = std::max(0.f, std::min(1.f, ef[x] * strength));
        uint32_t e8 = uint32_t(e * scale8 + 0.5f), p = px[x], sa = p >> 24;
        uint32_t k = Div255(e8 * (255 - sa));
        px[x] = p + (k << 24) + (Div255(c8[0] * k) << 16) + (Div255(c8[1] * k) << 8) + Div255(c8[2] * k);
      }
    }
    return;
  }
  for (int y = 0; y < rh; ++y) {
    uint32_t* px = bmp.data() + size_t(ry + y) * bmp.width() + rx;
    const float* ef = effect.data() + size_t(y) * rw;
    const float* sh = shape.data() + size_t(y) * rw;
    for (int x = 0; x < rw; ++x) {
      float e = std::min(1.f, ef[x] * strength) * alpha;
      uint32_t p = px[x];
      if (e <= 0 && !clearContent) continue;
      constexpr float k255 = 1.f / 255.f;
      float sa = float(p >> 24) * k255, sr = float((p >> 16) & 0xFF) * k255, sg = float((p >> 8) & 0xFF) * k255,
            sb = float(p & 0xFF) * k255;
      if (inner) {
        e *= sh[x];
        if (knockout) sa = sr = sg = sb = 0;
        float a = knockout ? e : e + sa * (1 - e);
        px[x] = Channel(a) << 24 | Channel(cr * e + sr * (1 - e)) << 16 | Channel(cg * e + sg * (1 - e)) << 8 |
                Channel(cb * e + sb * (1 - e));
        continue;
      }
      if (knockout) e *= 1 - sh[x];
      if (e <= 0 && clearContent) {
        px[x] = 0;
        continue;
      }
      if (clearContent) sa = sr = sg = sb = 0;
      float k = e * (1 - sa);
      px[x] = Channel(sa + k) << 24 | Channel(sr + cr * k) << 16 | Channel(sg + cg * k) << 8 | Channel(sb + cb * k);
    }
  }
}

// Whole pixels of `r` inside `limit`.
Rect Intersect(const Rect& r, const Rect& limit) {
  double x0 = std::max(limit.x, std::floor(r.x)), y0 = std::max(limit.y, std::floor(r.y));
  double x1 = std::min(limit.right(), std::ceil(r.right())), y1 = std::min(limit.bottom(), std::ceil(r.bottom()));
  return {x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}

}  // namespace

int BlurReach(double blur, int quality) {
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
  Rect moved{r.x + std::floor(o.x), r.y + std::floor(o.y), r.width + 1, r.height + 1};
  return r.united(Grow(moved, BlurReach(s.blurX, s.quality), BlurReach(s.blurY, s.quality)));
}

Rect FilteredBounds(const FilterList& filters, const Rect& r) {
  Rect out = r, prev = r;
  for (const auto& f : filters) {
    prev = FilterArea(f, prev);
    out = out.united(prev);
  }
  return out;
}

void BoxBlur(std::vector<float>& plane, int width, int height, double blurX, double blurY, int quality) {
  const Box bx = BoxOf(blurX), by = BoxOf(blurY);
  const bool rows = bx.core > 0 || bx.edge > 0, cols = by.core > 0 || by.edge > 0;
  thread_local std::vector<float> lanes, scratch, tmp, acc;
  for (int q = 0; q < std::max(1, quality); ++q) {
    if (rows && cols) {
      BoxRows(plane, tmp, width, height, bx, lanes, scratch);
      BoxColumns(tmp, plane, width, height, by, acc);
    } else if (rows) {
      BoxRows(plane, tmp, width, height, bx, lanes, scratch);
      plane.swap(tmp);
    } else if (cols) {
      tmp = plane;
      BoxColumns(tmp, plane, width, height, by, acc);
    }
  }
}

Rect ApplyFilter(const BitmapFilter& f, platform::Bitmap& bmp, const Rect& content, const Rect* area) {
  const bool inner = std::visit([](const auto& v) { return v.inner; }, f);
  const bool clears = std::visit([](const auto& v) { return v.knockout; }, f) ||
                      (std::holds_alternative<DropShadowFilter>(f) && std::get<DropShadowFilter>(f).hideObject);
  // Outside the content's reach the effect is zero; only flags that remove the content need more.
  const Rect limit = area ? Intersect(*area, bmp.rect()) : bmp.rect();
  Rect r = Intersect(clears ? limit : FilterArea(f, content), limit);
  const int rx = int(r.x), ry = int(r.y), w = int(r.width), h = int(r.height);
  if (w <= 0 || h <= 0) return content;
  uint32_t color;
  double blurX, blurY, strength, alpha;
  int quality;
  bool knockout, hide = false;
  int dx = 0, dy = 0;
  if (const auto* g = std::get_if<GlowFilter>(&f)) {
    color = g->color, blurX = g->blurX, blurY = g->blurY, strength = g->strength, alpha = g->alpha;
    quality = g->quality, knockout = g->knockout;
  } else {
    const auto& s = std::get<DropShadowFilter>(f);
    color = s.color, blurX = s.blurX, blurY = s.blurY, strength = s.strength, alpha = s.alpha;
    quality = s.quality, knockout = s.knockout, hide = s.hideObject;
    Point o = OffsetOf(s);
    dx = int(std::lround(o.x)), dy = int(std::lround(o.y));
  }
  // Scratch planes kept between calls: a sheet applies thousands of small filters.
  thread_local std::vector<float> shape, effect;
  const bool needShape = inner || knockout;
  if (needShape) shape.resize(size_t(w) * h);
  constexpr float k255 = 1.f / 255.f;
  // The effect starts as the content's alpha, moved by the shadow's offset.
  // Row `ty` of the effect before its blur into `row` (w floats); null when it is all zero.
  auto alphaRow = [&](int ty, float* row) -> const float* {
    const int y = ty - dy;
    const int x0 = std::max(0, -dx), x1 = std::min(w, w - dx);
    if (y < 0 || y >= h || x1 <= x0) return nullptr;
    const uint32_t* __restrict px = bmp.data() + size_t(ry + y) * bmp.width() + rx;
    float* __restrict out = row + dx;
    std::fill(row, row + x0 + dx, 0.f);
    for (int x = x0; x < x1; ++x) out[x] = float(int(px[x] >> 24)) * k255;
    std::fill(row + x1 + dx, row + w, 0.f);
    return row;
  };
  const Box bx = BoxOf(blurX), by = BoxOf(blurY);
  if (!needShape && !inner && quality <= 1 && (bx.core > 0 || bx.edge > 0)) {
    // The common outer filter: the first pass reads the content's alpha straight from the bitmap.
    thread_local std::vector<float> lanes, scratch, rows, acc;
    BoxRowsOf(alphaRow, rows, w, h, bx, lanes, scratch);
    if (by.core > 0 || by.edge > 0) {
      effect.resize(size_t(w) * h);
      BoxColumns(rows, effect, w, h, by, acc);
    } else {
      effect.swap(rows);
    }
    Compose(bmp, r, effect, shape, color, float(strength), float(alpha), inner, knockout, hide);
    bmp.touch();
    return content.united(r);
  }
  effect.assign(size_t(w) * h, 0.f);
  for (int y = 0; y < h; ++y) {
    const uint32_t* px = bmp.data() + size_t(ry + y) * bmp.width() + rx;
    if (needShape)
      for (int x = 0; x < w; ++x) shape[size_t(y) * w + x] = float(px[x] >> 24) * k255;
    if (int ty = y + dy; ty >= 0 && ty < h) alphaRow(ty, effect.data() + size_t(ty) * w);
  }
  if (inner)
    for (float& v : effect) v = 1 - v;
  BoxBlur(effect, w, h, blurX, blurY, quality);
  Compose(bmp, r, effect, shape, color, float(strength), float(alpha), inner, knockout, hide);
  bmp.touch();
  return inner ? content : content.united(r);
}

}  // namespace SDK::TEXT
