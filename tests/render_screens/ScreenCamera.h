#pragma once
// A hidden window of the screen's size whose SDL renderer draws the gpu stage and reads the
// frame back. With TOLVARAN_SCREENS_DIR set, each shot is saved there as
// <screen>-<W>x<H>.png (docs/screens/ holds the committed ones).
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Bitmap.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Screenshot.h"

namespace screens_test {

class ScreenCamera {
 public:
  ScreenCamera() = default;
  ScreenCamera(const ScreenCamera&) = delete;
  ScreenCamera& operator=(const ScreenCamera&) = delete;
  ~ScreenCamera() {
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Opens the window; the reason when there is no video, else empty.
  std::string Open(int aWidth, int aHeight) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return SDL_GetError();
    video = true;
    width = aWidth;
    height = aHeight;
    window = SDL_CreateWindow("screens", 0, 0, aWidth, aHeight, SDL_WINDOW_HIDDEN);
    if (!window) return SDL_GetError();
    sdl = SDL_CreateRenderer(window, -1, 0);
    if (!sdl) return SDL_GetError();
    return {};
  }

  // Draws the stage over black; saves the frame when asked to.
  platform::SRef<platform::Bitmap> Shot(platform::gpu::DisplayObject& aStage, const std::string& aScreen) {
    platform::sdl::Renderer r(sdl);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    r.render(aStage);
    auto frame = platform::sdl::ReadScreenPixels(sdl);
    if (const char* dir = std::getenv("TOLVARAN_SCREENS_DIR"); dir && frame)
      platform::sdl::SaveBitmapPng(*frame, std::string(dir) + "/" + aScreen + "-" + std::to_string(width) + "x" +
                                               std::to_string(height) + ".png");
    return frame;
  }

 private:
  bool video = false;
  int width = 0, height = 0;
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
};

inline int R(uint32_t c) { return int(c >> 16 & 255); }
inline int G(uint32_t c) { return int(c >> 8 & 255); }
inline int B(uint32_t c) { return int(c & 255); }

}  // namespace screens_test
