#include "platform/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "platform/HugePages.h"

namespace platform {

namespace {
constexpr size_t kMapFrom = size_t(4) << 20;  // bytes from which storage is mapped
}

Bitmap::Bitmap(int w, int h, bool transparent) : iWidth(w), iHeight(h), iTransparent(transparent) {
  const size_t bytes = size_t(w) * size_t(h) * sizeof(uint32_t);
  // Large pixel stores fault in 2 MB at a time rather than in small pages.
  if (bytes >= kMapFrom) iPixels = static_cast<uint32_t*>(MapHugePages(bytes, iMapped));
  if (!iPixels) iPixels = static_cast<uint32_t*>(std::calloc(size_t(w) * size_t(h), sizeof(uint32_t)));
  if (!iPixels) throw std::bad_alloc();
}

Bitmap::~Bitmap() {
  if (iMapped) UnmapHugePages(iPixels, iMapped);
  else std::free(iPixels);
}

SRef<Bitmap> Bitmap::Make(int width, int height, bool transparent, uint32_t argb) {
  if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE) return nullptr;
  auto bmp = std::make_shared<Bitmap>(width, height, transparent);
  if (!transparent) argb |= 0xFF000000u;
  // The pixels start at 0 already: transparent black needs no second pass.
  if (uint32_t v = Premultiply(argb)) std::fill(bmp->iPixels, bmp->iPixels + size_t(width) * size_t(height), v);
  return bmp;
}

uint32_t Bitmap::getPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= iWidth || y >= iHeight) return 0;
  return Unpremultiply(pixelPM(x, y));
}

void Bitmap::setPixel32(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= iWidth || y >= iHeight) return;
  if (!iTransparent) argb |= 0xFF000000u;
  setPixelPM(x, y, Premultiply(argb));
  touch();
}

void Bitmap::fillRect(const Rect& r, uint32_t argb) {
  Rect c = r.intersection(rect());
  if (c.isEmpty()) return;
  if (!iTransparent) argb |= 0xFF000000u;
  uint32_t v = Premultiply(argb);
  int x0 = int(c.x), y0 = int(c.y), x1 = int(c.right()), y1 = int(c.bottom());
  for (int y = y0; y < y1; ++y) std::fill(&iPixels[size_t(y) * iWidth + x0], &iPixels[size_t(y) * iWidth + x1], v);
  touch();
}

void Bitmap::copyPixels(const Bitmap& src, const Rect& srcRect, Point dest) {
  int sx = int(std::floor(srcRect.x)), sy = int(std::floor(srcRect.y));
  int w = int(srcRect.width), h = int(srcRect.height);
  int dx = int(std::floor(dest.x)), dy = int(std::floor(dest.y));
  // Clip against both bitmaps.
  if (sx < 0) { w += sx; dx -= sx; sx = 0; }
  if (sy < 0) { h += sy; dy -= sy; sy = 0; }
  if (dx < 0) { w += dx; sx -= dx; dx = 0; }
  if (dy < 0) { h += dy; sy -= dy; dy = 0; }
  w = std::min({w, src.iWidth - sx, iWidth - dx});
  h = std::min({h, src.iHeight - sy, iHeight - dy});
  if (w <= 0 || h <= 0) return;
  for (int y = 0; y < h; ++y) {
    const uint32_t* from = &src.iPixels[size_t(sy + y) * src.iWidth + sx];
    uint32_t* to = &iPixels[size_t(dy + y) * iWidth + dx];
    std::copy(from, from + w, to);
    if (!iTransparent)
      for (int i = 0; i < w; ++i) to[i] |= 0xFF000000u;
  }
  touch();
}

}  // namespace platform
