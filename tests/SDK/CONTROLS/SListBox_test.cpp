/*
 * Tests a scrolling list box through a subclass shaped like the player list. Rows are added to the
 * box, which is then scrolled, touched, hovered or edited; the tests read back the scroll, the
 * selection, the highlight, and each row's position and alpha. The subclass also logs every draw
 * call, so a test can tell which rows were redrawn and in what order. A touched slot plus the
 * scroll gives the row index, which is why many tests scroll first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "SDK/CONTROLS/SListBox.h"
#include "SDK/TEXT/SFontManager.h"

using namespace SDK::CONTROLS;
using controls_test::ControlsTest;
using platform::Create;
using platform::SRef;

namespace {

using SDK::TEXT::STextField;

// The player list's shape: name rows of 38 units in a font of 45, five shown, 375 wide. Like
// the player list it frees its own rows when it clears.
class Rows : public SListBox {
 public:
  Rows() : SListBox(5, 38, 375) {}
  void Add(int count) {
    for (int i = 0; i < count; ++i) {
      auto f = Create<STextField>(std::string("arial"), 45, 0xFFFFFF);
      // The number is the count before the row is added, so in a fresh box name and index agree
      // until the first removal.
      f->_text("Player " + std::to_string(getCount()));
      add(f);
    }
  }
  // The index is not checked, so callers must keep it from 0 to getCount() - 1.
  SRef<STextField> row(int i) const { return iList[size_t(i)]; }
  std::vector<std::string> Names() const {
    std::vector<std::string> r;
    for (auto& f : iList) r.push_back(f->_text());
    return r;
  }
  void Clear() override {
    // The rows must be freed before the base Clear runs, because that empties iList and with it
    // the way to reach them.
    if (freeRowsOnClear)
      for (auto& f : iList) f->Free();
    SListBox::Clear();
  }
  std::vector<std::string> draws;
  bool customLooks = false;
  bool freeRowsOnClear = false;

 protected:
  void drawLight(int n) override {
    // The call is logged before customLooks is tested, so the record is complete even when the
    // base look is skipped.
    draws.push_back("L" + std::to_string(n));
    if (!customLooks) SListBox::drawLight(n);
  }
  void drawSelect(int n) override {
    draws.push_back("S" + std::to_string(n));
    if (!customLooks) SListBox::drawSelect(n);
  }
  void drawUnselect(int n) override {
    draws.push_back("U" + std::to_string(n));
    if (!customLooks) SListBox::drawUnselect(n);
  }
};

class ListBoxTest : public ControlsTest {
 protected:
  void TearDown() override {
    ControlsTest::TearDown();
    SDK::TEXT::SFontManager::ResetForTests();
  }
  SRef<Rows> Make(int rows) {
    auto b = Create<Rows>();
    b->_x(100);
    b->_y(100);
    b->Add(rows);
    app->layerWindow()->addChild(b);
    return b;
  }
  std::vector<double> Shown(const Rows& b) {
    std::vector<double> r;
    for (int i = 0; i < b.getCount(); ++i)
      if (b.row(i)->visible()) r.push_back(i * 1000 + b.row(i)->_y());
    return r;
  }
};

TEST_F(ListBoxTest, ScrollingHoldsTheFirstRowInRange) {
  auto b = Make(7);
  // Seven rows in five slots allow a first row of at most 7 - 5 = 2, so a scroll by 10 stops
  // there.
  b->scrollList(10);
  EXPECT_EQ(b->getScroll(), 2);
  EXPECT_EQ(Shown(*b), (std::vector<double>{2000, 3038, 4076, 5114, 6152}));
  b->scrollList(-1);
  EXPECT_EQ(b->getScroll(), 1);
  b->setScroll(-3);
  EXPECT_EQ(b->getScroll(), 0);

  auto few = Make(3);
  few->scrollList(1);
  EXPECT_EQ(few->getScroll(), 0);
  few->setScroll(4);
  EXPECT_EQ(few->getScroll(), 0);
  EXPECT_EQ(Shown(*few).size(), 3u);
}

TEST_F(ListBoxTest, TouchSelectsTheRowUnderThePointerOfAScrolledList) {
  auto b = Make(7);
  b->setScroll(2);
  // 2.5 * 38 is 95 units down the box, the middle of slot 2; with a scroll of 2 that is row 4.
  Press(150, 100 + 2.5 * 38);
  EXPECT_EQ(b->isNumSelect(), 4);
  EXPECT_DOUBLE_EQ(b->row(4)->_alpha(), 0.5);
  EXPECT_DOUBLE_EQ(b->row(0)->_alpha(), 1);
  Release(150, 195);
}

TEST_F(ListBoxTest, EmptySlotsBelowTheRowsAnswerWithNoRow) {
  auto b = Make(3);
  // 4.5 * 38 falls in slot 4, while the three rows fill only slots 0 to 2.
  Press(150, 100 + 4.5 * 38);  // on the hit area, below the last row
  EXPECT_EQ(b->isNumSelect(), -1);
  Release(150, 271);
  b->setScroll(0);
}

TEST_F(ListBoxTest, HighlightFollowsThePointerAndSparesTheSelection) {
  auto b = Make(4);
  b->selectLine(1);
  b->draws.clear();
  fp->Hover(150, 100 + 0.5 * 38);
  fp->ProcessTouches();
  EXPECT_EQ(b->numLight(), 0);
  // Row 1 is selected, so the highlight pass leaves it out; drawing it as unselected would wipe
  // its look.
  EXPECT_EQ(b->draws, (std::vector<std::string>{"L0", "U2", "U3"}));
  EXPECT_DOUBLE_EQ(b->row(0)->_alpha(), 0.25);
  fp->Hover(150, 100 + 0.7 * 38);  // same row: nothing drawn
  fp->ProcessTouches();
  EXPECT_EQ(b->draws.size(), 3u);
  fp->Hover(700, 500);  // off the box
  fp->ProcessTouches();
  // Leaving the box sets the highlight to none and restores row 0 to full alpha, while the
  // selected row keeps 0.5.
  EXPECT_EQ(b->numLight(), -1);
  EXPECT_DOUBLE_EQ(b->row(0)->_alpha(), 1);
  EXPECT_DOUBLE_EQ(b->row(1)->_alpha(), 0.5);
}

TEST_F(ListBoxTest, SelectingDrawsEveryRowOnceAndTheSelectedRowNotAgain) {
  auto b = Make(3);
  b->selectLine(2);
  EXPECT_EQ(b->draws, (std::vector<std::string>{"U0", "U1", "S2"}));
  // Neither the same row again nor an index outside 0 to 2 may draw anything, so the record stays
  // at three entries.
  b->selectLine(2);
  b->selectLine(3);
  b->selectLine(-1);
  EXPECT_EQ(b->draws.size(), 3u);
}

TEST_F(ListBoxTest, RemovingTheSelectedRowLeavesNoSelection) {
  auto b = Make(7);
  b->setScroll(1);
  Press(150, 100 + 0.5 * 38);  // the player's touch on the first row shown
  Release(150, 100 + 0.5 * 38);
  ASSERT_EQ(b->isNumSelect(), 1);
  b->remove(-1);
  b->remove(7);
  EXPECT_EQ(b->getCount(), 7);
  // Keeps a reference to the row, since the box drops its own on removal and the row is inspected
  // and freed below.
  auto removed = b->row(1);
  b->remove(b->isNumSelect());
  EXPECT_EQ(b->isNumSelect(), -1);
  EXPECT_EQ(removed->parent(), nullptr);
  EXPECT_FALSE(removed->IsReleased()) << "the box never frees a row";
  EXPECT_EQ(b->Names(), (std::vector<std::string>{"Player 0", "Player 2", "Player 3", "Player 4", "Player 5", "Player 6"}));
  EXPECT_DOUBLE_EQ(b->row(1)->_y(), 0) << "the rows behind move up";
  EXPECT_TRUE(b->row(5)->visible()) << "the sixth name comes into view";
  // Six rows are left and the scroll is still 1, so rows 1 to 5 fill the five slots and row 5
  // takes the last.
  EXPECT_DOUBLE_EQ(b->row(5)->_y(), 4 * 38);
  b->remove(-1);  // the delete button again, with nothing selected
  EXPECT_EQ(b->getCount(), 6);
  b->selectLine(1);
  EXPECT_EQ(b->isNumSelect(), 1);
  EXPECT_EQ(b->row(1)->_text(), "Player 2");
  EXPECT_DOUBLE_EQ(b->row(1)->_alpha(), 0.5);
  removed->Free();

  b->remove(b->isNumSelect());  // a row below the first one shown: the view stays put
  // Five rows would now fit without scrolling, but the view is not pulled back: rows 1 to 4 show
  // and the fifth slot stays empty. Only when the scroll points past the last row does it return,
  // as the single remaining row shows below.
  EXPECT_EQ(b->getScroll(), 1);
  EXPECT_FALSE(b->row(0)->visible());
  EXPECT_DOUBLE_EQ(b->row(1)->_y(), 0);
  EXPECT_DOUBLE_EQ(b->row(4)->_y(), 3 * 38);
  while (b->getCount() > 1) b->remove(b->getCount() - 1);
  EXPECT_EQ(b->getScroll(), 0) << "a view past the last row comes back";
  EXPECT_TRUE(b->row(0)->visible());
}

TEST_F(ListBoxTest, ClearReturnsToTheStartAndNewRowsKeepTheirLook) {
  auto b = Make(3);
  b->freeRowsOnClear = true;
  b->setScroll(1);
  b->selectLine(0);
  auto old = b->row(0);
  b->Clear();
  EXPECT_EQ(b->getCount(), 0);
  EXPECT_EQ(b->getScroll(), 0);
  EXPECT_EQ(b->isNumSelect(), -1);
  EXPECT_EQ(b->numLight(), -1);
  EXPECT_EQ(old->parent(), nullptr);
  EXPECT_TRUE(old->IsReleased()) << "the subclass frees what it made";
  b->draws.clear();
  // Adding rows calls none of the draw methods, so a new row keeps whatever look its maker gave
  // it.
  b->Add(2);
  EXPECT_TRUE(b->draws.empty());
  EXPECT_DOUBLE_EQ(b->row(0)->_alpha(), 1);
}

TEST_F(ListBoxTest, SubclassLooksReplaceTheBaseOnes) {
  auto b = Make(3);
  b->customLooks = true;
  b->selectLine(0);
  // Selection itself does not touch the alpha; the halving comes from the base drawSelect, which
  // this subclass now skips.
  EXPECT_DOUBLE_EQ(b->row(0)->_alpha(), 1);
}

TEST_F(ListBoxTest, FreeStopsListeningAndReleasesTheHitAreaButNoRow) {
  auto b = Make(3);
  auto row = b->row(0);
  b->Free();
  // Freeing the box empties its list but leaves the row sprites alive, so their maker still has to
  // free them.
  EXPECT_FALSE(row->IsReleased());
  EXPECT_EQ(b->getCount(), 0);
  Press(150, 110);  // nothing listens any more
  Release(150, 110);
}

}  // namespace
