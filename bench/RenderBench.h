#pragma once
// What the benchmarks that draw through SDL share.
#include <SDL.h>

#include <cstdint>

// Waits until the renderer has drawn everything queued, by reading one pixel back: a software
// rasteriser otherwise goes on with one side's frame on every core while the other side draws,
// and the two sides' drawing then meets contention that varies from frame to frame.
inline void FinishRendering(SDL_Renderer* r) {
  uint32_t pixel;
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}
