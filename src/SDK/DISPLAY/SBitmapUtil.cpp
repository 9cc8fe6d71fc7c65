/*
 * Turns drawings and bitmaps into new bitmaps, and a bitmap back into a drawing. A classic object
 * is first measured by BoundsOf, either through IBounds or by recording what it draws, and then
 * drawn into a bitmap sized from that measure. Side and the rounding in ScaleBitmapData absorb
 * floating-point error and cap the result just above the bitmap limit, so that an oversized
 * request is still refused and Filled can log it.
 */
#include "SDK/DISPLAY/SBitmapUtil.h"

#include <cmath>
#include <vector>

#include "SDK/DEBUG/SLoger.h"
#include "platform/classic/CairoCanvas.h"

namespace SDK::DISPLAY {

using platform::Bitmap;
using platform::classic::CairoCanvas;
using platform::SRef;

SRef<Bitmap> SBitmapUtil::applyMask(const Bitmap& aSrc, const Bitmap& aMask, bool aInv) {
  auto out = Bitmap::Make(aSrc.width(), aSrc.height(), true, 0);
  if (!out) return nullptr;
  const int w = aSrc.width(), h = aSrc.height();
  int mw = std::min(w, aMask.width()), mh = std::min(h, aMask.height());
  // Row by row on the premultiplied words. Most pixels are wholly kept or wholly masked out;
  // only the others pay for the straight-alpha round trip.
  auto general = [](uint32_t sp, uint32_t a) {
    // Drops the source's own alpha in favour of the mask's: opaque red 0xFFFF0000 with a = 128
    // becomes 0x80800000.
    const uint32_t rgb = Bitmap::Unpremultiply(sp) & 0xFFFFFF;
    return Bitmap::Premultiply((a << 24) | rgb);
  };
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = aSrc.data() + size_t(y) * size_t(w);
    uint32_t* o = out->data() + size_t(y) * size_t(w);
    const int covered = y < mh ? mw : 0;
    // The mask has its own row length, so its rows are stepped by aMask.width(). Below its last
    // row the pointer is null, and covered is 0 so that it is not read.
    const uint32_t* m = covered ? aMask.data() + size_t(y) * size_t(aMask.width()) : nullptr;
    for (int x = 0; x < covered; ++x) {
      const uint32_t mp = m[x];
      // The mask's straight red channel.
      uint32_t a = ((mp >> 24) == 255 ? mp >> 16 : Bitmap::Unpremultiply(mp) >> 16) & 255;
      if (aInv) a = 255 - a;
      const uint32_t sp = s[x];
      o[x] = a == 0 ? 0 : a == 255 && (sp >> 24) == 255 ? sp : general(sp, a);
    }
    // Beyond the mask everything is kept.
    for (int x = covered; x < w; ++x) o[x] = (s[x] >> 24) == 255 ? s[x] : general(s[x], 255);
  }
  out->touch();
  return out;
}


platform::Rect SBitmapUtil::BoundsOf(platform::classic::Node& img) {
  if (auto* b = dynamic_cast<IBounds*>(&img)) return b->bounds();
  // With no extents given the recording surface is unbounded, so ink at negative or distant
  // coordinates is measured too.
  platform::classic::CairoSurfacePtr rec(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr));
  img.draw(platform::classic::CairoPtr(cairo_create(rec.get())).get());
  double x = 0, y = 0, w = 0, h = 0;
  cairo_recording_surface_ink_extents(rec.get(), &x, &y, &w, &h);
  return {x, y, w, h};
}

namespace {
SRef<Bitmap> Filled(int w, int h, bool transparent, uint32_t color) {
  auto bmp = Bitmap::Make(w, h, transparent, color);
  if (!bmp) DEBUG::SLoger::WARNING("SBitmapUtil -> bitmap size out of range : " + std::to_string(w) + "x" + std::to_string(h));
  return bmp;
}
// A side cut toward zero, a product that misses a whole number by rounding alone counting as
// that number (3 x 34.7 stays 104); a drawing narrower than a pixel still gets one.
int Side(double v) {
  // 0.29 x 100 gives 28.999999999999996, which plain truncation would turn into 28; with the
  // tolerance it is 29.
  v += 1e-9 * std::max(1.0, std::abs(v));
  // The cap keeps the cast to int in range yet leaves an oversized value above the limit.
  return std::max(1, int(std::trunc(std::min(v, double(Bitmap::MAX_SIDE) + 1))));
}
}  // namespace

