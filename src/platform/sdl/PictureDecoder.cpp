// Picture files become bitmaps through SDL_image.
#include <SDL.h>
#include <SDL_image.h>

#include "platform/Bitmap.h"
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

SRef<Bitmap> Bitmap::Load(const std::string& path) { return FromSurface(IMG_Load(path.c_str())); }

SRef<Bitmap> Bitmap::LoadFromMemory(const void* data, size_t size) {
  if (!data || size == 0 || size > size_t(INT32_MAX)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
  return FromSurface(IMG_Load_RW(rw, 1));
}

}  // namespace platform
