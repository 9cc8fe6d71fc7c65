// The level selection on the shipped art: pages for a number of levels, the page it opens
// on, reachable tiles and their stars per profile, arrows and page points, the click rule
// of a touch on a tile, and the places of tiles and controls at two screen widths.
#include "APPLICATION/WINDOW/CWndLevels.h"

#include "MenuFixture.h"
#include "SDK/ANIMATORS/STween.h"

using APPLICATION::GAME::CViewLevel;
using APPLICATION::WINDOW::CWndLevels;
using SDK::CORE::SApplication;
using menu_test::MenuTest;

namespace {

// Opens the level selection over a pack of any chosen size, made of copies of one shipped level.
// SetLevelCount has to run before OpenLevels, because the window builds its tiles and pages from
// the levels CLevel holds at that moment. OpenLevels first closes what an earlier round left open,
// so a test can go through many cases in one run. PageOf and TapTile then find and press tiles
// through the objects on the stage.
class LevelScreen : public MenuTest {
 protected:
  // n copies of the first shipped level.
  void SetLevelCount(int n) {
    pugi::xml_document pack1;
    ASSERT_TRUE(pack1.load_file((appFolder + "/config/levels/pack1.xml").c_str()));
    pugi::xml_document index, pack;
    // An index with a single pack. Its path "p" is only a filler, since the loader below ignores
    // the path and returns the pack built here.
    index.append_child("levels").append_child("pack").append_attribute("path") = "p";
    auto root = pack.append_child("levels");
    for (int i = 0; i < n; ++i) root.append_copy(pack1.document_element().child("level"));
    APPLICATION::DATA::CLevel::initializeLevels(index, [&](const std::string&) { return &pack; });
    ASSERT_EQ(APPLICATION::DATA::CLevel::getNumLevels(), n);
  }
  platform::SRef<CWndLevels> OpenLevels() {
    app->CloseAllWindows();
    return OpenAs<CWndLevels>("CWndLevels");
  }
  // The page a tile lies on and its column and row there.
  static int PageOf(const CWndLevels& w, const CViewLevel& t) {
    // A tile sits in a holder sprite and the holder on a page, so the page is the tile's
    // grandparent. The result is -1 for a tile on none of the pages.
    const auto pages = w.iPageSlider->listDisplay();
    for (size_t i = 0; i < pages.size(); ++i)
      if (t.parent() && t.parent()->parent() == pages[i].get()) return int(i);
    return -1;
  }
  void TapTile(const CViewLevel& t) { Tap(DesignPlace(t).x + 58, DesignPlace(t).y + 58); }
};

TEST_F(LevelScreen, LevelsFillPagesOfTwelveAndTheLastMayHoldOne) {
  Start();
  AddUser();
  struct Case {
    int levels, pages, onLast;
  } cases[] = {{12, 1, 12}, {13, 2, 1}, {24, 2, 12}, {60, 5, 12}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.levels);
    SetLevelCount(c.levels);
    auto w = OpenLevels();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->iPageSlider->numPage(), c.pages);
    ASSERT_EQ(int(w->tiles().size()), c.levels);
    auto last = w->iPageSlider->listDisplay().back();
    EXPECT_EQ(int(last->numChildren()), c.onLast);
    // The last page's first tile is in the top-left slot.
    auto& first = *w->tiles()[size_t((c.pages - 1) * 12)];
    EXPECT_EQ(PageOf(*w, first), c.pages - 1);
    // Half of a column 143 wide: the holder stands at the middle of its slot.
    EXPECT_NEAR(dynamic_cast<SDK::CORE::SSprite*>(first.parent())->_x(), 71.5, 1e-9);
  }
}

TEST_F(LevelScreen, OpensOnTheCurrentLevelsPageWithoutASlide) {
  Start();
  AddUser();
  SetLevelCount(60);
  struct Case {
    // The page is the level index divided by 12, rounded down: 11 is the last on page 0, 12 the
    // first on page 1, and 59 / 12 gives 4.
    int level, page;
  } cases[] = {{0, 0}, {11, 0}, {12, 1}, {13, 1}, {59, 4}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.level);
    CGlobal::iCurLevel = c.level;
    auto w = OpenLevels();
    EXPECT_EQ(w->curPage(), c.page);
    EXPECT_EQ(w->iPageSlider->topPage(), c.page);
    // The layer must already rest at the page's offset; a slide would find it still on the way.
    EXPECT_DOUBLE_EQ(w->iPageSlider->layerImage()->_x(), -c.page * w->iPageSlider->pageWidth());
    EXPECT_FALSE(w->iPageSlider->isReturning());
    EXPECT_TRUE(w->iPageSlider->listDisplay()[size_t(c.page)]->visible());
  }
}