SRef<Bitmap> SBitmapUtil::SpriteToBitmapData(platform::classic::Node* img, int b, platform::Point* p, bool transparent,
                                             uint32_t fillColor, double aScale, const platform::Point* distPoint,
                                             const platform::Rect* rectImage) {
  platform::Rect bounds = img ? BoundsOf(*img) : platform::Rect{};
  // The object's own scale; its parents' do not reach the bitmap.
  const double sx = img ? img->scaleX() : 1, sy = img ? img->scaleY() : 1;
  double width = std::abs(bounds.width * sx), height = std::abs(bounds.height * sy);
  // Written as !(x > 0) so that NaN is caught as well as zero. On this path p is not written.
  if (!img || !(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height) || !std::isfinite(aScale))
    return Filled(1, 1, transparent, fillColor);
  // Moves only the origin; the measured width and height still set the size.
  if (distPoint) {
    bounds.x = distPoint->x;
    bounds.y = distPoint->y;
  }
  // A given rectangle fixes the bitmap's size outright: neither the border nor aScale is applied
  // to it, though the drawing below still uses both.
  int w = rectImage ? Side(rectImage->width) : Side((width + 2 * b) * aScale);
  int h = rectImage ? Side(rectImage->height) : Side((height + 2 * b) * aScale);
  auto bmp = Filled(w, h, transparent, fillColor);
  if (!bmp) return nullptr;
  {
    CairoCanvas canvas(*bmp);
    cairo_set_antialias(canvas.cr, CAIRO_ANTIALIAS_BEST);
    // A point is scaled first and shifted second, the reverse of the call order. With bounds.x =
    // -5, b = 2, sx = 1 and aScale = 1.5 the shift is 10.5, so the art's left edge lands at -7.5 +
    // 10.5 = 3, which is the border in bitmap pixels.
    cairo_translate(canvas.cr, (b - bounds.x * sx) * aScale, (b - bounds.y * sy) * aScale);
    cairo_scale(canvas.cr, sx * aScale, sy * aScale);
    img->draw(canvas.cr);
  }
  if (!transparent)
    for (int i = 0; i < w * h; ++i) bmp->data()[i] |= 0xFF000000u;
  // Reports where the bitmap's corner lies relative to the object's origin, in scaled pixels: (-5
  // - 2) x 1.5 = -10.5 for the same numbers.
  if (p) {
    p->x = (bounds.x * sx - b) * aScale;
    p->y = (bounds.y * sy - b) * aScale;
  }
  return bmp;
}

SRef<Bitmap> SBitmapUtil::ScaleBitmapData(const Bitmap& src, double aScale, bool aSmoothing, bool aRounded) {
  // The product rounded up; the epsilon keeps 100 x 0.07 at 7 rather than 8.
  auto up = [](double v) { return std::ceil(v - 1e-9 * std::max(1.0, std::abs(v))); };
  double fw = src.width() * aScale, fh = src.height() * aScale;
  if (!(fw > 0) || !(fh > 0) || !std::isfinite(fw) || !std::isfinite(fh) || up(fw) < 1 || up(fh) < 1)
    return Bitmap::Make(1, 1, true, 0);
  int w = int(std::min(up(fw), double(Bitmap::MAX_SIDE) + 1)), h = int(std::min(up(fh), double(Bitmap::MAX_SIDE) + 1));
  auto out = Filled(w, h, true, 0);
  if (!out) return nullptr;
  // For a side of 10 at 0.25 the bitmap side is 3. With aRounded the factor becomes 0.3 and all 3
  // pixels are filled; without it the factor stays 0.25 and the picture ends at 2.5.
  double kx = aRounded ? double(w) / src.width() : aScale;
  double ky = aRounded ? double(h) / src.height() : aScale;
  CairoCanvas canvas(*out);
  const auto s = platform::classic::Source(src);
  // Has to come before the source is set, since cairo ties the pattern to the coordinates in force
  // at that moment.
  cairo_scale(canvas.cr, kx, ky);
  cairo_set_source_surface(canvas.cr, s.get(), 0, 0);
  // Borrowed from the context, so it is not destroyed here.
  cairo_pattern_t* pat = cairo_get_source(canvas.cr);
  cairo_pattern_set_filter(pat, aSmoothing ? CAIRO_FILTER_BEST : CAIRO_FILTER_NEAREST);
  // Padding keeps the edge pixels opaque; the rectangle keeps the picture to its own area.
  cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
  cairo_rectangle(canvas.cr, 0, 0, src.width(), src.height());
  cairo_fill(canvas.cr);
  return out;
}

namespace {
// Draws a grid of unit squares and states its own bounds, so BoundsOf measures it without drawing.
// iRgb must hold iW x iH colours, row by row.
class PixelSquares : public platform::classic::Node, public IBounds {
 public:
  PixelSquares(int w, int h, std::vector<uint32_t> rgb) : iW(w), iH(h), iRgb(std::move(rgb)) {}
  void draw(cairo_t* cr) override {
    for (int y = 0; y < iH; ++y)
      for (int x = 0; x < iW; ++x) {
        uint32_t c = iRgb[size_t(y) * iW + x];
        cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
        cairo_rectangle(cr, x, y, 1, 1);
        cairo_fill(cr);
      }
  }
  platform::Rect bounds() const override { return {0, 0, double(iW), double(iH)}; }

 private:
  int iW, iH;
  std::vector<uint32_t> iRgb;
};
}  // namespace

SRef<platform::classic::Node> SBitmapUtil::BitmapToSprite(const Bitmap& src) {
  std::vector<uint32_t> rgb(size_t(src.width()) * src.height());
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) rgb[size_t(y) * src.width() + x] = src.getPixel32(x, y) & 0xFFFFFF;
  return platform::Create<PixelSquares>(src.width(), src.height(), std::move(rgb));
}

}  // namespace SDK::DISPLAY
