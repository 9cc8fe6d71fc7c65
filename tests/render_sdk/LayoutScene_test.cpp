// A layout with a masked drawing from a zip library, built into a window and drawn at two
// screen scales.
#include <SDL.h>
#include <gtest/gtest.h>

#include "SDK/CORE/SWindow.h"
#include "SDK/LOADER/SBuilderUI.h"
#include "SDK/LOADER/SResource.h"
#include "SceneFixture.h"
#include "ZipFixture.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Screenshot.h"

using namespace SDK::CORE;
using namespace testing_support;

namespace {

using LayoutScene = SdlScene;

TEST_P(LayoutScene, AMaskedDrawingShowsOnlyInsideItsMask) {
  auto lib = SDK::LOADER::SAssetLibrary::FromZip(MakeZip(
      {{"library.xml", LibraryXml({{"panel", "drawing", "p.svg"}, {"panel_m", "drawing", "m.svg"}})},
       {"p.svg", Svg(100, 60, "#ff0000")},
       {"m.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="60"><rect width="100" height="60" fill="#000"/><ellipse cx="50" cy="30" rx="50" ry="30" fill="#fff"/></svg>)"}}));
  ASSERT_TRUE(lib);
  auto* res = SDK::LOADER::SResource::instance();
  res->AddBitmapLibrary(lib, "scene", "scene.zip", true);
  auto wnd = platform::Create<SWindow>();
  app->layerWindow()->addChild(wnd);
  auto ui = platform::ParseXml(R"(<root><item type="image" res="panel" mask="panel_m" x="100" y="100"/></root>)");
  SDK::LOADER::SBuilderUI::BuildUI(wnd.get(), ui);

  auto frame = Draw();
  ASSERT_TRUE(frame);
  platform::sdl::SaveBitmapPng(*frame, ::testing::TempDir() + "layout_scene_" + std::to_string(GetParam()) + ".png");
  struct Sample {
    const char* what;
    double x, y;
    uint32_t rgb;
  };
  for (Sample p : {Sample{"centre of the ellipse", 150, 130, 0xFF0000}, Sample{"inside, left", 106, 130, 0xFF0000},
                   Sample{"corner masked away", 103, 103, 0x000000}, Sample{"outside", 95, 130, 0x000000},
                   Sample{"right of it", 205, 130, 0x000000}})
    EXPECT_EQ(At(*frame, p.x, p.y), p.rgb) << p.what;
}

INSTANTIATE_TEST_SUITE_P(Scales, LayoutScene, ::testing::Values(1, 2));

}  // namespace