TEST_F(LevelScreen, ReachableTilesAndTheirStarsFollowTheCurrentProfile) {
  Start();
  SetLevelCount(12);
  // Anna reached level 3 and won level 1 on hard and level 6 (earlier, on easy).
  auto anna = AddUser();
  anna->curLevel(2);
  // Level 1 was won on hard and shows three gold stars; level 6 was won on easy and shows one.
  // Level 6 lies past Anna's reach, so its tile is enabled by the win alone, while tiles 3 and 6
  // stay disabled.
  anna->SaveResult(0, 2, 250000);
  anna->SaveResult(5, 0, 10000);
  auto bert = platform::Create<CProfile>("bert");
  // Bert reaches further but has won nothing, so tile 0 must show bronze stars for him; Anna's
  // gold must not carry over.
  bert->curLevel(5);
  CGlobal::iGameProfile->AddProfile(bert);
  const std::string gold = "star_gold_small", bronze = "star_bronze_small_alpha", silver = "star_silver_small";
  struct Case {
    const char* who;
    int profile;  // -1: no store at all
    int tile;
    bool enabled;
    std::vector<std::string> stars;
  } cases[] = {
      {"anna", 0, 0, true, {gold, gold, gold}},
      {"anna", 0, 2, true, {bronze, bronze, bronze}},
      {"anna", 0, 3, false, {silver, silver, silver}},
      {"anna", 0, 5, true, {gold, bronze, bronze}},
      {"anna", 0, 6, false, {silver, silver, silver}},
      {"bert", 1, 0, true, {bronze, bronze, bronze}},
      {"bert", 1, 5, true, {bronze, bronze, bronze}},
      {"bert", 1, 6, false, {silver, silver, silver}},
      {"no profile", -1, 0, true, {bronze, bronze, bronze}},
      {"no profile", -1, 1, false, {silver, silver, silver}},
  };
  // Kept aside because the rounds without a profile clear the global, and later code puts it back.
  auto store = CGlobal::iGameProfile;
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.who) + " tile " + std::to_string(c.tile));
    CGlobal::iGameProfile = c.profile < 0 ? nullptr : store;
    if (c.profile >= 0) store->indexProfile(c.profile);
    auto w = OpenLevels();
    auto& t = *w->tiles()[size_t(c.tile)];
    EXPECT_EQ(t.getEnable(), c.enabled);
    EXPECT_EQ(t.starIds(), c.stars);
    EXPECT_EQ(t.text()->_text(), std::to_string(c.tile + 1));
    EXPECT_EQ(t.text()->_color(), c.enabled ? 0xF9A160u : 0xD7D7D7u);
  }
  // A disabled tile ignores presses.
  CGlobal::iGameProfile = store;
  store->indexProfile(0);
  auto w = OpenLevels();
  TapTile(*w->tiles()[3]);
  fp->Frames(3);
  EXPECT_EQ(Stack(), std::vector<std::string>{"CWndLevels"});
  EXPECT_TRUE(w->_active());
}

