// A playing board drawn mid-run on the offscreen driver: baked track and scenery, trains,
// smoke and a crash flash, on a wide screen; saved as a PNG to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <pugixml.hpp>

#include "APPLICATION/DATA/CInfoLevel.h"
#include "APPLICATION/GAME/CBoard.h"
#include "APPLICATION/GAME/CTrain.h"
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
};

}  // namespace

TEST_F(BoardRender, MidRunWithTrainsSmokeAndACrashFlash) {
  RegisterArt();
  SDK::MATH::SMath::SeedRandomForTests(7);
  // Trains on three lines until two of them crash.
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(
      "<level><line train='2' vagon='6' time='20'><curve p1='-30,160' p2='200,160' p3='440,160' p4='670,160'/></line>"
      "<line train='1' vagon='3' delay='3'><curve p1='300,-30' p2='300,150' p3='300,330' p4='300,510'/>"
      "<simafor>300,60</simafor></line><line train='1' vagon='3' delay='14' reverse='true'>"
      "<curve p1='-30,380' p2='200,380' p3='440,380' p4='670,380'/><simafor>560,380</simafor></line></level>"));
  auto level = std::make_shared<DATA::CInfoLevel>(doc.document_element(), true);
  auto board = platform::Create<GAME::CBoard>(level, nullptr, false, 1.0, "");
  app->layerWindow()->addChild(board);
  int steps = 0;
  while (!board->IsBang() && steps < 5000) {
    board->OnEnterFrame();
    ++steps;
  }
  ASSERT_TRUE(board->IsBang());
  // A few rendered frames let the flash grow on the tween clock.
  for (int i = 0; i < 12; ++i) fp->Frame(16);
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
}
