#pragma once
// Pixels kept on the CPU: 32-bit, premultiplied alpha, 0xAARRGGBB per pixel.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Object.h"

namespace platform {

class Bitmap {
 public:
  // Largest side accepted for any bitmap; larger requests are refused.
  static constexpr int MAX_SIDE = 8192;

  // A bitmap filled with `argb` (straight alpha). Null when a side is not in 1..MAX_SIDE.
  static SRef<Bitmap> Make(int width, int height, bool transparent = true, uint32_t argb = 0xFFFFFFFF);
  // A picture file (PNG or JPEG) decoded by the platform; null when it cannot be read.
  static SRef<Bitmap> Load(const std::string& path);
  static SRef<Bitmap> LoadFromMemory(const void* data, size_t size);

  int width() const { return iWidth; }
  int height() const { return iHeight; }
  bool transparent() const { return iTransparent; }
  Rect rect() const { return {0, 0, double(iWidth), double(iHeight)}; }

  // Premultiplied pixel access.
  uint32_t pixelPM(int x, int y) const { return pixels()[size_t(y) * iWidth + x]; }
  void setPixelPM(int x, int y, uint32_t v) { pixels()[size_t(y) * iWidth + x] = v; }
  // Straight-alpha pixel access; out of range reads 0 and writes nothing.
  uint32_t getPixel32(int x, int y) const;
  void setPixel32(int x, int y, uint32_t argb);

  void fillRect(const Rect& r, uint32_t argb);
  // Copies the pixels of `src` inside `srcRect` to `dest`, replacing them (no blending).
  void copyPixels(const Bitmap& src, const Rect& srcRect, Point dest);

  const uint32_t* data() const { return pixels(); }
  uint32_t* data() { return pixels(); }

  // A large bitmap that is shown but no longer drawn into (a screen's background, an atlas
  // page) keeps its pixels packed: compressed in bands of rows, its pixel store given back.
  // The first access to the pixels unpacks them; an upload reads the bands one at a time
  // without unpacking. Packing changes no pixel and no version. Smaller bitmaps stay as
  // they are: false when nothing was packed.
  static constexpr size_t PACK_FROM = size_t(1) << 20;  // bytes of pixels
  static constexpr int BAND_ROWS = 64;
  bool pack() const;
  bool packed() const { return !iPixels; }
  // Bytes the pixels take now, packed or not.
  size_t storedBytes() const;
  // Hands consecutive bands of whole rows, top to bottom, to `fn(y, rows, pixels)`, where
  // `pixels` holds `rows` rows of width() pixels; stops early when `fn` returns false.
  bool forEachBand(const std::function<bool(int y, int rows, const uint32_t* pixels)>& fn) const;
  // Bumped on every change, so uploaded copies know when they are stale.
  uint64_t version() const { return iVersion; }
  void touch() {
    ++iVersion;
    MarkPixelsChanged();
  }
  // Pixels are shared by every scene, and a bitmap does not know where it is shown: any
  // change of pixels (or a texture let go) makes a frame due on every stage.
  static uint64_t PixelStamp() { return sPixelStamp; }
  static void MarkPixelsChanged() { ++sPixelStamp; }

  // Inline: the per-pixel loops of masks, filters and uploads call them for every pixel.
  static uint32_t Premultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul((argb >> 16) & 255) << 16) | (mul((argb >> 8) & 255) << 8) | mul(argb & 255);
  }
  static uint32_t Unpremultiply(uint32_t pm) {
    const uint32_t a = pm >> 24;
    if (a == 255) return pm;
    if (a == 0) return 0;
    auto div = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (div((pm >> 16) & 255) << 16) | (div((pm >> 8) & 255) << 8) | div(pm & 255);
  }

  Bitmap(int w, int h, bool transparent);
  ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

 private:
  int iWidth, iHeight;
  bool iTransparent;
  uint64_t iVersion = 1;
  inline static uint64_t sPixelStamp = 1;
  // Zeroed storage; large bitmaps are mapped on their own in huge pages where the system
  // offers them, so that a page of an atlas is not faulted in 4 KB at a time. Null while
  // packed: storage is a cache of the pixels, so packing and unpacking are const.
  uint32_t* pixels() const {
    if (!iPixels) [[unlikely]] unpack();
    return iPixels;
  }
  void allocate() const;
  void release() const;
  void unpack() const;
  // Unpacks band `i` into `to`; the number of rows it holds.
  int unpackBand(size_t i, uint32_t* to) const;
  mutable uint32_t* iPixels = nullptr;
  mutable size_t iMapped = 0;  // bytes mapped, 0 for heap storage
  mutable std::vector<std::vector<char>> iBands;  // compressed rows while packed
};

}  // namespace platform
