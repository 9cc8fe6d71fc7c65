/*
 * Gives each test its own window, SDL renderer and Renderer, opened in that order by SetUp and
 * released in reverse by TearDown. A test builds a tree with Solid, AddImage and AddContainer,
 * hands its root to Draw, then compares pixels of the stored frame through At and Near. Missing
 * video, driver or window skips the test instead of failing it.
 */
#pragma once
// A hidden window with a renderer of the named SDL render driver, on whatever video driver
// the environment picks (offscreen under CTest), and helpers to read the frame back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Bitmap.h"
#include "platform/sdl/Screenshot.h"
#include "platform/gpu/Container.h"
#include "platform/gpu/Image.h"
#include "platform/sdl/Renderer.h"

namespace render_test {

using namespace platform;
using namespace platform::gpu;
using namespace platform::sdl;

struct Rgb {
  int r, g, b;
};
// Alpha is dropped: 0xFF00FF00 gives (0,255,0).
inline Rgb RgbOf(uint32_t argb) { return {int(argb >> 16 & 255), int(argb >> 8 & 255), int(argb & 255)}; }
// The tolerance is per channel and absorbs blend rounding, such as 127 where 128 is wanted.
inline ::testing::AssertionResult Near(Rgb got, Rgb want, int tol = 2) {
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                       << "," << want.g << "," << want.b << ")";
}

inline SRef<Texture> Solid(int w, int h, uint32_t argb) { return Texture::FromBitmap(Bitmap::Make(w, h, true, argb)); }

inline SRef<Image> AddImage(Container& parent, const SRef<Texture>& t, double x, double y) {
  auto img = Create<Image>(t);
  img->x(x);
  img->y(y);
  parent.addChild(img);
  return img;
}

inline SRef<Container> AddContainer(Container& parent, double x, double y) {
  auto c = Create<Container>();
  c->x(x);
  c->y(y);
  parent.addChild(c);
  return c;
}

// Parameter: the SDL render driver ("opengl", "software").
class RenderFixture : public ::testing::TestWithParam<std::string> {
 protected:
  static constexpr int SIZE = 160;

  void SetUp() override {
    // Queued drawing, as in the game, so that state changes between batches are exercised.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // GTEST_SKIP returns from SetUp, but TearDown still runs; hence the null checks there and the
    // flag set just after this line.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
    iVideo = true;
    int index = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
      SDL_RendererInfo info;
      if (SDL_GetRenderDriverInfo(i, &info) == 0 && GetParam() == info.name) index = i;
    }
    if (index < 0) GTEST_SKIP() << "render driver " << GetParam() << " not built into SDL";
    window = SDL_CreateWindow("render test", 0, 0, SIZE, SIZE, SDL_WINDOW_HIDDEN);
    if (!window) GTEST_SKIP() << "no window: " << SDL_GetError();
    sdl = SDL_CreateRenderer(window, index, 0);
    if (!sdl) GTEST_SKIP() << "no " << GetParam() << " renderer: " << SDL_GetError();
    renderer = std::make_unique<Renderer>(sdl);
  }

  void TearDown() override {
    // Renderer was built on sdl, so it must go before SDL_DestroyRenderer.
    renderer.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    if (iVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Clears to black, draws `root` and reads the frame back.
  SRef<Bitmap> Draw(DisplayObject& root) {
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    renderer->render(root);
    // Read before presenting, since SDL leaves the back buffer undefined afterwards.
    frame = ReadScreenPixels(sdl);
    SDL_RenderPresent(sdl);
    return frame;
  }
  // Needs a Draw first, as frame is null until then.
  Rgb At(int x, int y) const { return RgbOf(frame->pixelPM(x, y)); }
  bool IsSoftware() const { return GetParam() == "software"; }

  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<Renderer> renderer;
  SRef<Bitmap> frame;

 private:
  bool iVideo = false;
};

// GoogleTest allows letters, digits and underscores in this suffix, which limits the parameter
// values.
inline std::string DriverName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace render_test
