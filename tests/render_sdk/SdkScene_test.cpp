// A scene in design units, drawn at two screen scales and read back pixel by pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "SDK/CORE/SBitmap.h"
#include "SDK/CORE/SRootLayer.h"
#include "SceneFixture.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/Renderer.h"

using namespace SDK::CORE;
using namespace testing_support;
using platform::Create;

namespace {

// A picture of `w` x `h` design units made at the screen's density, as the registry makes them.
std::shared_ptr<STexture> Picture(double w, double h, uint32_t argb) {
  // The bitmap is sized in pixels: 40 units make 40 pixels at scale 1 and 80 at scale 2. SCALE has
  // to be set by then, so call this only once the application is up.
  double s = SApplication::SCALE;
  auto bmp = platform::Bitmap::Make(int(w * s), int(h * s), true, argb);
  return std::make_shared<STexture>(platform::gpu::Texture::FromBitmap(bmp), bmp, "");
}

using SdkScene = SdlScene;

// The five objects stand about 100 units apart, so each probe can be touched by one of them at
// most.
TEST_P(SdkScene, DrawsWhereTheDesignUnitsSay) {
  auto layer = app->layerWindow();
  auto red = Create<SBitmap>(Picture(40, 40, 0xFFFF0000), "red");
  red->_x(20);
  red->_y(20);
  layer->addChild(red);

  // Turning by 90 degrees about the corner (200, 20) sends the 40-unit width downwards and the
  // 20-unit height to the left, which is how the covered area comes to lie left of x = 200.
  auto turned = Create<SBitmap>(Picture(40, 20, 0xFF00FF00), "green");
  turned->_x(200);
  turned->_y(20);
  turned->_rotation(90);  // about its corner: covers x 180..200, y 20..60
  layer->addChild(turned);

  auto clip = Create<SSprite>();
  clip->_x(300);
  clip->_y(20);
  clip->addChild(Create<SBitmap>(Picture(60, 60, 0xFF0000FF), "blue"));
  // The rectangle is in the sprite's own units, so of the 60 x 60 picture only 300..330 by 20..50
  // stays visible in the scene.
  clip->_scrollRect(std::make_shared<platform::Rect>(platform::Rect{0, 0, 30, 30}));
  layer->addChild(clip);

  auto half = Create<SBitmap>(Picture(40, 40, 0xFFFFFFFF), "white");
  half->_x(400);
  half->_y(20);
  half->_alpha(0.5);
  layer->addChild(half);

  double s = SApplication::SCALE;
  auto page = platform::Bitmap::Make(int(40 * s), int(20 * s), true, 0xFFFFFF00);
  // Overwrites the right half of the yellow page, so cellB is magenta and cellA next to it yellow;
  // a cell cut from the wrong place shows up as the wrong colour.
  page->fillRect({20 * s, 0, 20 * s, 20 * s}, 0xFFFF00FF);
  // The cell sizes are in page pixels and `scale` gives the pixels per design unit, so a cell of
  // 20 * s pixels is 20 units wide at either scale.
  std::string desc = "<TextureAtlas scale=\"" + std::to_string(s) + "\">"
                     "<SubTexture name=\"cellA\" x=\"0\" y=\"0\" width=\"" + std::to_string(int(20 * s)) +
                     "\" height=\"" + std::to_string(int(20 * s)) + "\"/>"
                     "<SubTexture name=\"cellB\" x=\"" + std::to_string(int(20 * s)) + "\" y=\"0\" width=\"" +
                     std::to_string(int(20 * s)) + "\" height=\"" + std::to_string(int(20 * s)) + "\"/></TextureAtlas>";
  ASSERT_TRUE(SDK::LOADER::SResource::instance()->AddAtlasPage(page, desc, true, "page"));
  auto cell = SDK::LOADER::SResource::instance()->GetBitmap("cellB");
  ASSERT_TRUE(cell);
  cell->_x(500);
  cell->_y(20);
  layer->addChild(cell);

  auto frame = Draw();
  ASSERT_TRUE(frame);
  // Saved only when the variable is set; the checks below don't depend on it.
  if (const char* dir = std::getenv("TOLVARAN_SHOT_DIR"))
    platform::sdl::SaveBitmapPng(*frame, std::string(dir) + "/sdk_scene_x" + std::to_string(GetParam()) + ".png");

  struct Probe {
    double x, y;
    uint32_t rgb;
    int tol;
  };
  // Outside probes sit just past an edge: (190, 63) is 3 units below the turned picture, (315, 55)
  // 5 below the clip, and (525, 30) 5 right of the cell. Half white over black is 0.5 * 255 =
  // 127.5, which may round either way, hence the tolerance of 2 there.
  for (Probe p : {Probe{40, 40, 0xFF0000, 0}, Probe{15, 40, 0, 0},          // plain picture and outside
                  Probe{190, 40, 0x00FF00, 0}, Probe{205, 40, 0, 0},        // turned about its corner
                  Probe{190, 63, 0, 0},
                  Probe{310, 30, 0x0000FF, 0}, Probe{335, 30, 0, 0},        // clipped to 30 x 30
                  Probe{315, 55, 0, 0},
                  Probe{420, 40, 0x808080, 2},                             // half transparent white
                  Probe{510, 30, 0xFF00FF, 0}, Probe{525, 30, 0, 0}}) {     // atlas cell, not its neighbour
    uint32_t got = At(*frame, p.x, p.y);
    // Compared channel by channel, because a difference between whole packed colours would weigh
    // red far above blue.
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(int(got >> shift & 255), int(p.rgb >> shift & 255), p.tol)
          << "design (" << p.x << ", " << p.y << ") at scale " << GetParam() << ": " << std::hex << got;
  }
}

// The parameter is the screen scale; the probes are in design units and hold at both.
INSTANTIATE_TEST_SUITE_P(Scales, SdkScene, ::testing::Values(1, 2));

}  // namespace
