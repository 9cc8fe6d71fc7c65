// Banners: fade in over 20 frames, hold, fade out over 20, call back, leave the parent.
#include <gtest/gtest.h>

#include "APPLICATION/OBJECT/CMessage.h"
#include "CGlobal.h"
#include "PackagedFonts.h"
#include "ShellFixture.h"

using APPLICATION::OBJECT::CMessage;

namespace {

// callbackFrame counts the calls made, so 0 means not yet and 2 would mean called twice; it is not
// a frame number.
struct Outcome {
  int callbackFrame = 0;
  platform::SValue param;
};

// The callback keeps a reference to run and the pause test keeps the paused pointer, so both must
// outlive the banner. A null paused means it is never paused. The 7 is handed over only to be
// found again in run.param.
platform::SRef<CMessage> Banner(int hold, Outcome& run, const bool* paused = nullptr, bool withCallback = true) {
  return platform::Create<CMessage>(
      "Level 1", 90, 0xFFD361, hold, true,
      withCallback ? CMessage::CallFunc([&run](const platform::SValue& p) { run.param = p; ++run.callbackFrame; })
                   : CMessage::CallFunc(),
      platform::SValue(7), [paused] { return paused && *paused; });
}

}  // namespace

TEST(Banner, CallsBackAfterFadeInHoldAndFadeOut) {
  // The count is 20 + hold + 20, so 60 gives 100 and 80 gives 120. A hold of 0 still takes one
  // frame, which is why 0 and 1 both end at 41.
  for (auto [hold, frames] : {std::pair{60, 100}, std::pair{80, 120}, std::pair{0, 41}, std::pair{1, 41}}) {
    SCOPED_TRACE(hold);
    Outcome run;
    auto parent = platform::Create<SDK::CORE::SSprite>();
    auto b = Banner(hold, run);
    parent->addChild(b);
    int frame = 0;
    // The cap of 1000 turns a banner that never calls back into a failed count instead of an
    // endless loop.
    while (run.callbackFrame == 0 && frame < 1000) {
      b->OnEnterFrame();
      ++frame;
      if (frame == 20) EXPECT_DOUBLE_EQ(b->_alpha(), 1);
    }
    EXPECT_EQ(frame, frames);
    EXPECT_EQ(run.param, platform::SValue(7));
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_FALSE(b->visible());
  }
}

TEST(Banner, PauseHoldsItWhereItIs) {
  Outcome run;
  bool paused = false;
  auto b = Banner(10, run, &paused);
  // Seven frames stop the banner partway through its fade-in, where a pause that leaked even one
  // step would change the alpha.
  for (int i = 0; i < 7; ++i) b->OnEnterFrame();
  const double a = b->_alpha();
  paused = true;
  for (int i = 0; i < 500; ++i) b->OnEnterFrame();
  EXPECT_DOUBLE_EQ(b->_alpha(), a);
  paused = false;
  int frames = 7;
  while (!run.callbackFrame && frames < 1000) b->OnEnterFrame(), ++frames;
  // 20 + 10 + 20 = 50, counting the 7 frames before the pause and none of the 500 during it.
  EXPECT_EQ(frames, 50);
}

TEST(Banner, NegativeHoldStaysShownAndWithoutCallbackItStillLeaves) {
  Outcome run;
  auto parent = platform::Create<SDK::CORE::SSprite>();
  auto forever = Banner(-1, run);
  parent->addChild(forever);
  for (int i = 0; i < 300; ++i) forever->OnEnterFrame();
  EXPECT_DOUBLE_EQ(forever->_alpha(), 1);
  EXPECT_EQ(run.callbackFrame, 0);
  EXPECT_EQ(forever->parent(), parent.get());

  auto silent = Banner(5, run, nullptr, false);
  parent->addChild(silent);
  // 20 + 5 + 20 = 45 frames are its whole life. With no callback to count, having no parent is the
  // sign that it finished.
  for (int i = 0; i < 45; ++i) silent->OnEnterFrame();
  EXPECT_EQ(silent->parent(), nullptr);
}

class BannerOnShell : public testing_support::ShellTest {};

TEST_F(BannerOnShell, CountsRenderedFrames) {
  StartShell();
  Outcome run;
  auto b = Banner(60, run);
  app->layerWindow()->addChild(b);
  int frames = 0;
  while (!run.callbackFrame && frames < 400) fp->Frame(16), ++frames;
  // The total is 20 + 60 + 20, with one frame of slack because here the shell's frames step the
  // banner and not the test itself.
  EXPECT_NEAR(frames, 100, 1);
  // Off the frame list: more frames call nothing.
  for (int i = 0; i < 50; ++i) fp->Frame(16);
  EXPECT_EQ(run.callbackFrame, 1);
}

TEST_F(BannerOnShell, DrawsItsTextInTheShadowedFaceCentredOnItsOrigin) {
  StartShell();
  auto fonts = testing_support::GeneratePackagedFonts();
  Outcome run;
  // The text format names another face; the banner keeps only its size and colour.
  auto b = Banner(30, run);
  b->_x(400);
  b->_y(250);
  app->layerWindow()->addChild(b);
  // Asserted, not just expected, because front() on an empty list is undefined.
  ASSERT_EQ(b->texts().size(), 1u);
  const auto& tf = b->texts().front();
  EXPECT_EQ(tf->_text(), "Level 1");
  EXPECT_EQ(tf->_fontName(), CGlobal::FONT_GPU_SHADOW);
  EXPECT_EQ(tf->_textfield()->fontName(), "InternationalPlayboyShadow_90_false");
  EXPECT_EQ(tf->_color(), 0xFFD361u);
  EXPECT_GT(tf->_textWidth(), 100);
  // Centred on the banner's origin, in the banner's own units.
  EXPECT_DOUBLE_EQ(tf->_x(), -400);
  const platform::Rect r = tf->_textfield()->getBounds(b.get());
  EXPECT_NEAR(r.x + r.width / 2, 0, 2);
  EXPECT_NEAR(r.y + r.height / 2, 0, 2);
  // Fades in with its text on the frame clock and leaves the stage with it.
  for (int i = 0; i < 20; ++i) fp->Frame(16);
  EXPECT_DOUBLE_EQ(b->_alpha(), 1);
  while (!run.callbackFrame) fp->Frame(16);
  EXPECT_EQ(b->parent(), nullptr);
  SDK::TEXT::SFontManager::ResetForTests();
}

// Ten frames end inside the fade-in of a banner that would live 45, so the 100 frames that follow
// would reach the callback if anything still stepped it.
TEST_F(BannerOnShell, ReleasedWithItsWindowBeforeClosingItNeverCallsBack) {
  StartShell();
  Outcome run;
  auto window = platform::Create<SDK::CORE::SSprite>();
  app->layerWindow()->addChild(window);
  std::weak_ptr<CMessage> weak;
  {
    // The inner scope drops the test's own strong reference, leaving the window as the holder;
    // otherwise the weak pointer could not expire.
    auto b = Banner(5, run);
    window->addChild(b);
    weak = b;
  }
  for (int i = 0; i < 10; ++i) fp->Frame(16);
  window->removeFromParent();
  window->Free();
  window.reset();
  for (int i = 0; i < 100; ++i) fp->Frame(16);
  EXPECT_EQ(run.callbackFrame, 0);
  EXPECT_TRUE(weak.expired()) << "the frame list holds no reference to it";
}
