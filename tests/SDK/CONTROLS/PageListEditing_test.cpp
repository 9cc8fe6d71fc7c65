/*
 * Checks how a vertical page slider keeps its page order, positions and extra length right when
 * pages are resized, removed, added or filtered. Each test starts from five equal rows, makes an
 * edit, then compares the order as row indexes and the positions as plain numbers. Edits may start
 * an animated return of the strip, so tests that need its final place end the animation first.
 * Tests with several cases rebuild the slider for each one, because edits add up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ControlsFixture.h"
#include "SDK/CONTROLS/PAGESLIDER/SPageSliderBase.h"

using namespace SDK::CONTROLS::PAGESLIDER;
using SDK::CORE::SSprite;
using platform::Create;
using platform::SRef;

namespace {

// Vertical slider, rows of 300 x 20, five rows at 0 to 80, two visible, layer at 0.
class EditTest : public controls_test::ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    Fresh();
  }
  void Fresh() {
    // On the first call there is no slider yet. Later the old one is taken off the window and
    // freed before its reference is replaced, so two sliders never share the window.
    if (s) {
      app->layerWindow()->removeChild(s.get());
      s->Free();
    }
    rows.clear();
    for (int i = 0; i < 5; ++i) rows.push_back(Create<SSprite>());
    a = Create<SSprite>();
    b = Create<SSprite>();
    s = Create<SPageSliderBase>(300, 20, rows, true, 2);
    app->layerWindow()->addChild(s);
  }
  std::vector<double> Positions() const {
    std::vector<double> r;
    for (auto& p : s->listPage()) r.push_back(p->pos());
    return r;
  }
  // Page order as indexes into the first rows; A and B added later are 10 and 11.
  std::vector<int> Order(const SPageSliderBase::PageList& list) const {
    std::vector<int> r;
    for (auto& p : list) {
      auto it = std::find(rows.begin(), rows.end(), p);
      // Pages are matched by identity, and -1 marks a sprite that is neither a first row nor a or
      // b.
      r.push_back(it != rows.end() ? int(it - rows.begin()) : p == a ? 10 : p == b ? 11 : -1);
    }
    return r;
  }
  double Layer() const { return s->layerImage()->_y(); }
  SPageSliderBase::PageList rows;
  SRef<SSprite> a, b;
  SRef<SPageSliderBase> s;
};

TEST_F(EditTest, LengthChangeMovesLaterRowsByWholeUnitsAndShowsThePageEnd) {
  struct Case {
    double length;
    std::vector<double> positions;
    double delta, target;
  } cases[] = {{50, {0, 20, 70, 90, 110}, 30, -30}, {25.7, {0, 20, 45, 65, 85}, 5.7, -5.7}};
  for (const auto& c : cases) {
    Fresh();
    s->ChangePageByID(1, c.length);
    EXPECT_EQ(Positions(), c.positions) << c.length;
    EXPECT_NEAR(s->deltaLength(), c.delta, 1e-12);
    // Only the positions of later rows lose the fraction; the page itself keeps its exact length.
    EXPECT_DOUBLE_EQ(s->listPage()[1]->length(), c.length);
    EXPECT_TRUE(s->isReturning());
    EXPECT_DOUBLE_EQ(s->posReturn(), c.target);
    s->EndAnimate();
    EXPECT_DOUBLE_EQ(Layer(), c.target);
  }
  // This reads the slider of the last case: the final row starts at 85 and is 20 long, so the
  // total is 105, not 105.7.
  EXPECT_DOUBLE_EQ(s->lengthAll(), 105) << "the last row ends at its whole-unit position";
}

TEST_F(EditTest, OutOfRangeAndUnknownPagesChangeNothing) {
  s->ChangePageByID(5, 50);
  s->ChangePageByID(-1, 50);
  s->ChangePageByItem(a, 50);
  EXPECT_EQ(Positions(), (std::vector<double>{0, 20, 40, 60, 80}));
  s->ChangePageByItem(rows[3], 30, false);
  EXPECT_EQ(Positions(), (std::vector<double>{0, 20, 40, 60, 90}));
  EXPECT_FALSE(s->isReturning()) << "not moved when asked not to";
}

TEST_F(EditTest, RemovingAChangedRowTakesItsExtraLengthAway) {
  s->ChangePageByID(1, 50);
  s->EndAnimate();
  auto out = s->RemoveElements(1, 1);
  EXPECT_EQ(Order(out), (std::vector<int>{1}));
  EXPECT_EQ(out[0]->parent(), nullptr);
  EXPECT_FALSE(out[0]->IsReleased()) << "handed back, not freed";
  EXPECT_EQ(s->deltaLength(), 0);
  EXPECT_EQ(Positions(), (std::vector<double>{0, 20, 40, 60}));
  EXPECT_EQ(Order(s->listAllDisplay()), (std::vector<int>{0, 2, 3, 4}));
  EXPECT_EQ(s->numPage(), 4);
}

// The cases cover swapped ends, ranges wholly past either end, and ranges that are cut to the
// list: -2 to 1 removes rows 0 and 1. Both ends are inclusive.
TEST_F(EditTest, RemovalRanges) {
  struct Case {
    int jb, je;
    std::vector<int> removed, left;
  } cases[] = {{3, 1, {1, 2, 3}, {0, 4}},
               {7, 9, {}, {0, 1, 2, 3, 4}},
               {-5, -2, {}, {0, 1, 2, 3, 4}},
               {-2, 1, {0, 1}, {2, 3, 4}},
               {0, 99, {0, 1, 2, 3, 4}, {}}};
  for (const auto& c : cases) {
    Fresh();
    EXPECT_EQ(Order(s->RemoveElements(c.jb, c.je)), c.removed) << c.jb << ".." << c.je;
    EXPECT_EQ(Order(s->listDisplay()), c.left) << c.jb << ".." << c.je;
  }
  EXPECT_EQ(s->numVisible(), 0);
}

TEST_F(EditTest, AddingAtAnIndexReversesTheAddedSprites) {
  // The order comes out as if each sprite were inserted at index 2 in turn: a goes in first, then
  // b takes its place and pushes a to 3. Without an index, as in the later call, the page goes to
  // the end.
  s->AddElements({a, b}, 2);
  EXPECT_EQ(Order(s->listDisplay()), (std::vector<int>{0, 1, 11, 10, 2, 3, 4}));
  EXPECT_EQ(Order(s->listAllDisplay()), (std::vector<int>{0, 1, 11, 10, 2, 3, 4}));
  EXPECT_EQ(Positions(), (std::vector<double>{0, 20, 40, 60, 80, 100, 120}));
  EXPECT_EQ(a->parent(), s->layerImage().get());
  Fresh();
  s->AddElements({a});
  s->AddElements({b}, 0);
  EXPECT_EQ(Order(s->listAllDisplay()), (std::vector<int>{11, 0, 1, 2, 3, 4, 10}));
}

TEST_F(EditTest, AddedPagesAreAnnouncedAtOnceWhileHidingIsOff) {
  int announced = 0;
  s->addEventListener(SPageSliderBase::RENDER_ITEM, [&](platform::Event&) { ++announced; });
  s->auto_visible(false);
  // Reset after the switch, so that only the announcement caused by the added page is counted.
  announced = 0;
  s->AddElements({a});
  EXPECT_TRUE(a->visible());
  EXPECT_EQ(announced, 1);
}

TEST_F(EditTest, FilterShowsTheOthersAndAnEmptyFilterRestoresTheFirstOrder) {
  // Row 2 grows to 30, so the rows start at 0, 20, 40, 70 and 90. With rows 1 and 3 filtered out,
  // row 2 starts at 20 and row 4 at 20 + 30 = 50.
  s->ChangePageByID(2, 30, false);
  s->ApplyFilter({rows[1], rows[3]});
  EXPECT_EQ(Order(s->listDisplay()), (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(Positions(), (std::vector<double>{0, 20, 50}));
  EXPECT_EQ(s->deltaLength(), 10) << "the kept page keeps its extra length";
  EXPECT_EQ(rows[1]->parent(), nullptr);
  EXPECT_FALSE(s->isReturning()) << "the strip stands still at its new place";
  s->ApplyFilter({});
  EXPECT_EQ(Order(s->listDisplay()), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(Positions(), (std::vector<double>{0, 20, 40, 70, 90}));
  EXPECT_EQ(rows[1]->parent(), s->layerImage().get());
}

}  // namespace
