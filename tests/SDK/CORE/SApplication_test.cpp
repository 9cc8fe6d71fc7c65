/*
 * Starts application shells on stages of various sizes and checks the static values they publish:
 * scale, stage size in design units, offsets, frame rate and device kind. Most tests let the
 * fixture build the shell, then drive the platform by resizing, running frames or reporting
 * errors. The others create a shell by hand, because stage values such as the frame rate must be
 * set before the shell joins the stage. SApplication keeps its state in statics and allows one
 * instance at a time, so a failed construction must leave that state as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "ShellFixture.h"

using namespace SDK::CORE;
using namespace testing_support;
using SDK::DEBUG::SLoger;

namespace {

// One stage size in pixels with the values expected from it. The scale is the smaller of w / 800
// and h / 600, stageW and stageH are the stage divided by that scale, and x and y are half of what
// the design space leaves over. For 1280x720 that is min(1.6, 1.2) = 1.2, then 1280 / 1.2 =
// 1066.667 and (1066.667 - 800) / 2 = 133.333.
struct ScreenCase {
  const char* name;
  int w, h;
  double scale, stageW, stageH, x, y;
  int containerX, containerY, blocker;
};

class ShellScreens : public ShellTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ShellScreens, FitsAndCentresTheDesignSpace) {
  const ScreenCase& c = GetParam();
  StartShell(c.w, c.h);
  EXPECT_NEAR(SApplication::SCALE, c.scale, 1e-3);
  EXPECT_NEAR(SApplication::STAGE_WIDTH, c.stageW, 1e-3);
  EXPECT_NEAR(SApplication::STAGE_HEIGHT, c.stageH, 1e-3);
  EXPECT_NEAR(SApplication::X, c.x, 1e-3);
  EXPECT_NEAR(SApplication::Y, c.y, 1e-3);
  // The container sits on whole pixels, cut and not rounded: at 1280x800 the offset is 80 * 1.3333
  // = 106.667 and the container gets 106.
  EXPECT_EQ(app->x(), c.containerX);
  EXPECT_EQ(app->y(), c.containerY);
  ASSERT_NE(SRootLayer::sInstance, nullptr);
  // The root layer keeps the fraction that the container drops, so the two positions can differ by
  // less than a pixel.
  EXPECT_NEAR(SRootLayer::sInstance->x(), c.x * c.scale, 1e-3);
  auto blocker = app->MakeBlocker();
  ASSERT_TRUE(blocker);
  // The blocker texture is 100 design units wide, cut to whole pixels: 133 at a scale of 1.3333.
  EXPECT_EQ(blocker->_texture()->texture->width(), c.blocker);
  for (double v : {SApplication::SCALE, SApplication::STAGE_WIDTH, SApplication::STAGE_HEIGHT, SApplication::X,
                   SApplication::Y})
    EXPECT_TRUE(std::isfinite(v));
  EXPECT_GT(SApplication::SCALE, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ShellScreens,
    ::testing::Values(ScreenCase{"hd720", 1280, 720, 1.2, 1066.667, 600, 133.333, 0, 160, 0, 120},
                      ScreenCase{"wxga", 1280, 800, 1280.0 / 960, 960, 600, 80, 0, 106, 0, 133},
                      ScreenCase{"xga", 1024, 768, 1.28, 800, 600, 0, 0, 0, 0, 128},
                      ScreenCase{"design", 800, 600, 1, 800, 600, 0, 0, 0, 0, 100},
                      ScreenCase{"fullhd", 1920, 1080, 1.8, 1066.667, 600, 133.333, 0, 240, 0, 180},
                      ScreenCase{"portrait", 600, 1000, 0.75, 800, 1333.333, 0, 366.667, 0, 275, 75},
                      // An empty stage changes nothing: no fitting, no offsets, no NaN sizes.
                      ScreenCase{"empty", 0, 0, 1, 0, 0, 0, 0, 0, 0, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, BuildsLayersInOrderAndStartsTheApplicationOnce) {
  StartShell();
  auto* root = SRootLayer::sInstance;
  ASSERT_EQ(root->numChildren(), 3);
  EXPECT_EQ(root->getChildAt(0), app->layerBackground().get());
  EXPECT_EQ(root->getChildAt(1), app->layerWindow().get());
  EXPECT_EQ(root->getChildAt(2), app->layerBlocker().get());
  EXPECT_EQ(app->getLayerAPI()->parent(), &fp->stage());
  EXPECT_EQ(SApplication::sInstance, app.get());
  EXPECT_EQ(SApplication::DEVICE, "desktop");
  // Further frames must not run the application's start again.
  fp->Frames(5);
  EXPECT_EQ(app->initApplicationCalls, 1);
}

TEST_F(ShellTest, RefitsOnResize) {
  StartShell(800, 600);
  // The shell hears the resize without being restarted; the root layer moves to 133.333 * 1.2 =
  // 160 pixels.
  fp->SetStageSize(1280, 720);
  EXPECT_NEAR(SApplication::SCALE, 1.2, 1e-9);
  EXPECT_NEAR(SRootLayer::sInstance->x(), 160, 1e-9);
  EXPECT_TRUE(log.HasContaining(SLoger::Channel::Log, "RESIZE : x = 133.333"));
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "stage = 1280x720"));
  // The blocker keeps its first size; clones are sized in design units.
  EXPECT_EQ(app->MakeBlocker()->_texture()->texture->width(), 100);
}

TEST_F(ShellTest, AnEmptyStageKeepsTheLastRealSize) {
  StartShell(800, 600);
  fp->SetStageSize(1280, 720);
  double x = SRootLayer::sInstance->x(), w = SApplication::STAGE_WIDTH;
  // One side being zero or negative is enough to make the size unusable; the 1280x720 fit then
  // stays in force in full.
  for (auto [sw, sh] : {std::pair{0, 720}, std::pair{1280, 0}, std::pair{0, 0}, std::pair{-5, -5}}) {
    fp->SetStageSize(sw, sh);
    EXPECT_NEAR(SApplication::SCALE, 1.2, 1e-9) << sw << "x" << sh;
    EXPECT_EQ(SRootLayer::sInstance->x(), x) << sw << "x" << sh;
    EXPECT_EQ(SApplication::STAGE_WIDTH, w) << sw << "x" << sh;
  }
}

TEST_F(ShellTest, ClonesOfTheBlockerShareOneTexture) {
  StartShell();
  auto a = app->MakeBlocker(), b = app->MakeBlocker();
  EXPECT_NE(a, b);
  EXPECT_EQ(a->_texture(), b->_texture());
  EXPECT_EQ(a->_id(), "app.blocker");
  // The blocker is opaque black; the dimming seen on screen comes from the display object's alpha
  // and not from the texture.
  EXPECT_EQ(a->_texture()->bitmapData()->getPixel32(5, 5), 0xFF000000u);
}

class ShellWait : public FrameworkTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ShellWait, StartsTheGpuAfterTheConfiguredFrames) {
  auto [waitFrames, framesToGpu] = GetParam();
  struct WaitApp : TestApplication {
    // Set in the constructor, so the wait is in place before addChild puts the shell on the stage.
    WaitApp(int w) : TestApplication(800, 600, 800, 600) { TIME_INIT_STAGE = w; }
  };
  auto a = platform::Create<WaitApp>(waitFrames);
  fp->stage().addChild(a);
  int frames = 0;
  // The limit of 50 frames turns a GPU stage that never starts into a failed comparison instead of
  // an endless loop.
  while (!fp->gpuStage() && frames < 50) {
    fp->Frame();
    ++frames;
  }
  EXPECT_EQ(frames, framesToGpu);
}

// With 0 the display list starts as soon as the shell is on the stage.
INSTANTIATE_TEST_SUITE_P(Frames, ShellWait, ::testing::Values(std::pair{0, 0}, std::pair{5, 5}, std::pair{10, 10}));

TEST_F(FrameworkTest, FrameRateIsCutToAWholeNumber) {
  fp->SetFrameRate(29.97);
  auto a = platform::Create<TestApplication>(800, 600, 800, 600);
  fp->stage().addChild(a);
  // Cut and not rounded, since rounding 29.97 would give 30.
  EXPECT_EQ(SApplication::FPS, 29);
  EXPECT_EQ(SApplication::STAGE, &fp->stage());
}

class FrameRateCases : public FrameworkTest, public ::testing::WithParamInterface<double> {};

TEST_P(FrameRateCases, NoneOrBelowOneGivesOne) {
  fp->SetFrameRate(GetParam());
  auto a = platform::Create<TestApplication>(800, 600, 800, 600);
  fp->stage().addChild(a);
  EXPECT_EQ(SApplication::FPS, 1);
}

// Cutting 0.5 would give 0, and NaN compares false with everything, so the lower limit of 1 has to
// cover both as well as zero and negative rates.
INSTANTIATE_TEST_SUITE_P(Rates, FrameRateCases, ::testing::Values(std::nan(""), 0.0, 0.5, -3.0));

TEST_F(FrameworkTest, WithoutFittingTheScaleStaysOne) {
  fp->stage().stageWidth = 1280;
  fp->stage().stageHeight = 720;
  auto a = platform::Create<TestApplication>(800, 600, 800, 600, false, true);
  fp->stage().addChild(a);
  fp->Frames(8);
  ASSERT_EQ(a->initApplicationCalls, 1);
  EXPECT_EQ(SApplication::SCALE, 1);
  EXPECT_EQ(SApplication::STAGE_WIDTH, 1280);
  EXPECT_EQ(SApplication::STAGE_HEIGHT, 720);
  // At a scale of 1 the stage size in design units equals its pixels, and the offset is (1280 -
  // 800) / 2 = 240.
  EXPECT_EQ(SApplication::X, 240);
}

TEST_F(FrameworkTest, ASecondShellFailsAndLeavesTheFirstInPlace) {
  auto first = platform::Create<TestApplication>(800, 600, 800, 600);
  EXPECT_EQ(SApplication::sInstance, first.get());
  try {
    platform::Create<TestApplication>(400, 300, 400, 300);
    FAIL() << "a second shell was made";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "SResource.constructor -> sInstance is exists");
  }
  EXPECT_EQ(SApplication::sInstance, first.get());
  // The failed 400x300 shell must not have written its own size into the statics that the first
  // shell still uses.
  EXPECT_EQ(SApplication::WIDTH, 800);
  // Nothing else owns this shell, so dropping the pointer destroys it and frees the place for
  // another one.
  first.reset();
  EXPECT_EQ(SApplication::sInstance, nullptr);
}

TEST_F(FrameworkTest, AShellWithoutTheGpuModeIsRefused) {
  struct PlainApp : SApplication {
    PlainApp() : SApplication(800, 600, 800, 600) {}
  };
  try {
    platform::Create<PlainApp>();
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "SApplication.constructor -> RENDER::auto not found");
  }
  // A pointer left behind here would make the next shell fail as a second one.
  EXPECT_EQ(SApplication::sInstance, nullptr);
}

TEST_F(ShellTest, UncaughtErrorsReachTheHookAsText) {
  StartShell();
  // With an empty trace the hook gets the message; with a trace it gets the trace in place of the
  // message.
  fp->ReportUncaughtError("boom", "");
  fp->ReportUncaughtError("boom", "trace line");
  // An exception escaping a timer callback is reported the same way.
  fp->SetTimeout(0, [] { throw std::runtime_error("from a timer"); });
  fp->Frame();
  EXPECT_EQ(app->uncaught, (std::vector<std::string>{"boom", "trace line", "from a timer"}));
}

TEST_F(ShellTest, DeviceKindFollowsTheCapabilities) {
  struct Case {
    const char* os;
    const char* version;
    const char* device;
  };
  // The two Linux rows differ only in the version string, so the system name alone cannot decide
  // between android and desktop.
  for (Case c : {Case{"iPhone OS 7", "IOS 14,0", "ios"}, Case{"Linux", "AND 14,0,0", "android"},
                 Case{"Linux", "LNX 1,0", "desktop"}, Case{"iPad4,1", "IOS 1", "ios"}}) {
    // Every pass builds a new shell, which needs both singletons cleared first.
    SApplication::ResetForTests();
    SDK::LOADER::SResource::ResetForTests();
    fp->capabilities().os = c.os;
    fp->capabilities().version = c.version;
    auto a = platform::Create<TestApplication>(800, 600, 800, 600);
    EXPECT_EQ(SApplication::DEVICE, c.device) << c.os;
  }
}

TEST_F(ShellTest, FreeStopsListeningToTheStage) {
  StartShell();
  app->Free();
  double before = SApplication::SCALE;
  // If the shell still listened, this size would set the scale to 1600 / 800 = 2.
  fp->SetStageSize(1600, 1200);
  EXPECT_EQ(SApplication::SCALE, before);
}

}  // namespace
