// A playing board drawn mid-run on the offscreen driver: baked track and scenery, trains,
// smoke, a crash flash, the lines' countdowns and a banner, on a wide screen; saved as a PNG
// to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <pugixml.hpp>

#include "APPLICATION/DATA/CInfoLevel.h"
#include "APPLICATION/GAME/CBoard.h"
#include "APPLICATION/GAME/CTrain.h"
#include "APPLICATION/OBJECT/CMessage.h"
#include "CGlobal.h"
#include "PackagedFonts.h"
#include "SDK/ANIMATORS/STween.h"
#include "SDK/DISPLAY/SVectorArt.h"
#include "SDK/MATH/SMath.h"
#include "ShellRender.h"

using namespace APPLICATION;
using namespace testing_support;
using SDK::CORE::SApplication;

namespace {

std::string SourceDir() {
  const char* d = std::getenv("TOLVARAN_SOURCE_DIR");
  return d ? d : ".";
}

// The pictures a board draws, rasterised from the art sources at the screen's density.
void RegisterArt() {
  std::vector<std::string> ids{"train_1", "vagon_1", "rect_green", "rect_red", "rect_glow", "rect_blue",
                               "particle_bang", "particle_smog"};
  for (int i = 1; i <= 7; ++i) ids.push_back("grass_0" + std::to_string(i));
  for (int i = 1; i <= 11; ++i) ids.push_back("tree_" + std::to_string(i));
  for (auto& id : ids) {
    auto art = SDK::DISPLAY::SVectorArt::FromFile(SourceDir() + "/assets/files/ArtLib/" + id + ".svg");
    if (!art) continue;
    SDK::LOADER::SResource::instance()->AddPictureFile(id, art->Rasterize(SApplication::SCALE), true, true);
  }
}

class BoardRender : public ShellRenderTest {
 protected:
  void SetUp() override { OpenShell(1066, 600); }
  void TearDown() override {
    SDK::TEXT::SFontManager::ResetForTests();
    ShellRenderTest::TearDown();
  }
};

// Pixels near the game's gold inside a rectangle of design units.
int GoldPixels(const platform::Bitmap& frame, double x, double y, double w, double h) {
  const double s = SApplication::SCALE;
  int n = 0;
  for (int py = int((SApplication::Y + y) * s); py < int((SApplication::Y + y + h) * s); ++py)
    for (int px = int((SApplication::X + x) * s); px < int((SApplication::X + x + w) * s); ++px) {
      const uint32_t p = frame.getPixel32(px, py);
      n += ((p >> 16) & 0xFF) > 0xD0 && ((p >> 8) & 0xFF) > 0xA8 && ((p >> 8) & 0xFF) < 0xF0 && (p & 0xFF) < 0xA0;
    }
  return n;
}

}  // namespace

TEST_F(BoardRender, MidRunWithTrainsSmokeACrashFlashCountdownsAndABanner) {
  RegisterArt();
  auto fonts = GeneratePackagedFonts();
  SDK::MATH::SMath::SeedRandomForTests(7);
  // Trains on three lines until two of them crash.
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(
      "<level><line train='2' vagon='6' time='20'><curve p1='-30,160' p2='200,160' p3='440,160' p4='670,160'/></line>"
      "<line train='1' vagon='3' delay='3'><curve p1='300,-30' p2='300,150' p3='300,330' p4='300,510'/>"
      "<simafor>300,60</simafor></line><line train='1' vagon='3' delay='14' reverse='true'>"
      "<curve p1='-30,380' p2='200,380' p3='440,380' p4='670,380'/><simafor>560,380</simafor></line></level>"));
  auto level = std::make_shared<DATA::CInfoLevel>(doc.document_element(), true);
  auto board = platform::Create<GAME::CBoard>(GAME::CBoard::For(level, 0));
  app->layerWindow()->addChild(board);
  int steps = 0;
  while (!board->IsBang() && steps < 5000) {
    board->OnEnterFrame();
    ++steps;
  }
  ASSERT_TRUE(board->IsBang());
  // The banner the game screen shows when a level fails, on the rendered-frame clock; a few
  // frames also let the flash grow on the tween clock.
  auto banner = platform::Create<OBJECT::CMessage>("Level Failed", 70, CGlobal::COLOR_TEXT, 60, true, nullptr,
                                                   platform::SValue(), [] { return false; });
  banner->_x(400);
  banner->_y(300);
  app->layerWindow()->addChild(banner);
  for (int i = 0; i < 24; ++i) fp->Frame(16);
  ASSERT_DOUBLE_EQ(banner->_alpha(), 1);
  auto frame = Draw(0x6B8E3A);
  ASSERT_TRUE(frame);
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir ? dir : "/tmp") + "/tolvaran_board_midrun.png";
  EXPECT_TRUE(platform::sdl::SaveBitmapPng(*frame, path));
  std::printf("board screenshot: %s (crash at step %d)\n", path.c_str(), steps);

  // A rail of the first line (y = 200 design units, rails 4.69 either side) is dark grey,
  // also on its extension left of the design area.
  const uint32_t rail = At(*frame, -100, 200 - GAME::CBoard::RELS);
  EXPECT_LT((rail >> 16) & 0xFF, 0x60) << std::hex << rail;
  // Trains stand where the model says.
  const auto& trains = board->simulation().GetListTrain();
  ASSERT_GE(trains.size(), 2u);
  bool bodyDrawn = false;
  for (auto& t : trains)
    if (At(*frame, t->x(), t->y()) != 0x6B8E3A) bodyDrawn = true;
  EXPECT_TRUE(bodyDrawn);
  EXPECT_EQ(board->layerTrain()->numChildren() > 0, true);
  // The banner's gold letters across the middle, and the first line's countdown (its second
  // train is still to come) at its place.
  EXPECT_GT(GoldPixels(*frame, 150, 260, 500, 80), 1500);
  const auto* line = board->simulation().GetListPath()[0].get();
  ASSERT_GT(line->CountdownSeconds(), 0);
  EXPECT_GT(GoldPixels(*frame, line->CountdownPoint().x - 25, line->CountdownPoint().y - 20, 50, 40), 40);
}
