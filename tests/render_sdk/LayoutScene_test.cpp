// A layout with a masked drawing from a zip library and a text field in a generated font,
// built into a window and drawn at two screen scales.
#include <SDL.h>
#include <gtest/gtest.h>

#include "SDK/CORE/SWindow.h"
#include "SDK/LOADER/SBuilderUI.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/TEXT/SFontManager.h"
#include "SDK/TEXT/SStrings.h"
#include "SceneFixture.h"
#include "ZipFixture.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Screenshot.h"

using namespace SDK::CORE;
using namespace testing_support;

namespace {

// The font manager and the strings outlive a single test, so both are cleared before and after
// each one; a font or text left over from another test could otherwise change what is drawn here.
class LayoutScene : public SdlScene {
 protected:
  void SetUp() override {
    SdlScene::SetUp();
    SDK::TEXT::SFontManager::ResetForTests();
    SDK::TEXT::SStrings::ResetForTests();
  }
  void TearDown() override {
    SDK::TEXT::SFontManager::ResetForTests();
    SDK::TEXT::SStrings::ResetForTests();
    SdlScene::TearDown();
  }
  // Pixels near `rgb` in a rectangle of design units.
  int Count(const platform::Bitmap& frame, double x, double y, double w, double h, uint32_t rgb) {
    // Steps by 1 / scale, which takes one sample per screen pixel. The count thus grows with the
    // square of the scale: an area of 10 x 10 units gives about 100 samples at scale 1 and 400 at
    // scale 2.
    int n = 0;
    for (double dy = y; dy < y + h; dy += 1.0 / GetParam())
      for (double dx = x; dx < x + w; dx += 1.0 / GetParam()) {
        uint32_t p = At(frame, dx, dy);
        // A pixel counts when each channel is within 40 of the wanted one, which takes in slightly
        // blended letter edges but not the black ground.
        n += std::abs(int(p >> 16 & 255) - int(rgb >> 16 & 255)) <= 40 &&
             std::abs(int(p >> 8 & 255) - int(rgb >> 8 & 255)) <= 40 && std::abs(int(p & 255) - int(rgb & 255)) <= 40;
      }
    return n;
  }
};

TEST_P(LayoutScene, AMaskedDrawingShowsOnlyInsideItsMaskAndATextFieldIsCentredInItsBox) {
  // The drawing is a plain red box, so the rounded shape can come only from the mask: a white
  // ellipse that shows the drawing on a black box that hides it.
  auto lib = SDK::LOADER::SAssetLibrary::FromZip(MakeZip(
      {{"library.xml", LibraryXml({{"panel", "drawing", "p.svg"}, {"panel_m", "drawing", "m.svg"}})},
       {"p.svg", Svg(100, 60, "#ff0000")},
       {"m.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="60"><rect width="100" height="60" fill="#000"/><ellipse cx="50" cy="30" rx="50" ry="30" fill="#fff"/></svg>)"}}));
  ASSERT_TRUE(lib);
  auto* res = SDK::LOADER::SResource::instance();
  res->AddBitmapLibrary(lib, "scene", "scene.zip", true);
  auto wnd = platform::Create<SWindow>();
  app->layerWindow()->addChild(wnd);
  // The first argument lists the characters to generate; "Tolvarn" holds each different letter of
  // the title "Tolvaran" once.
  SDK::TEXT::SFontManager::instance().GenerateFontFromString("Tolvarn", "InternationalPlayboy", 40, false, false, 0,
                                                              "InternationalPlayboy", 0, 0, 0, {});
  SDK::TEXT::SFontManager::instance().UnionBitmapFonts();
  // The layout names its text by id, so the string has to be there before BuildUI runs.
  SDK::TEXT::SStrings::AddString("strTitle", "Tolvaran");
  auto ui = platform::ParseXml(R"(<root>
    <item type="image" res="panel" mask="panel_m" x="100" y="100"/>
    <item type="textfield" font="InternationalPlayboy" size="40" color="0xffd361" width="400" textId="strTitle" x="250" y="300"/>
  </root>)");
  SDK::LOADER::SBuilderUI::BuildUI(wnd.get(), ui);

  auto frame = Draw();
  ASSERT_TRUE(frame);
  platform::sdl::SaveBitmapPng(*frame, ::testing::TempDir() + "layout_scene_" + std::to_string(GetParam()) + ".png");
  struct Sample {
    const char* what;
    double x, y;
    uint32_t rgb;
  };
  // The item stands at (100, 100), which puts the ellipse's centre at (150, 130) with radii 50 and
  // 30. At (106, 130) the distance is 44 of 50, inside; at (103, 103) the sum (47/50)² + (27/30)²
  // is about 1.69, over 1 and so outside, though still within the red box.
  for (Sample p : {Sample{"centre of the ellipse", 150, 130, 0xFF0000}, Sample{"inside, left", 106, 130, 0xFF0000},
                   Sample{"corner masked away", 103, 103, 0x000000}, Sample{"outside", 95, 130, 0x000000},
                   Sample{"right of it", 205, 130, 0x000000}})
    EXPECT_EQ(At(*frame, p.x, p.y), p.rgb) << p.what;
  // The title in gold in the middle of its 400-unit box, nothing at the box's ends.
  EXPECT_GT(Count(*frame, 350, 295, 200, 60, 0xFFD361), 300 * GetParam() * GetParam());
  // The box runs from 250 to 650. Its first and last 60 units must be empty, which text aligned to
  // either side would break.
  EXPECT_EQ(Count(*frame, 250, 295, 60, 60, 0xFFD361), 0);
  EXPECT_EQ(Count(*frame, 590, 295, 60, 60, 0xFFD361), 0);
}

// The parameter is the screen scale.
INSTANTIATE_TEST_SUITE_P(Scales, LayoutScene, ::testing::Values(1, 2));

}  // namespace
