// The pause menu, the result window and the tutorial drawn from the shipped data at 800 x 600
// and 1280 x 720, saved as the screen camera says.
#include <gtest/gtest.h>

#include "APPLICATION/DATA/CLevel.h"
#include "APPLICATION/DATA/QResultParam.h"
#include "APPLICATION/OBJECT/CWaitApp.h"
#include "APPLICATION/WINDOW/CWndGame.h"
#include "APPLICATION/WINDOW/CWndHowToPlay.h"
#include "APPLICATION/WINDOW/CWndMenu.h"
#include "APPLICATION/WINDOW/CWndMenuGame.h"
#include "APPLICATION/WINDOW/CWndResult.h"
#include "CGlobal.h"
#include "CProfile.h"
#include "SDK/MATH/SMath.h"
#include "ScreenCamera.h"
#include "ShippedWindows.h"

using namespace APPLICATION::WINDOW;
using SDK::CORE::SApplication;
using screens_test::B;
using screens_test::R;

namespace {

// Runs each test at every window size in the suite's parameters, with the shipped windows and a
// camera of that same size.
class GameWindowScreens : public testing_support::ShippedWindows,
                          public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override {
    auto [w, h] = GetParam();
    // The skip leaves SetUp before the application is started, so TearDown has to cope with a null
    // `app`.
    if (auto why = camera.Open(w, h); !why.empty()) GTEST_SKIP() << why;
    SDK::MATH::SMath::SeedRandomForTests(11);
    CWndGame::ResetForTests();
    StartShipped(w, h);
    APPLICATION::DATA::CLevel::initializeLevels();
    MakeStore({"user"});
  }
  void TearDown() override {
    APPLICATION::OBJECT::CWaitApp::ResetForTests();
    CWndHowToPlay::ResetForTests();
    CWndGame::ResetForTests();
    // Null when SetUp skipped for want of video.
    if (app) {
      app->CloseAllWindows();
      fp->Frames(2);
    }
  }
  platform::SRef<platform::Bitmap> Shot(const std::string& aScreen) { return camera.Shot(*fp->gpuStage(), aScreen); }
  // The colour at a design point.
  static uint32_t At(const platform::Bitmap& f, double x, double y) {
    // Design units become pixels by adding the screen's offset first and scaling the sum; scaling
    // before the offset would miss the spot. The mask drops alpha, so colours compare as plain
    // RGB.
    return f.getPixel32(int((SApplication::X + x) * SApplication::SCALE), int((SApplication::Y + y) * SApplication::SCALE)) &
           0xFFFFFF;
  }
  platform::SRef<CWndGame> OpenGame() {
    // The game window is opened without arguments, so the level and difficulty must be in the
    // globals beforehand.
    CGlobal::iCurLevel = 0;
    CGlobal::iDifficult = 0;
    auto game = Open<CWndGame>();
    fp->Frames(200);  // past the level banner, trains on their way
    return game;
  }

  screens_test::ScreenCamera camera;
};

TEST_P(GameWindowScreens, PauseMenuOverTheGame) {
  auto game = OpenGame();
  game->OpenInGameMenu();
  auto menus = app->GetWindowByClass(CWndMenuGame::StaticClass());
  ASSERT_EQ(menus.size(), 1u);
  auto menu = std::static_pointer_cast<CWndMenuGame>(menus.front());
  // Waits for the menu to finish opening, but for 300 frames at most, so a menu that never gets
  // there fails the checks below instead of hanging the run.
  for (int i = 0; i < 300 && !menu->isInit(); ++i) fp->Frame(16);
  fp->Frames(10);
  auto frame = Shot("pause-menu");
  ASSERT_TRUE(frame);
  // Six wooden buttons, warm in colour, down the panel.
  for (auto* b : {menu->selectLevelButton().get(), menu->replayButton().get(), menu->moreGamesButton().get(),
                  menu->optionsButton().get(), menu->howToPlayButton().get(), menu->continueButton().get()}) {
    // Taken 12 units in from the left edge at half height. Wood is brown, so red has to exceed
    // blue by more than 30; a grey or missing button over a neutral ground would not pass.
    uint32_t c = At(*frame, b->_x() + 12, b->_y() + b->_height() / 2);
    EXPECT_GT(R(c), B(c) + 30) << b->_y() << " " << std::hex << c;
  }
}

TEST_P(GameWindowScreens, ResultWithThreeStars) {
  // Saved with the same 2 and 250000 that the result window is given below, so the profile and the
  // window agree. That 2 goes with three stars on screen.
  static_cast<CProfile&>(*CGlobal::iGameProfile->curProfile()).SaveResult(0, 2, 250000);
  auto game = OpenGame();
  game->_active(false);
  auto result = Open<CWndResult>({APPLICATION::DATA::QResultParam::Make({true, 250000, 83, 2})});
  // The stars arrive one after another, so a shot taken earlier could miss some of them.
  fp->Frames(200);  // every star has landed
  auto frame = Shot("result-3-stars");
  ASSERT_TRUE(frame);
  EXPECT_EQ(result->stars().size(), 3u);
}

TEST_P(GameWindowScreens, TutorialPages) {
  Open<CWndMenu>();
  auto tutorial = Open<CWndHowToPlay>({false}, true);
  fp->Frames(240);
  auto frame = Shot("tutorial-page1");
  ASSERT_TRUE(frame);
  // A real tap at the button's centre, so the change of page goes through the input path and not
  // through a direct call.
  TapCentre(*tutorial->page2Button());
  fp->Frames(200);
  // Pages count from 0, so the second one is page 1.
  ASSERT_EQ(tutorial->page(), 1);
  frame = Shot("tutorial-page2");
  ASSERT_TRUE(frame);
}

// The second argument names the runs by size, such as 800x600, since gtest allows only letters,
// digits and underscores in these names.
INSTANTIATE_TEST_SUITE_P(Sizes, GameWindowScreens, ::testing::Values(std::pair{800, 600}, std::pair{1280, 720}),
                         [](const auto& i) { return std::to_string(i.param.first) + "x" + std::to_string(i.param.second); });

}  // namespace
