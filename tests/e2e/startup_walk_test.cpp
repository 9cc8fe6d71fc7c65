// From process start to the main menu: splash, the loading screen dimmed under the asset
// window, the main menu alone on the stack at the first frame at or after 3000 ms from the
// loading screen's start, the overlay gone soon after, the profile file written.
#include <gtest/gtest.h>

#include <filesystem>

#include "APPLICATION/OBJECT/CWaitApp.h"
#include "APPLICATION/WINDOW/CWndLoader.h"
#include "CPreloaderApp.h"
#include "GameHarness.h"
#include "SDK/CORE/SWindow.h"

using testing_support::GameHarness;
using APPLICATION::WINDOW::CWndLoader;

namespace {

class StartupWalk : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(StartupWalk, SplashLoadingThenTheMenuOnTheFloor) {
  auto [w, h] = GetParam();
  GameHarness g(w, h);
  g.Start();
  EXPECT_NE(CPreloaderApp::sInstance, nullptr) << "the splash shows from the start";

  // The loading screen dimmed under the asset window, the splash still up until its first step.
  ASSERT_TRUE(g.RunUntil([&] { return g.Stack() == std::vector<std::string>{"CWndLoader", "CWndAssets2"}; }, 20000, 1));
  auto* loader = static_cast<CWndLoader*>(g.Find("CWndLoader"));
  EXPECT_FALSE(loader->_active()) << "dimmed under the asset window";
  EXPECT_NE(CPreloaderApp::sInstance, nullptr);
  const int start = loader->startTime();
  g.Frame();
  EXPECT_EQ(CPreloaderApp::sInstance, nullptr) << "the splash goes at the loading screen's first step";

  // The menu alone on the stack, at the first frame at or after the floor.
  int lastFrameBefore = 0;
  ASSERT_TRUE(g.RunUntil(
      [&] {
        if (g.Stack() == std::vector<std::string>{"CWndMenu"}) return true;
        lastFrameBefore = g.Now();
        return false;
      },
      20000));
  EXPECT_GE(g.Now(), start + CWndLoader::MIN_TIME_LOADING);
  EXPECT_LT(lastFrameBefore, start + CWndLoader::MIN_TIME_LOADING + 16 * 3)
      << "the hand-over comes on the floor, not later (close, then open)";
  ASSERT_TRUE(g.RunUntil([&] { return g.Idle(); }, 2000));
  EXPECT_FALSE(APPLICATION::OBJECT::CWaitApp::instance().shown());
  EXPECT_TRUE(std::filesystem::exists(g.storage() / "GameApp.dat")) << "the profile file is written at start";
  ASSERT_FALSE(g.statistics.empty());
  EXPECT_EQ(g.statistics.front().rfind("start;lang;en;os;", 0), 0u) << g.statistics.front();
}

INSTANTIATE_TEST_SUITE_P(Screens, StartupWalk, ::testing::Values(std::pair{800, 600}, std::pair{1280, 720}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

}  // namespace
