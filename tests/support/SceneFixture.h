#pragma once
// A running shell on a fake stage drawn by an SDL renderer on a hidden window, at a screen
// of 800 x 600 design units times the test's parameter.
#include <SDL.h>
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Screenshot.h"

namespace testing_support {

class SdlScene : public ShellTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    int s = GetParam();
    StartShell(800 * s, 600 * s);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    video = true;
    window = SDL_CreateWindow("scene", 0, 0, 800 * s, 600 * s, SDL_WINDOW_HIDDEN);
    if (!window) GTEST_SKIP() << SDL_GetError();
    sdl = SDL_CreateRenderer(window, -1, 0);
    if (!sdl) GTEST_SKIP() << SDL_GetError();
  }
  void TearDown() override {
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // Clears to black, draws the display list and reads the frame back.
  platform::SRef<platform::Bitmap> Draw() {
    platform::sdl::Renderer r(sdl);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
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
