// Picture files become bitmaps through SDL_image. Only the formats the system ships (PNG,
// JPEG) are read, and their size is taken from the header before anything is decoded, so
// that a small file cannot make a huge picture.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/PictureHeader.h"
#include "platform/sdl/Handles.h"

namespace platform {

namespace {

SRef<Bitmap> FromSurface(SDL_Surface* decoded) {
  sdl::SurfacePtr loaded(decoded);
  if (!loaded) return nullptr;
  sdl::SurfacePtr converted(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  loaded.reset();
  SDL_Surface* s = converted.get();
  if (!s) return nullptr;
  auto bmp = Bitmap::Make(s->w, s->h, true, 0);
  if (bmp) {
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
      auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x) bmp->setPixelPM(x, y, Bitmap::Premultiply(row[x]));
    }
    SDL_UnlockSurface(s);
  }
  return bmp;
}

}  // namespace

SRef<Bitmap> Bitmap::Load(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  std::vector<unsigned char> bytes;
  unsigned char buf[65536];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  return LoadFromMemory(bytes.data(), bytes.size());
}

SRef<Bitmap> Bitmap::LoadFromMemory(const void* data, size_t size) {
  if (!data || size == 0 || size > size_t(INT32_MAX)) return nullptr;
  PictureHeader h = ReadPictureHeader(data, size);
  if (h.format == PictureFormat::Unknown || h.width < 1 || h.height < 1 || h.width > MAX_SIDE || h.height > MAX_SIDE)
    return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
  const char* type = h.format == PictureFormat::Png ? "PNG" : "JPG";
  SRef<Bitmap> bmp = FromSurface(IMG_LoadTyped_RW(rw, 1, type));
  // The decoder must agree with the header it was let in by.
  if (bmp && (bmp->width() != h.width || bmp->height() != h.height)) return nullptr;
  return bmp;
}

}  // namespace platform
