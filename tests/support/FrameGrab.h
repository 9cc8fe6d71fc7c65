#pragma once
// A hidden window of a given size whose SDL renderer draws a gpu stage, and when given the
// platform its classic layer above, and reads the frame back.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Platform.h"
#include "platform/sdl/ClassicCompositor.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Screenshot.h"

namespace testing_support {

class FrameGrab {
 public:
  FrameGrab() = default;
  FrameGrab(const FrameGrab&) = delete;
  FrameGrab& operator=(const FrameGrab&) = delete;
  ~FrameGrab() { Close(); }

  // Opens the window; the reason when there is no video, else empty.
  std::string Open(int aWidth, int aHeight) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return SDL_GetError();
    video = true;
    window = SDL_CreateWindow("frame", 0, 0, aWidth, aHeight, SDL_WINDOW_HIDDEN);
    if (!window) return SDL_GetError();
    sdl = SDL_CreateRenderer(window, -1, 0);
    if (!sdl) return SDL_GetError();
    return {};
  }
  void Close() {
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sdl = nullptr;
    window = nullptr;
    video = false;
  }

  // The stage (if any) over a clear colour, with the classic layer of `aClassic` above it.
  platform::SRef<platform::Bitmap> Grab(platform::gpu::DisplayObject* aStage, platform::Platform* aClassic = nullptr,
                                        uint32_t aClearRgb = 0) {
    platform::sdl::Renderer r(sdl);
    SDL_SetRenderDrawColor(sdl, Uint8(aClearRgb >> 16), Uint8(aClearRgb >> 8), Uint8(aClearRgb), 255);
    SDL_RenderClear(sdl);
    if (aStage) r.render(*aStage);
    if (aClassic) platform::sdl::ClassicCompositor(r).draw(*aClassic);
    return platform::sdl::ReadScreenPixels(sdl);
  }

 private:
  bool video = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
};

}  // namespace testing_support
