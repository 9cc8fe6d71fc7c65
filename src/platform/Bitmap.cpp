/*
 * Holds the pixels of a bitmap in one of two forms: a plain premultiplied store, or
 * zstd-compressed bands of rows. pack turns the first into the second and releases the store;
 * unpack, reached through the pixel accessors, does the reverse. iPixels being null is the sign
 * that the bands are the current form. Drawing methods clip first, then get the store through
 * data(), and end with touch() so that uploaded copies and stages notice the change.
 */
#include "platform/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include <zstd.h>

#include "platform/HugePages.h"

namespace platform {

namespace {
constexpr size_t kMapFrom = size_t(4) << 20;  // bytes from which storage is mapped
}

Bitmap::Bitmap(int w, int h, bool transparent) : iWidth(w), iHeight(h), iTransparent(transparent) { allocate(); }

Bitmap::~Bitmap() { release(); }

void Bitmap::allocate() const {
  // Widening each factor before multiplying keeps the product out of int arithmetic. A 1024x1024
  // bitmap takes exactly 4 MB and is the smallest square one to be mapped.
  const size_t bytes = size_t(iWidth) * size_t(iHeight) * sizeof(uint32_t);
  // Large pixel stores fault in 2 MB at a time rather than in small pages.
  if (bytes >= kMapFrom) iPixels = static_cast<uint32_t*>(MapHugePages(bytes, iMapped));
  // Reached by small bitmaps and when mapping gave nothing; calloc keeps the promise of zeroed
  // pixels that Make relies on.
  if (!iPixels) iPixels = static_cast<uint32_t*>(std::calloc(size_t(iWidth) * size_t(iHeight), sizeof(uint32_t)));
  if (!iPixels) throw std::bad_alloc();
}

void Bitmap::release() const {
  // iMapped decides how the store is given back, so it must always describe the current iPixels.
  if (iMapped) UnmapHugePages(iPixels, iMapped);
  else std::free(iPixels);
  iPixels = nullptr;
  iMapped = 0;
}

bool Bitmap::pack() const {
  const size_t row = size_t(iWidth) * sizeof(uint32_t);
  // An already packed bitmap also returns false here. 512x512 is exactly PACK_FROM bytes and gets
  // packed; 512x511 is not.
  if (!iPixels || row * size_t(iHeight) < PACK_FROM) return false;
  std::vector<std::vector<char>> bands;
  // Sized for the worst case of a full band, so one buffer serves them all.
  std::vector<char> out(ZSTD_compressBound(row * size_t(std::min(BAND_ROWS, iHeight))));
  for (int y = 0; y < iHeight; y += BAND_ROWS) {
    // The fastest level: a band is packed in the frame that first shows it.
    const size_t n = ZSTD_compress(out.data(), out.size(), iPixels + size_t(y) * iWidth,
                                   row * size_t(std::min(BAND_ROWS, iHeight - y)), 1);
    // The bands are still local, so giving up here leaves the bitmap unpacked and intact.
    if (ZSTD_isError(n)) return false;
    bands.emplace_back(out.begin(), out.begin() + std::ptrdiff_t(n));
  }
  // The bands are stored before the pixels are released, so the picture exists in at least one
  // form throughout.
  iBands = std::move(bands);
  release();
  return true;
}

int Bitmap::unpackBand(size_t i, uint32_t* to) const {
  // The last band may be short: a height of 100 gives 64 rows in band 0 and 36 in band 1.
  const int rows = std::min(BAND_ROWS, iHeight - int(i) * BAND_ROWS);
  const size_t bytes = size_t(iWidth) * sizeof(uint32_t) * size_t(rows);
  // The bands are our own output: a failure here is memory gone bad, not bad input.
  if (ZSTD_decompress(to, bytes, iBands[i].data(), iBands[i].size()) != bytes)
    throw std::runtime_error("Bitmap -> packed pixels do not unpack");
  return rows;
}

void Bitmap::unpack() const {
  allocate();
  for (size_t i = 0; i < iBands.size(); ++i) unpackBand(i, iPixels + i * size_t(BAND_ROWS) * size_t(iWidth));
  // Swapping with an empty vector gives the memory back, which clear() would not have to do.
  std::vector<std::vector<char>>().swap(iBands);
}

size_t Bitmap::storedBytes() const {
  if (iPixels) return size_t(iWidth) * size_t(iHeight) * sizeof(uint32_t);
  size_t n = 0;
  for (auto& b : iBands) n += b.size();
  return n;
}

bool Bitmap::forEachBand(const std::function<bool(int, int, const uint32_t*)>& fn) const {
  // An unpacked bitmap goes out as a single band of full height, so fn must not assume at most
  // BAND_ROWS rows.
  if (iPixels) return fn(0, iHeight, iPixels);
  // Reused for each band: the pointer given to fn holds that band only until fn returns.
  std::vector<uint32_t> scratch(size_t(iWidth) * size_t(std::min(BAND_ROWS, iHeight)));
  for (size_t i = 0; i < iBands.size(); ++i) {
    const int rows = unpackBand(i, scratch.data());
    if (!fn(int(i) * BAND_ROWS, rows, scratch.data())) return false;
  }
  return true;
}

SRef<Bitmap> Bitmap::Make(int width, int height, bool transparent, uint32_t argb) {
  if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE) return nullptr;
  auto bmp = std::make_shared<Bitmap>(width, height, transparent);
  if (!transparent) argb |= 0xFF000000u;
  // The pixels start at 0 already: transparent black needs no second pass.
  if (uint32_t v = Premultiply(argb)) std::fill(bmp->data(), bmp->data() + size_t(width) * size_t(height), v);
  return bmp;
}

uint32_t Bitmap::getPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= iWidth || y >= iHeight) return 0;
  // Low alpha loses colour precision in the premultiplied store, so the value read may differ from
  // the one set.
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
  // Fractions are cut off, not rounded: x 1.5 with width 2 fills columns 1 and 2.
  int x0 = int(c.x), y0 = int(c.y), x1 = int(c.right()), y1 = int(c.bottom());
  uint32_t* px = data();
  for (int y = y0; y < y1; ++y) std::fill(&px[size_t(y) * iWidth + x0], &px[size_t(y) * iWidth + x1], v);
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
  // Both far edges bound the size. For example, sx -3, w 10 and dx 0 have become sx 0, w 7 and dx
  // 3 by now, and a target 8 wide cuts w to 5.
  w = std::min({w, src.iWidth - sx, iWidth - dx});
  h = std::min({h, src.iHeight - sy, iHeight - dy});
  if (w <= 0 || h <= 0) return;
  const uint32_t* srcPx = src.data();
  uint32_t* px = data();
  for (int y = 0; y < h; ++y) {
    const uint32_t* from = &srcPx[size_t(sy + y) * src.iWidth + sx];
    uint32_t* to = &px[size_t(dy + y) * iWidth + dx];
    std::copy(from, from + w, to);
    // Only alpha is raised; the premultiplied colour stays, as if drawn over black: 0x80400000
    // becomes 0xFF400000.
    if (!iTransparent)
      for (int i = 0; i < w; ++i) to[i] |= 0xFF000000u;
  }
  touch();
}

}  // namespace platform
