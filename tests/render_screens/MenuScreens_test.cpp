// The menu screens drawn from the shipped data at 800 x 600 and 1280 x 720: the main menu,
// the options over it, the rate prompt, the level selection on its first and last page and
// the difficulty choice over it, saved as the screen camera says.
#include <gtest/gtest.h>

#include "APPLICATION/WINDOW/CWndGame.h"
#include "APPLICATION/WINDOW/CWndLevels.h"
#include "APPLICATION/WINDOW/CWndMenu.h"
#include "MenuFixture.h"
#include "ScreenCamera.h"

using APPLICATION::WINDOW::CWndLevels;
using APPLICATION::WINDOW::CWndMenu;
using SDK::CORE::SApplication;
using screens_test::B;
using screens_test::G;
using screens_test::R;

namespace {

class MenuScreens : public menu_test::MenuTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    auto [w, h] = GetParam();
    if (auto why = camera.Open(w, h); !why.empty()) GTEST_SKIP() << why;
    Start(w, h);
  }
  // The screen after its opening has settled.
  platform::SRef<platform::Bitmap> Shot(const std::string& aScreen) {
    fp->Frames(30);
    return camera.Shot(*fp->gpuStage(), aScreen);
  }
  // The colour at a design point.
  static uint32_t At(const platform::Bitmap& f, double x, double y) {
    auto p = Pixel(x, y);
    return f.getPixel32(int(p.x), int(p.y)) & 0xFFFFFF;
  }
  static int Luma(uint32_t c) { return (R(c) * 3 + G(c) * 6 + B(c)) / 10; }

  screens_test::ScreenCamera camera;
};

TEST_P(MenuScreens, EveryMenuScreenDrawsItsPanelsAndButtons) {
  AddUser()->SaveResult(0, 1, 50000);
  auto menu = OpenAs<CWndMenu>("CWndMenu");
  ASSERT_TRUE(menu);
  auto frame = Shot("menu");
  ASSERT_TRUE(frame);
  // Wooden buttons where the menu put them, and the score text in gold.
  for (auto* b : {menu->btnPlay.get(), menu->btnRate.get(), menu->btnOptions.get(), menu->btnMoreGames.get()}) {
    uint32_t c = At(*frame, b->_x() + 8, b->_y() + b->_height() / 2);
    EXPECT_GT(R(c), B(c) + 30) << b->_x() << "," << b->_y();
  }

  // The options over the dimmed menu: parchment in the middle of the panel.
  auto options = OpenAndInit("CWndOptions", {}, true);
  frame = Shot("options");
  uint32_t parchment = At(*frame, 400, 190);
  EXPECT_GT(Luma(parchment), 170) << std::hex << parchment;
  uint32_t dimmed = At(*frame, menu->btnOptions->_x() + 8, 560);
  EXPECT_LT(Luma(dimmed), 100) << std::hex << dimmed;
  options->Close();

  app->CloseAllWindows();
  OpenAndInit("CWndRateApp", {&APPLICATION::WINDOW::CWndGame::StaticClass()});
  frame = Shot("rate");
  EXPECT_TRUE(frame);

  app->CloseAllWindows();
  CGlobal::iCurLevel = 0;
  auto levels = OpenAs<CWndLevels>("CWndLevels");
  frame = Shot("levels-page1");
  auto& tile = *levels->tiles()[0];
  uint32_t face = At(*frame, DesignPlace(tile).x + 20, DesignPlace(tile).y + 90);
  EXPECT_GT(Luma(face), 60) << std::hex << face;

  app->CloseAllWindows();
  CGlobal::iCurLevel = 59;
  levels = OpenAs<CWndLevels>("CWndLevels");
  EXPECT_EQ(levels->iPageSlider->topPage(), 4);
  Shot("levels-page5");

  CGlobal::iCurLevel = 0;
  app->CloseAllWindows();
  levels = OpenAs<CWndLevels>("CWndLevels");
  auto& first = *levels->tiles()[0];
  Tap(DesignPlace(first).x + 58, DesignPlace(first).y + 40);
  ASSERT_TRUE(RunUntil([&] { return app->listWindows().back()->isInit(); }));
  Shot("difficulty");
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuScreens, ::testing::Values(std::pair{800, 600}, std::pair{1280, 720}),
                         [](const auto& i) { return std::to_string(i.param.first) + "x" + std::to_string(i.param.second); });

}  // namespace
