#pragma once
// A hidden window of the screen's size whose SDL renderer draws the gpu stage and reads the
// frame back. With TOLVARAN_SCREENS_DIR set, each shot is saved there as
// <screen>-<W>x<H>.png (docs/screens/ holds the committed ones).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FrameGrab.h"

namespace screens_test {

class ScreenCamera {
 public:
  // Opens the window; the reason when there is no video, else empty.
  std::string Open(int aWidth, int aHeight) {
    width = aWidth;
    height = aHeight;
    return grab.Open(aWidth, aHeight);
  }

  // Draws the stage over black; saves the frame when asked to.
  platform::SRef<platform::Bitmap> Shot(platform::gpu::DisplayObject& aStage, const std::string& aScreen) {
    auto frame = grab.Grab(&aStage);
    if (const char* dir = std::getenv("TOLVARAN_SCREENS_DIR"); dir && frame)
      platform::sdl::SaveBitmapPng(*frame, std::string(dir) + "/" + aScreen + "-" + std::to_string(width) + "x" +
                                               std::to_string(height) + ".png");
    return frame;
  }

 private:
  int width = 0, height = 0;
  testing_support::FrameGrab grab;
};

inline int R(uint32_t c) { return int(c >> 16 & 255); }
inline int G(uint32_t c) { return int(c >> 8 & 255); }
inline int B(uint32_t c) { return int(c & 255); }

}  // namespace screens_test
