// The main menu opened by class on the built app folder, drawn: backdrop, masked title and
// buttons from the menu's atlas pages in memory.
#include <gtest/gtest.h>

#include <filesystem>

#include "APPLICATION/WINDOW/CWindowClasses.h"
#include "SDK/CORE/SWindow.h"
#include "SDK/LOADER/SManagerResource.h"
#include "SDK/LOADER/SPackagedFiles.h"
#include "SDK/TEXT/SFontManager.h"
#include "SceneFixture.h"

using namespace testing_support;

namespace {

// The fixture runs the real window classes against the packaged data, so everything the scene
// draws has to come out of the built folder.
class ShippedMenuScene : public SdlScene {
 protected:
  void SetUp() override {
    SDK::TEXT::SFontManager::ResetForTests();
    auto exe = std::filesystem::read_symlink("/proc/self/exe");
    // The parent is taken twice: a test program at build/tests/x yields build/data.
    SDK::LOADER::SPackagedFiles::SetAppFolder((exe.parent_path().parent_path() / "data").string());
    SdlScene::SetUp();
    SDK::CORE::SApplication::RENDER = "gpu";
  }
  void TearDown() override {
    SDK::TEXT::SFontManager::ResetForTests();
    SdlScene::TearDown();
  }
  platform::SRef<SDK::CORE::SWindow> Open(const std::string& name) {
    auto wnd = app->OpenWindow(*APPLICATION::WINDOW::FindWindowClass("APPLICATION.WINDOW::" + name), {}, 0, false);
    // Loading needs frames, so up to 300 of them are run, 4800 ms of fake time. The window is
    // returned even if it is still loading, so the caller must check isInit().
    for (int i = 0; i < 300 && !wnd->isInit(); ++i) fp->Frame(16);
    return wnd;
  }
};

TEST_P(ShippedMenuScene, TheMenuDrawsFromItsPackedPages) {
  bool started = false;
  // The callback writes to a local by reference and is asserted on the next line, so the
  // configuration has to load before this call returns.
  SDK::LOADER::SResource::instance()->SetResourceXML("config/resource.xml", [&] { started = true; });
  ASSERT_TRUE(started);
  // Both asset windows are opened ahead of the menu and given their frames to load; only the
  // menu's own state is asserted.
  Open("CWndAssets1");
  Open("CWndAssets2");
  auto menu = Open("CWndMenu");
  ASSERT_TRUE(menu->isInit());
  auto frame = Draw();
  ASSERT_TRUE(frame);
  platform::sdl::SaveBitmapPng(*frame, ::testing::TempDir() + "shipped_menu_" + std::to_string(GetParam()) + ".png");
  // Each button's wooden face is where the layout puts it.
  for (auto [x, y] : {std::pair{15, 474}, {278, 474}, {539, 474}, {15, 532}, {278, 532}, {539, 532}}) {
    uint32_t face = At(*frame, x + 20, y + 10);
    // Wood is recognised by red exceeding green by more than 30, which a grey or black pixel
    // cannot satisfy.
    EXPECT_GT(int(face >> 16 & 255), int(face >> 8 & 255) + 30) << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, ShippedMenuScene, ::testing::Values(1, 2));

}  // namespace