TEST_F(LevelScreen, ArrowsAndPagePointsShowWhereThePagesCanGo) {
  Start();
  AddUser();
  struct Case {
    const char* name;
    int levels, current;
    bool left, right;
    // The point of the shown page is the disabled one: level 30 is on page 30 / 12 = 2, so the
    // third entry is false.
    std::vector<bool> points;  // enabled
  } cases[] = {
      {"first of five", 60, 0, false, true, {false, true, true, true, true}},
      {"middle", 60, 30, true, true, {true, true, false, true, true}},
      {"last of five", 60, 59, true, false, {true, true, true, true, false}},
      {"single page", 12, 0, false, false, {false}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLevelCount(c.levels);
    CGlobal::iCurLevel = c.current;
    auto w = OpenLevels();
    auto& s = *w->iPageSlider;
    EXPECT_EQ(s.btnLeft->getEnable(), c.left);
    EXPECT_EQ(s.btnRight->getEnable(), c.right);
    std::vector<bool> points;
    for (auto& p : s.listPoint()) points.push_back(p->getEnable());
    EXPECT_EQ(points, c.points);
  }
  // Points: a centred row 48 apart, 12 below the sheets.
  SetLevelCount(60);
  CGlobal::iCurLevel = 0;
  auto w = OpenLevels();
  auto& s = *w->iPageSlider;
  const auto& pts = s.listPoint();
  // From the left edge of the first point to the right edge of the last, halved, so the width of a
  // point is counted in.
  double mid = (pts.front()->_x() + pts.back()->_x() + pts.back()->_width()) / 2;
  EXPECT_NEAR(mid, s.pageWidth() / 2, 1e-9);
  EXPECT_NEAR(pts[1]->_x() - pts[0]->_x(), 48, 1e-9);
  // Three rows of 125 make sheets 375 high, and 12 more gives 387.
  EXPECT_NEAR(pts[0]->_y(), 387, 1e-9);
  // Another page's point slides there and moves the disabled face to it, with a click.
  int clicks = Clicks();
  TapOn(*pts[3]);
  // The target page changes with the tap itself, while the layer needs the frames below to get
  // there.
  EXPECT_EQ(s.topPage(), 3);
  EXPECT_FALSE(pts[3]->getEnable());
  EXPECT_TRUE(pts[0]->getEnable());
  EXPECT_EQ(Clicks(), clicks + 1);
  fp->Frames(40);
  EXPECT_DOUBLE_EQ(s.layerImage()->_x(), -3 * s.pageWidth());
  // The right arrow goes on by one page, the left back by one.
  TapOn(*s.btnRight);
  EXPECT_EQ(s.topPage(), 4);
  EXPECT_FALSE(s.btnRight->getEnable());
  fp->Frames(40);
  TapOn(*s.btnLeft);
  EXPECT_EQ(s.topPage(), 3);
  EXPECT_TRUE(s.btnRight->getEnable());
  // One click each for the point, the right arrow and the left arrow.
  EXPECT_EQ(Clicks(), clicks + 3);
}

TEST_F(LevelScreen, ALongHoldOrADragOnATileSelectsNothing) {
  Start();
  AddUser();
  SetLevelCount(12);
  struct Case {
    const char* name;
    int holdMs;
    double dy;  // along the tile, so that the pages stay where they are
    bool selects;
  } cases[] = {
      {"tap", 100, 0, true},
      {"small wobble", 100, 10, true},
      {"held 600 ms", 600, 0, false},
      {"dragged 30 units", 100, 30, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Differs from the pressed tile's index 0, so both a selection and its absence show in
    // iCurLevel.
    CGlobal::iCurLevel = 5;
    auto w = OpenLevels();
    auto& t = *w->tiles()[0];
    double x = DesignPlace(t).x + 58, y = DesignPlace(t).y + 40;
    Press(x, y);
    int steps = c.holdMs / 50;
    for (int i = 1; i <= steps; ++i) {
      // Spreads the way over steps of 50 ms: 100 ms is two steps, so a drag of 30 goes to x + 15
      // and then x + 30, and a hold of 600 ms is twelve steps on the spot.
      Move(x + c.dy * i / steps, y);
      fp->Frame(50);
    }
    // Back to the start before the release. A rule that compared only press and release would see
    // no distance and take the drag for a tap.
    Move(x, y);
    fp->Frame(16);
    Release(x, y);
    fp->Frames(3);
    EXPECT_EQ(Stack().back() == "CWndDifficulty", c.selects);
    EXPECT_EQ(CGlobal::iCurLevel, c.selects ? 0 : 5);
    EXPECT_EQ(w->_active(), !c.selects);
  }
}

class LevelPlaces : public LevelScreen, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(LevelPlaces, TilesKeepTheirPlacesWhileThePageAndTheControlsMoveWithTheMargin) {
  Start(GetParam().first, GetParam().second);
  AddUser();
  SetLevelCount(24);
  auto w = OpenLevels();
  const double X = SApplication::X;
  auto& s = *w->iPageSlider;
  EXPECT_NEAR(s.pageWidth(), 572 + X, 1e-9);
  EXPECT_NEAR(s._x(), 114 - X / 2, 1e-9);
  EXPECT_EQ(s._y(), 128);
  for (int i : {0, 3, 5, 11, 12}) {
    SCOPED_TRACE(i);
    auto* holder = dynamic_cast<SDK::CORE::SSprite*>(w->tiles()[size_t(i)]->parent());
    ASSERT_TRUE(holder);
    // Slot within the page, four to a row: tile 11 gives column 3, row 2, and tile 12 is back at
    // column 0, row 0 on the next page.
    int c = i % 12 % 4, r = i % 12 / 4;
    EXPECT_NEAR(holder->_x(), 143 * c + 71.5 + X / 2, 1e-9);
    EXPECT_NEAR(holder->_y(), 125 * r + 62.5, 1e-9);
    // The tilt is checked only as a range, at least -3 and below 3.
    EXPECT_GE(holder->_rotation(), -3);
    EXPECT_LT(holder->_rotation(), 3);
    // In window units, the first page's tiles stand where they do on a 4:3 screen.
    if (i < 12) EXPECT_NEAR(s._x() + holder->_x(), 185.5 + 143 * c, 1e-9);
  }
  EXPECT_NEAR(w->btnMenu->_x(), 534 + X, 1e-9);
  EXPECT_EQ(w->btnMenu->_y(), 538);
  // The right edge of the left arrow and the left edge of the right one stand 296 from the centre
  // at 400, and both move outwards by three quarters of the margin.
  EXPECT_NEAR(s._x() + s.btnLeft->_x(), 104 - s.btnLeft->_width() - 3 * X / 4, 1e-9);
  EXPECT_NEAR(s._x() + s.btnRight->_x(), 696 + 3 * X / 4, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelPlaces, ::testing::Values(std::pair{800, 600}, std::pair{1280, 720}));

TEST_F(LevelScreen, TheMainMenuButtonGoesBackThroughTheOverlay) {
  Start();
  AddUser();
  SetLevelCount(12);
  auto w = OpenLevels();
  int clicks = Clicks();
  TapOn(*w->btnMenu);
  SettleOverlay();
  EXPECT_EQ(Stack(), std::vector<std::string>{"CWndMenu"});
  // w still refers to the closed window, so it can be asked whether it was released.
  EXPECT_TRUE(w->IsReleased());
  EXPECT_EQ(Clicks(), clicks + 1);
}

}  // namespace
