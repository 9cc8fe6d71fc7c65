#pragma once
// A running shell with helpers for pointer input in design units (stage pixels at SCALE 1).
#include "SDK/ANIMATORS/STween.h"
#include "SDK/CORE/SApplication.h"
#include "ShellFixture.h"
#include "platform/classic/Node.h"

namespace controls_test {

class ControlsTest : public testing_support::ShellTest {
 protected:
  void SetUp() override {
    SDK::ANIMATORS::STween::ResetForTests();
    StartShell();
  }
  void TearDown() override { SDK::ANIMATORS::STween::ResetForTests(); }

  // A sprite holding a blocker picture of w x h design units, so that it answers touches.
  platform::SRef<SDK::CORE::SSprite> Block(double w, double h, double alpha = 1) {
    auto s = platform::Create<SDK::CORE::SSprite>();
    auto b = app->MakeBlocker();
    b->_width(w);
    b->_height(h);
    b->_alpha(alpha);
    s->addChild(b);
    return s;
  }
  void Press(double x, double y) {
    fp->TouchBegin(x, y);
    fp->ProcessTouches();
  }
  // Moves the pointer; what follows it runs on the next frame.
  void Move(double x, double y) { fp->TouchMove(x, y); }
  // The platform raises the stage's mouse-up from the touch end, just before the touch.
  void Release(double x, double y) {
    fp->TouchEnd(x, y);
    fp->ProcessTouches();
  }
};

}  // namespace controls_test
