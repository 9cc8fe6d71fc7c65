#include "platform/sdl/Screenshot.h"

#include <vector>

// Header-only use with private symbols, so that another user of the header cannot clash.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace platform::sdl {

SRef<Bitmap> ReadScreenPixels(SDL_Renderer* renderer) {
  int w = 0, h = 0;
  if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return nullptr;
  auto bmp = Bitmap::Make(w, h, false, 0xFF000000);
  if (!bmp) return nullptr;
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, bmp->data(), w * 4) != 0) return nullptr;
  // The screen is opaque whatever the back buffer keeps in its alpha channel.
  uint32_t* p = bmp->data();
  for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i) p[i] |= 0xFF000000u;
  bmp->touch();
  return bmp;
}

bool SaveBitmapPng(const Bitmap& bitmap, const std::string& path) {
  int w = bitmap.width(), h = bitmap.height();
  std::vector<unsigned char> rgba(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t v = bitmap.getPixel32(x, y);
      unsigned char* o = &rgba[(size_t(y) * w + x) * 4];
      o[0] = (v >> 16) & 255;
      o[1] = (v >> 8) & 255;
      o[2] = v & 255;
      o[3] = v >> 24;
    }
  // Screenshots are written at start-up and in tests: speed over size.
  stbi_write_png_compression_level = 1;
  return stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

bool SaveScreenshot(SDL_Renderer* renderer, const std::string& path) {
  auto bmp = ReadScreenPixels(renderer);
  return bmp && SaveBitmapPng(*bmp, path);
}

}  // namespace platform::sdl
