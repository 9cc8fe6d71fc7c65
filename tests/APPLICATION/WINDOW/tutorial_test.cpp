// The tutorial on the shipped data: its two pages with their demo boards, the page change by
// time and by the points, silence while it is open, closing, and tutorial files of other sizes.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "APPLICATION/GAME/CGameSound.h"
#include "APPLICATION/WINDOW/CWndHowToPlay.h"
#include "FakeAudio.h"
#include "SDK/CORE/SBitmap.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/SOUND/SSoundManager.h"
#include "ShippedWindows.h"

using APPLICATION::WINDOW::CWndHowToPlay;
using platform::SRef;
using testing_support::FakeSound;

namespace {

class Tutorial : public testing_support::ShippedWindows {
 protected:
  void Start(int w = 800, int h = 600) {
    StartShipped(w, h);
    // Every sound of the sound list, counted.
    SDK::SOUND::SSoundManager::ResetForTests();
    pugi::xml_document audio;
    ASSERT_TRUE(audio.load_file((std::string(std::getenv("TOLVARAN_SOURCE_DIR")) + "/data/config/audio.xml").c_str()));
    for (auto n : audio.select_nodes("//*[@id]")) {
      std::string id = n.node().attribute("id").value();
      sounds[id] = std::make_shared<FakeSound>(1000, id);
      SDK::SOUND::SSoundManager::instance().AddSound(sounds[id], id, "sound", 1);
    }
    ASSERT_GT(sounds.size(), 10u);
  }
  void TearDown() override {
    SDK::SOUND::SSoundManager::ResetForTests();
    CWndHowToPlay::ResetForTests();
  }
  int Plays(const std::string& id) { return int(sounds[id]->channels.size()); }
  int AllPlays() {
    int n = 0;
    for (auto& [id, s] : sounds) n += int(s->channels.size());
    return n;
  }
  void Press(const SRef<SDK::BUTTONS::SButtonBitmap>& b) {
    ASSERT_TRUE(b);
    TapCentre(*b);
  }
  // The shown boards of the window, as indices into all of its boards.
  std::vector<int> Shown(const CWndHowToPlay& w) {
    std::vector<int> r;
    for (auto& b : w.boardsShown()) {
      for (std::size_t i = 0; i < w.boards().size(); ++i)
        if (w.boards()[i] == b) r.push_back(int(i));
      EXPECT_EQ(b->parent(), &w);
    }
    return r;
  }
  void ExpectPage(const CWndHowToPlay& w, int page) {
    EXPECT_EQ(w.page(), page);
    EXPECT_EQ(Shown(w), (page == 0 ? std::vector<int>{0, 1} : std::vector<int>{2, 3}));
    EXPECT_EQ(w.page1Button()->getEnable(), page != 0);
    EXPECT_EQ(w.page2Button()->getEnable(), page != 1);
    EXPECT_EQ(w.texts()[size_t(page)]->parent(), &w);
    EXPECT_EQ(w.texts()[size_t(1 - page)]->parent(), nullptr);
  }
  std::map<std::string, std::shared_ptr<FakeSound>> sounds;
};

TEST_F(Tutorial, PagesShowTheirBoardsAndChangeAfterTheirTime) {
  Start();
  auto w = Open<CWndHowToPlay>({false});
  EXPECT_TRUE(CWndHowToPlay::IS_OPEN);
  ASSERT_EQ(w->boards().size(), 4u);
  const double xs[4] = {168, 406, 168, 406};
  for (int i = 0; i < 4; ++i) {
    auto& b = w->boards()[size_t(i)];
    EXPECT_EQ(b->_x(), xs[i]);
    EXPECT_EQ(b->_y(), 158);
    ASSERT_TRUE(b->_scrollRect());
    EXPECT_EQ(b->_scrollRect()->width, CWndHowToPlay::BOARD_WIDTH);
    EXPECT_EQ(b->_scrollRect()->height, CWndHowToPlay::BOARD_HEIGHT);
  }
  ExpectPage(*w, 0);
  const int t = CWndHowToPlay::TimeShowPages();
  ASSERT_EQ(t, 1200);
  // Within its time the left board crashes without taps and the right one wins by its record;
  // the hidden page does not move.
  fp->Frames(t - 5);
  ExpectPage(*w, 0);
  EXPECT_TRUE(w->boards()[0]->IsBang());
  EXPECT_TRUE(w->boards()[1]->IsComplete());
  EXPECT_EQ(w->boards()[2]->record().step(), 0);
  fp->Frames(5);
  ExpectPage(*w, 1);
  EXPECT_FALSE(w->boards()[2]->IsBang());
  fp->Frames(t - 5);
  EXPECT_TRUE(w->boards()[2]->IsBang());
  EXPECT_TRUE(w->boards()[3]->IsComplete());
  fp->Frames(5);
  // Back on page 1, its boards started again.
  ExpectPage(*w, 0);
  EXPECT_FALSE(w->boards()[0]->IsBang());
  EXPECT_FALSE(w->boards()[1]->IsComplete());
  // Trains started, crashed, switched and stopped on every board: not one sound was heard.
  EXPECT_EQ(AllPlays(), 0);
}

TEST_F(Tutorial, ThePointsChangeThePageAtOnceAndRestartTheCount) {
  Start();
  auto w = Open<CWndHowToPlay>({false});
  fp->Frames(600);
  Press(w->page2Button());
  ExpectPage(*w, 1);
  EXPECT_EQ(Plays("btn_click_wav"), 1);
  // The point of the page on view takes no press.
  Press(w->page2Button());
  EXPECT_EQ(Plays("btn_click_wav"), 1);
  fp->Frames(CWndHowToPlay::TimeShowPages() - 10);
  ExpectPage(*w, 1);
  Press(w->page1Button());
  ExpectPage(*w, 0);
  EXPECT_FALSE(w->boards()[0]->IsBang());
  EXPECT_EQ(Plays("btn_click_wav"), 2);
}

class TutorialOnScreen : public Tutorial, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(TutorialOnScreen, TapsOnTheBoardsDoNothingAndCloseCloses) {
  Start(GetParam().first, GetParam().second);
  auto w = Open<CWndHowToPlay>({false});
  Press(w->page2Button());
  // The left board of page 2 plays no record: a switch taken by any of these taps would show
  // in its record.
  auto& left = w->boards()[2];
  const int before = Plays("btn_click_wav");
  using SDK::CORE::SApplication;
  for (double x = 10; x < CWndHowToPlay::BOARD_WIDTH; x += 20)
    for (double y = 10; y < CWndHowToPlay::BOARD_HEIGHT; y += 20) {
      // Nothing of the board is what a touch there finds.
      auto* hit = fp->gpuStage()->hitTest(
          {(SApplication::X + 168 + x) * SApplication::SCALE, (SApplication::Y + 158 + y) * SApplication::SCALE});
      for (auto* o = hit; o; o = o->parent()) ASSERT_NE(o, left.get()) << x << "," << y;
      TapDesign(168 + x, 158 + y);
    }
  EXPECT_EQ(left->record().text(), "");
  EXPECT_EQ(left->simulation().GetListFork().front()->currentBranch(), 0);
  EXPECT_EQ(Plays("btn_click_wav"), before);
  EXPECT_TRUE(IsOpen(w.get()));
  Press(w->closeButton());
  EXPECT_FALSE(IsOpen(w.get()));
  EXPECT_FALSE(CWndHowToPlay::IS_OPEN);
  EXPECT_FALSE(APPLICATION::GAME::CGameSound::MUTED);
  EXPECT_EQ(Plays("btn_click_wav"), before + 1);
  fp->Frames(5);  // stepped once more after leaving the frame list: nothing happens
}

// The scenery of a demo board spans the part of the design area the board shows, on a wide
// screen too.
TEST_P(TutorialOnScreen, TheSceneryCoversEachBoard) {
  Start(GetParam().first, GetParam().second);
  auto w = Open<CWndHowToPlay>({false});
  ASSERT_EQ(w->boards().size(), 4u);
  const double fit = CWndHowToPlay::BOARD_HEIGHT / 600;
  for (auto& board : w->boards()) {
    ASSERT_TRUE(board->layerArt());
    ASSERT_EQ(board->layerArt()->children().size(), 1u);
    auto* art = dynamic_cast<SDK::CORE::SBitmap*>(board->layerArt()->children()[0].get());
    ASSERT_TRUE(art);
    EXPECT_LE(art->_x(), 0);
    EXPECT_LE(art->_y(), 0);
    EXPECT_GE(art->_x() + art->_width(), 800 * fit - 1);
    EXPECT_GE(art->_y() + art->_height(), 600 * fit - 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, TutorialOnScreen, ::testing::Values(std::pair{800, 600}, std::pair{1280, 720}));

TEST_F(Tutorial, AFileWithAnotherNumberOfLevelsShowsWhatItCan) {
  Start();
  auto full = SDK::LOADER::SResource::instance()->GetXMLFile("tutorial.xml");
  ASSERT_TRUE(full);
  for (int count : {0, 1, 3, 5}) {
    SCOPED_TRACE(count);
    auto doc = std::make_shared<pugi::xml_document>();
    auto root = doc->append_child("root");
    std::vector<pugi::xml_node> levels;
    for (auto l : full->document_element().children("level")) levels.push_back(l);
    for (int i = 0; i < count; ++i) root.append_copy(levels[size_t(i % 4)]);
    SDK::LOADER::SResource::instance()->AddXMLFile("tutorial.xml", doc, false);
    testing_support::LogRecorder rec;
    auto w = Open<CWndHowToPlay>({false});
    EXPECT_EQ(int(w->boards().size()), std::min(count, 4));
    EXPECT_EQ(rec.Has(SDK::DEBUG::SLoger::Channel::Warning,
                      "CWndHowToPlay -> MakeLevels -> Count Levels = " + std::to_string(count) + ", Must be = 4"),
              count != 4);
    // Both pages come and go with the boards there are.
    fp->Frames(2 * CWndHowToPlay::TimeShowPages() + 10);
    EXPECT_EQ(w->page(), 0);
    EXPECT_EQ(int(w->boardsShown().size()), std::clamp(count, 0, 2));
    app->CloseAllWindows();
    fp->Frames(2);
  }
  SDK::LOADER::SResource::instance()->AddXMLFile("tutorial.xml", full, false);
}

}  // namespace
