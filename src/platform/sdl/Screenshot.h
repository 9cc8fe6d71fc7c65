#pragma once
// What the renderer shows, read back: as a bitmap, or written to a PNG file. Read before
// SDL_RenderPresent, while the frame is still in the back buffer.
#include <SDL.h>

#include <string>

#include "platform/Bitmap.h"

namespace platform::sdl {

// The pixels of the current frame as an opaque bitmap of the output size; null when they
// cannot be read.
SRef<Bitmap> ReadScreenPixels(SDL_Renderer* renderer);
// Writes the current frame as a PNG file; false when it cannot be read or written.
bool SaveScreenshot(SDL_Renderer* renderer, const std::string& path);
// Writes a bitmap as a PNG file (straight alpha); false when it cannot be written.
bool SaveBitmapPng(const Bitmap& bitmap, const std::string& path);

}  // namespace platform::sdl
