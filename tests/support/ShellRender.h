#pragma once
// A running shell drawn by the SDL renderer into a hidden window of the stage's size, read
// back pixel by pixel.
#include <SDL.h>

#include "ShellFixture.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Screenshot.h"

namespace testing_support {

class ShellRenderTest : public ShellTest {
 protected:
  // Starts the shell on a w x h stage and opens the window; skips the test without video.
  void OpenShell(int w, int h) {
    StartShell(w, h);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    video = true;
    window = SDL_CreateWindow("shell", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    if (!window) GTEST_SKIP() << SDL_GetError();
    sdl = SDL_CreateRenderer(window, -1, 0);
    if (!sdl) GTEST_SKIP() << SDL_GetError();
  }
  void TearDown() override {
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // The stage drawn over a clear colour.
  platform::SRef<platform::Bitmap> Draw(uint32_t clearRgb = 0) {
    platform::sdl::Renderer r(sdl);
    SDL_SetRenderDrawColor(sdl, Uint8(clearRgb >> 16), Uint8(clearRgb >> 8), Uint8(clearRgb), 255);
    SDL_RenderClear(sdl);
    r.render(*fp->gpuStage());
    return platform::sdl::ReadScreenPixels(sdl);
  }
  // The colour at a design point.
  uint32_t At(const platform::Bitmap& frame, double dx, double dy) {
    double s = SDK::CORE::SApplication::SCALE;
    return frame.getPixel32(int((SDK::CORE::SApplication::X + dx) * s), int((SDK::CORE::SApplication::Y + dy) * s)) &
           0xFFFFFF;
  }
  bool video = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
};

}  // namespace testing_support
