// Controls driven by seeded random sequences of calls and pointer input, checking after every
// step what must always hold, and callbacks that free their own control.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "SDK/CONTROLS/PAGESLIDER/SPageSliderBase.h"
#include "SDK/CONTROLS/SListBox.h"
#include "SDK/CONTROLS/SSlider.h"
#include "SDK/TEXT/SFontManager.h"

using namespace SDK::CONTROLS;
using SDK::CONTROLS::PAGESLIDER::SPageSliderBase;
using SDK::CORE::SSprite;
using controls_test::ControlsTest;
using platform::Create;
using platform::SRef;

namespace {

// The generator is shared by the helpers and reseeded by each test at the start of a round, so a
// failing seed can be replayed without running the earlier ones. Adding or reordering a draw
// changes the sequence that follows for that seed.
class RobustnessTest : public ControlsTest {
 protected:
  void TearDown() override {
    ControlsTest::TearDown();
    SDK::TEXT::SFontManager::ResetForTests();
  }
  std::mt19937 rng;
  // Both ends are included, so Int(0, 7) can return 7 and a switch on it needs eight cases.
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
};

class Names : public SListBox {
 public:
  Names(int visible, double step) : SListBox(visible, step, 300) {}
  void Add() {
    auto f = Create<SDK::TEXT::STextField>(std::string("arial"), 20, 0xFFFFFF);
    // The counter never goes back when rows are removed or cleared, so each name within a box is
    // unique.
    f->_text("name " + std::to_string(made++));
    add(f);
  }
  const std::vector<SRef<Row>>& rows() const { return iList; }
  int made = 0;
};

TEST_F(RobustnessTest, ListBoxUnderRandomEditsAndTouchesShowsItsRowsInOrder) {
  for (unsigned seed = 1; seed <= 150; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    rng.seed(seed);
    const int visible = Int(1, 5);
    auto b = Create<Names>(visible, 30);
    b->_x(100);
    b->_y(100);
    app->layerWindow()->addChild(b);
    for (int i = Int(0, 8); i > 0; --i) b->Add();
    for (int step = 0; step < 60; ++step) {
      switch (Int(0, 7)) {
        case 0: b->Add(); break;
        // The range reaches two past either end of the valid indexes, so calls that must be
        // ignored are mixed with real removals.
        case 1: b->remove(Int(-2, b->getCount() + 1)); break;
        case 2: b->remove(b->isNumSelect()); break;  // the player list's delete button
        case 3: b->scrollList(Int(-3, 3)); break;
        case 4: b->setScroll(Int(-2, 10)); break;
        case 5: b->selectLine(Int(-2, b->getCount() + 1)); break;
        case 6: {
          // The touch may land up to 20 units above or below the visible slots, so misses are
          // tried along with hits on rows and empty slots.
          double y = 100 + Real(-20, visible * 30 + 20);
          Press(150, y);
          Release(150, y);
          break;
        }
        case 7:
          // Clearing happens in about one step in 48 (1/8 times 1/6), rare enough for lists to
          // grow and scroll between clears.
          if (Int(0, 5) == 0) b->Clear();
          break;
      }
      const int n = b->getCount();
      ASSERT_GE(b->getScroll(), 0);
      // A removal below the first row shown keeps the view, so slots may stay empty; but a
      // list with rows always shows one.
      ASSERT_LT(b->getScroll(), std::max(1, n)) << "a list with rows shows at least one";
      ASSERT_GE(b->isNumSelect(), -1);
      // Counts the visible rows met so far, which is also the slot the next one must occupy. With
      // scroll 2, three slots and four rows, rows 2 and 3 must sit at 0 and 30, and the final
      // count must be min(3, 4 - 2) = 2.
      int shown = 0;
      for (int i = 0; i < n; ++i) {
        auto& row = b->rows()[size_t(i)];
        // Rows scrolled out of view are hidden but stay children of the box, so the parent is
        // checked before the visibility.
        ASSERT_EQ(row->parent(), b.get());
        if (!row->visible()) continue;
        ASSERT_EQ(i, b->getScroll() + shown) << "shown rows follow each other from the first shown";
        ASSERT_DOUBLE_EQ(row->_y(), shown * 30.0);
        ++shown;
      }
      ASSERT_EQ(shown, std::min(visible, n - b->getScroll()));
    }
    b->Free();
  }
}

TEST_F(RobustnessTest, PageSliderUnderRandomEditsAndDragsKeepsItsPagesConsistent) {
  for (unsigned seed = 1; seed <= 120; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    rng.seed(seed);
    const bool vertical = Int(0, 1) == 1;
    const int want = Int(1, 3);
    SPageSliderBase::PageList pages;
    for (int i = Int(0, 6); i > 0; --i) pages.push_back(Create<SSprite>());
    auto s = Create<SPageSliderBase>(200, 150, pages, vertical, want, [] {});
    s->SetLinkFuncMovePage([] {});
    s->_x(100);
    s->_y(100);
    app->layerWindow()->addChild(s);
    std::string ops;  // the calls so far, for the failure message
    for (int step = 0; step < 80; ++step) {
      const int n = s->numPage();
      const int op = Int(0, 13);
      // Only the operation numbers are kept; their arguments come back by running the same seed
      // again.
      ops += std::to_string(op) + " ";
      switch (op) {
        case 0: Press(Real(100, 300), Real(100, 250)); break;
        case 1:
          Move(Real(0, 700), Real(0, 500));
          // The clock moves by a varying amount between pointer moves, so drags of very different
          // speeds are tried.
          fp->AdvanceTime(Int(1, 300));
          s->OnEnterFrame();
          break;
        case 2: Release(Real(0, 700), Real(0, 500)); break;
        case 3: Int(0, 1) ? s->NextPage() : s->PrevPage(); break;
        case 4: s->topPage(Int(-2, n + 2)); break;
        // The two ends are drawn independently, so the range may be reversed, partly outside the
        // list or wholly outside it.
        case 5: s->RemoveElements(Int(-2, n + 1), Int(-2, n + 1)); break;
        case 6: {
          SPageSliderBase::PageList more;
          for (int i = Int(0, 3); i > 0; --i) more.push_back(Create<SSprite>());
          s->AddElements(more, Int(-1, n + 1));
          break;
        }
        case 7: s->ChangePageByID(Int(-1, n), Real(0, 400), Int(0, 1) == 1); break;
        case 8: {
          SPageSliderBase::PageList out;
          // Draws from all pages, including those a former filter has hidden, and takes about one
          // in four. The result may be empty, which removes the filter.
          for (auto& p : s->listAllDisplay())
            if (Int(0, 3) == 0) out.push_back(p);
          s->ApplyFilter(out);
          break;
        }
        case 9: s->touchEnable(Int(0, 1) == 1); break;
        case 10: s->ScrollPos(Real(0, 1)); break;
        case 11:
          // Between 1 and 40 frames run, so the next call may find a page movement finished or
          // still under way.
          for (int i = Int(1, 40); i > 0; --i) {
            fp->Frame(16);
            s->OnEnterFrame();
          }
          break;
        case 12: s->EndAnimate(); break;
        case 13: s->ReturnNearPage(); break;
      }
      SCOPED_TRACE("calls " + ops);
      // Counted again because the operation may have added, removed or filtered pages since n was
      // read.
      const int pagesNow = s->numPage();
      ASSERT_EQ(int(s->listDisplay().size()), pagesNow);
      ASSERT_EQ(s->numVisible(), std::min(want, pagesNow));
      if (pagesNow > 0) {  // with no pages the top page names nothing
        ASSERT_GE(s->topPage(), 0);
        ASSERT_LT(s->topPage(), pagesNow);
      }
      // A division by a zero length or zero elapsed time would show up here as an infinite or
      // undefined position, which later steps would carry on.
      ASSERT_TRUE(std::isfinite(s->layerImage()->_x()) && std::isfinite(s->layerImage()->_y()));
      double scroll = s->ScrollPos();
      ASSERT_TRUE(scroll >= 0 && scroll <= 1) << scroll;
      int top = s->CalculateTopPage();
      // With no pages the lower bound is -1, the answer for "no page"; with at least one page it
      // is 0.
      ASSERT_GE(top, std::min(0, pagesNow - 1));
      for (auto& p : s->listDisplay()) ASSERT_EQ(p->parent(), s->layerImage().get());
    }
    s->Free();
    fp->Frames(40);  // a tween still running must not reach the freed slider
  }
}

// A knob on a 0 ... 100 track.
class Knob : public SSlider {
 public:
  explicit Knob(FuncChange f) : SSlider(0, 100, false, std::move(f)) {}
};

TEST_F(RobustnessTest, CallbacksMayFreeTheirOwnControl) {
  // Each callback frees its control, then reads what it captured: freeing must not destroy
  // the callback while it runs.
  std::vector<std::string> heard;
  const std::string word(40, 'x');  // on the heap, so a freed capture is a freed block
  {
    // The variable is declared before the control is made because the callback captures it by
    // reference and is itself an argument of the constructor. The other two blocks follow the same
    // pattern.
    SRef<Knob> knob;
    knob = Create<Knob>([&, word](SSlider* s) {
      s->Free();
      heard.push_back(word);
    });
    // Setting the value calls the change callback from inside setProcent, so the knob is freed
    // while its own method is still running.
    knob->setProcent(30);
  }
  {
    SRef<SPageSliderBase> s;
    SPageSliderBase::PageList pages{Create<SSprite>(), Create<SSprite>()};
    s = Create<SPageSliderBase>(200, 150, pages, false, 1, [&, word] {
      s->Free();
      heard.push_back(word);
    });
    s->_x(100);
    s->_y(100);
    app->layerWindow()->addChild(s);
    // A press and release at the same point is a click, not a drag, and so reaches the callback
    // given to the constructor.
    Press(150, 150);
    Release(150, 150);
  }
  {
    SRef<SPageSliderBase> s;
    SPageSliderBase::PageList pages{Create<SSprite>(), Create<SSprite>()};
    s = Create<SPageSliderBase>(200, 150, pages, false, 1);
    s->SetLinkFuncMovePage([&, word] {
      s->Free();
      heard.push_back(word);
    });
    app->layerWindow()->addChild(s);
    s->NextPage();
    // The move callback comes from the running animation, so frames must pass before it can free
    // the slider.
    fp->Frames(40);
  }
  // Exactly three entries also show that each callback ran once and was not called again after
  // freeing its control.
  EXPECT_EQ(heard, std::vector<std::string>(3, word));
}

}  // namespace
