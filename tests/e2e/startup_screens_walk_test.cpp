// The start-up screens drawn through the real renderer: the splash, the loading bar near
// half and the main menu. With TOLVARAN_SCREENS_DIR set they are kept there as
// <screen>-<W>x<H>.png (docs/screens is made so).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "APPLICATION/OBJECT/CViewLoader.h"
#include "APPLICATION/WINDOW/CWndLoader.h"
#include "CPreloaderApp.h"
#include "GameHarness.h"
#include "SDK/CORE/SApplication.h"
#include "platform/Bitmap.h"

using APPLICATION::WINDOW::CWndLoader;
using testing_support::GameHarness;

namespace {

class StartupScreens : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  std::string Path(const std::string& screen) {
    auto [w, h] = GetParam();
    const char* dir = std::getenv("TOLVARAN_SCREENS_DIR");
    std::filesystem::path folder = dir && *dir ? dir : ::testing::TempDir();
    return (folder / (screen + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string();
  }
  // Distinct colours in a coarse grid: a blank or flat frame has one or two.
  static int Variety(const platform::Bitmap& b) {
    std::vector<uint32_t> seen;
    for (int y = 0; y < b.height(); y += b.height() / 12)
      for (int x = 0; x < b.width(); x += b.width() / 16) {
        uint32_t c = b.getPixel32(x, y) & 0xF0F0F0;
        if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
      }
    return int(seen.size());
  }
  void Shoot(GameHarness& g, const std::string& screen) {
    const std::string path = Path(screen);
    if (!g.Screenshot(path)) GTEST_SKIP() << "no video";
    auto shot = platform::Bitmap::Load(path);
    ASSERT_TRUE(shot) << path;
    EXPECT_EQ(shot->width(), GetParam().first);
    EXPECT_GT(Variety(*shot), 6) << screen << " looks blank";
  }
};

TEST_P(StartupScreens, SplashLoadingAndMenu) {
  auto [w, h] = GetParam();
  GameHarness g(w, h);
  g.Start();
  // The splash over the first frames, before the loading screen takes its first step.
  ASSERT_TRUE(g.RunUntil([&] { return g.platform().gpuRoot() != nullptr; }, 2000));
  ASSERT_NE(CPreloaderApp::sInstance, nullptr);
  Shoot(g, "splash");

  ASSERT_TRUE(g.RunUntil([&] {
    auto* l = static_cast<CWndLoader*>(g.Find("CWndLoader"));
    return l && l->viewLoader() && l->viewLoader()->getValue() >= 48;
  }));
  Shoot(g, "loading");

  ASSERT_TRUE(g.RunUntil([&] { return g.TopIs("CWndMenu") && g.Idle(); }));
  g.RunFor(500);
  Shoot(g, "menu");
}

INSTANTIATE_TEST_SUITE_P(Screens, StartupScreens, ::testing::Values(std::pair{800, 600}, std::pair{1280, 720}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

}  // namespace
