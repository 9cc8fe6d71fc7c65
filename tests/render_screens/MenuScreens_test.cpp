// The menu screens drawn from the shipped data at 800 x 600 and 1280 x 720: the main menu,
// the options over it, the rate prompt, the level selection on its first and last page and
// the difficulty choice over it. With TOLVARAN_SCREENS_DIR set, each frame is saved there
// as <screen>-<W>x<H>.png (docs/screens/ holds the committed ones).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "APPLICATION/WINDOW/CWndGame.h"
#include "APPLICATION/WINDOW/CWndLevels.h"
#include "APPLICATION/WINDOW/CWndMenu.h"
#include "MenuFixture.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Screenshot.h"

using APPLICATION::WINDOW::CWndLevels;
using APPLICATION::WINDOW::CWndMenu;
using SDK::CORE::SApplication;

namespace {

class MenuScreens : public menu_test::MenuTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    video = true;
    auto [w, h] = GetParam();
    window = SDL_CreateWindow("screens", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    if (!window) GTEST_SKIP() << SDL_GetError();
    sdl = SDL_CreateRenderer(window, -1, 0);
    if (!sdl) GTEST_SKIP() << SDL_GetError();
    Start(w, h);
  }
  void TearDown() override {
    MenuTest::TearDown();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // Draws the stage; saves it when asked to.
  platform::SRef<platform::Bitmap> Shot(const std::string& aScreen) {
    fp->Frames(30);
    platform::sdl::Renderer r(sdl);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    r.render(*fp->gpuStage());
    auto frame = platform::sdl::ReadScreenPixels(sdl);
    if (const char* dir = std::getenv("TOLVARAN_SCREENS_DIR"); dir && frame)
      platform::sdl::SaveBitmapPng(*frame, std::string(dir) + "/" + aScreen + "-" + std::to_string(GetParam().first) +
                                               "x" + std::to_string(GetParam().second) + ".png");
    return frame;
  }
  // The colour at a design point.
  static uint32_t At(const platform::Bitmap& f, double x, double y) {
    auto p = Pixel(x, y);
    return f.getPixel32(int(p.x), int(p.y)) & 0xFFFFFF;
  }
  static int R(uint32_t c) { return int(c >> 16 & 255); }
  static int G(uint32_t c) { return int(c >> 8 & 255); }
  static int B(uint32_t c) { return int(c & 255); }
  static int Luma(uint32_t c) { return (R(c) * 3 + G(c) * 6 + B(c)) / 10; }

  bool video = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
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
