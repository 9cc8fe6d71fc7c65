#pragma once
// A running shell drawn by the SDL renderer into a hidden window of the stage's size, read
// back pixel by pixel.
#include "FrameGrab.h"
#include "ShellFixture.h"

namespace testing_support {

class ShellRenderTest : public ShellTest {
 protected:
  // Starts the shell on a w x h stage and opens the window; skips the test without video.
  void OpenShell(int w, int h) {
    StartShell(w, h);
    if (std::string why = grab.Open(w, h); !why.empty()) GTEST_SKIP() << why;
  }
  void TearDown() override { grab.Close(); }
  // The stage drawn over a clear colour.
  platform::SRef<platform::Bitmap> Draw(uint32_t clearRgb = 0) { return grab.Grab(fp->gpuStage(), nullptr, clearRgb); }
  // The colour at a design point.
  uint32_t At(const platform::Bitmap& frame, double dx, double dy) {
    double s = SDK::CORE::SApplication::SCALE;
    return frame.getPixel32(int((SDK::CORE::SApplication::X + dx) * s), int((SDK::CORE::SApplication::Y + dy) * s)) &
           0xFFFFFF;
  }
  FrameGrab grab;
};

}  // namespace testing_support
