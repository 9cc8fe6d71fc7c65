/*
 * Drives a page slider with simulated pointer moves, clock steps and frames, then checks where it
 * lands, how long that takes and what it reports. A subclass records two protected hooks, and the
 * fixture counts callbacks and the pages announced through RENDER_ITEM. Drags advance when a test
 * calls OnEnterFrame by hand, while page tweens run on the platform's frames, so the helpers drive
 * the two separately. A second fixture uses short vertical rows to check clipping, visibility and
 * the end of the travel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "SDK/ANIMATORS/STransit.h"
#include "SDK/CONTROLS/PAGESLIDER/SPageSliderBase.h"

using namespace SDK::CONTROLS::PAGESLIDER;
using SDK::ANIMATORS::STween;
using SDK::CORE::SSprite;
using controls_test::ControlsTest;
using platform::Create;
using platform::SRef;

namespace {

// Records what reaches the hooks, so the tests see that calls go through the override.
class Slider : public SPageSliderBase {
 public:
  using SPageSliderBase::SPageSliderBase;
  std::vector<int> gotos;
  int throws = 0;
  // Adds both axes so that one helper serves either direction; this works because the slider moves
  // the layer along one axis and leaves the other at 0.
  double layer() const { return layerImage()->_x() + layerImage()->_y(); }
  const std::vector<int32_t>& kept() const { return iLastPosition; }

 protected:
  // Stores n before the base limits it: topPage(33) on 30 rows is kept here as 33, although
  // topPage() then answers 29.
  void GotoPage(int n, bool d) override {
    gotos.push_back(n);
    SPageSliderBase::GotoPage(n, d);
  }
  void ContinueMovePage() override {
    ++throws;
    SPageSliderBase::ContinueMovePage();
  }
};

class PageSliderTest : public ControlsTest {
 protected:
  // Attaches the counters before the slider goes on the stage, because that step announces the
  // first pages and a later listener would miss them.
  SRef<Slider> Make(double w, double h, int pages, bool vertical, int visible, bool onStage = true) {
    SPageSliderBase::PageList list;
    for (int i = 0; i < pages; ++i) list.push_back(Create<SSprite>());
    auto s = Create<Slider>(w, h, list, vertical, visible, [this] { ++clicks; });
    s->SetLinkFuncMovePage([this] { ++moves; });
    s->addEventListener(SPageSliderBase::RENDER_ITEM, [this, s = s.get()](platform::Event& e) {
      auto page = std::get<SRef<platform::Object>>(static_cast<SDK::CORE::SEvent&>(e).param);
      auto list = s->listAllDisplay();
      rendered.push_back(int(std::find(list.begin(), list.end(), page) - list.begin()));
    });
    if (onStage) app->layerWindow()->addChild(s);
    return s;
  }
  // Three pages of 600 x 375, one visible.
  SRef<Slider> Pages3() { return Make(600, 375, 3, false, 1); }
  void Jump(Slider& s, int page) {
    s.topPage(page);
    s.EndAnimate();
  }
  // One owner tick with the pointer at x.
  void Tick(Slider& s, double x, double y = 100) {
    Move(x, y);
    fp->AdvanceTime(16);
    s.OnEnterFrame();
  }
  // Frames until the page tween has ended, the owner ticking too.
  int Settle(Slider& s) {
    // The limit keeps a tween that does not end from hanging the run; a count of 200 then fails
    // the duration check of the drag tests.
    int n = 0;
    while (s.isReturning() && n < 200) {
      fp->Frame(16);
      s.OnEnterFrame();
      ++n;
    }
    return n;
  }
  std::vector<double> VisibleRows(Slider& s) {
    std::vector<double> r;
    auto list = s.listDisplay();
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]->visible()) r.push_back(double(i));
    return r;
  }
  int clicks = 0, moves = 0;
  std::vector<int> rendered;
};

TEST_F(PageSliderTest, NearestPageTiesGoToTheLaterPage) {
  auto s = Pages3();
  for (auto [layer, page] : {std::pair{-250.0, 0}, {-300.0, 1}, {-350.0, 1}, {-1300.0, 2}, {100.0, 0}}) {
    s->layerImage()->_x(layer);
    EXPECT_EQ(s->CalculateTopPage(), page) << layer;
  }
}

// One drag and the state it must lead to. releaseMs must be at least 16 times the number of
// entries in fingers, since each tick uses 16 ms.
struct DragCase {
  const char* name;
  int pages;
  int startPage;
  double pressX;
  std::vector<double> fingers;  // pointer x at each owner tick
  int releaseMs;                // after the press
  int top;
  double target;
  double seconds;  // duration of the page tween
  bool easeOut;    // a throw's table; a snap eases in
  int clicks;
};

class PageSliderDrag : public PageSliderTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(PageSliderDrag, ReleaseSnapsOrThrows) {
  const auto& c = GetParam();
  auto s = Make(600, 375, c.pages, false, 1);
  Jump(*s, c.startPage);
  s->gotos.clear();
  int pressedAt = fp->GetTimer();
  Press(c.pressX, 100);
  ASSERT_TRUE(s->isDrag());
  for (double x : c.fingers) Tick(*s, x);
  // Waits out the rest of the press: five ticks use 80 ms, so a release at 200 ms needs 120 more.
  // This time helps decide between throw and snap.
  fp->AdvanceTime(c.releaseMs - (fp->GetTimer() - pressedAt));
  double before = s->layer();
  Release(c.fingers.empty() ? c.pressX : c.fingers.back(), 100);
  EXPECT_FALSE(s->isDrag());
  EXPECT_EQ(s->throws, c.easeOut ? 1 : 0) << c.name;
  EXPECT_EQ(s->topPage(), c.top) << c.name;
  EXPECT_DOUBLE_EQ(s->posReturn(), c.target) << c.name;
  EXPECT_EQ(clicks, c.clicks) << c.name;

  // The table shows in the first step: an ease-out covers more than a linear share, an ease-in less.
  fp->Frame(16);
  double total = c.target - before;
  // With the finger held at exactly one page, the layer already stands at -600 and total is 0, so
  // there is no share to compute.
  if (total != 0) {
    double share = (s->layer() - before) / total;
    double linear = 1 / (c.seconds * 60);
    if (c.easeOut)
      EXPECT_GT(share, linear) << c.name;
    else
      EXPECT_LT(share, linear) << c.name;
  }
  // The frame run above belongs to the tween, hence the 1. At 60 frames a second, 0.4 s gives 24
  // frames and 5/12 s gives 25.
  int frames = 1 + Settle(*s);
  EXPECT_NEAR(frames, c.seconds * 60, 1) << c.name;
  EXPECT_DOUBLE_EQ(s->layer(), c.target) << c.name;
}

// The same finger path throws at 200 ms and snaps at 800 ms: from -200 the throw goes on to -600,
// while the snap returns to 0, the nearest page. A travel of 10 within 100 ms snaps and clicks; a
// travel of 15 throws and does not click.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, PageSliderDrag,
    ::testing::Values(
        DragCase{"swipe left is capped one window on", 3, 0, 300, {260, 220, 180, 140, 100}, 200, 1, -600, 0.2, true, 0},
        DragCase{"throw past the end stops at the last top page", 3, 2, 500, {480, 460, 440, 420, 400}, 200, 2, -1200, 0.2, true, 0},
        DragCase{"still finger on a page throws without moving", 3, 0, 700, {400, 100, 100, 100, 100, 100}, 300, 1, -600, 0.2, true, 0},
        DragCase{"slow release snaps without a click", 3, 0, 300, {260, 220, 180, 140, 100}, 800, 0, 0, 0.4, false, 0},
        DragCase{"tap snaps and clicks", 3, 1, 300, {290}, 100, 1, -600, 0.4, false, 1},
        DragCase{"a drag of exactly 15 throws", 3, 0, 300, {285}, 100, 0, 0, 0.5, true, 0},
        DragCase{"five pages, throw lasts 5/12 s", 5, 0, 300, {280, 260, 240, 220, 200}, 200, 1, -600, 5.0 / 12, true, 0}),
    [](const auto& info) {
      // GoogleTest accepts letters, digits and underscores in a parameter name. Rows whose names
      // differ only in other characters would clash.
      std::string n = info.param.name;
      for (auto& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(PageSliderTest, KeptPositionsAndDragOffset) {
  auto s = Pages3();
  Press(300, 100);
  for (double x : {290.6, 270.0, 250.0, 230.0, 210.0, 190.0}) Tick(*s, x);
  // Offsets from the press at 300 are kept as whole numbers, the last five of them. Six ticks were
  // made, so the first, -9.4, has dropped out.
  EXPECT_EQ(s->kept(), (std::vector<int32_t>{-30, -50, -70, -90, -110}));
  Tick(*s, 280);  // back towards the press: the largest distance stays
  EXPECT_FALSE(s->IsClick());
  EXPECT_EQ(s->layerImage()->_y(), 0) << "the other axis never moves";
}

TEST_F(PageSliderTest, IsClickLimits) {
  auto s = Pages3();
  Press(300, 100);
  Tick(*s, 285);
  Release(285, 100);
  EXPECT_TRUE(s->IsClick()) << "15 whole units still count as a click";
  // Tick already used 16 ms, so this brings the clock to exactly 500 ms after the press, which
  // still counts. The time goes on running after the release.
  fp->AdvanceTime(500 - 16);
  EXPECT_TRUE(s->IsClick());
  fp->AdvanceTime(1);
  EXPECT_FALSE(s->IsClick());
  Settle(*s);
  Press(300, 100);
  Tick(*s, 284);
  EXPECT_FALSE(s->IsClick());
}

TEST_F(PageSliderTest, TouchOffDuringADragEndsItAndIsClickAnswersTrue) {
  auto s = Pages3();
  Press(300, 100);
  Tick(*s, 100);
  s->touchEnable(false);
  EXPECT_FALSE(s->isDrag());
  EXPECT_TRUE(s->IsClick());
  EXPECT_FALSE(fp->stage().hasEventListener(platform::classic::NativeStage::MOUSE_UP));
  Settle(*s);
  EXPECT_EQ(s->layer(), 0) << "snapped back to the nearest page";
  Press(300, 100);
  Tick(*s, 100);
  EXPECT_EQ(s->layer(), 0) << "presses are ignored while touch is off";
  s->touchEnable(true);
  // The second call must change nothing: one press still moves the layer by the finger's 200
  // units, and one release ends the drag.
  s->touchEnable(true);
  Press(300, 100);
  Tick(*s, 100);
  EXPECT_EQ(s->layer(), -200);
  Release(100, 100);
  EXPECT_FALSE(s->isDrag());
}

TEST_F(PageSliderTest, SnapsAreIgnoredDuringADragAndAPressStopsTheTween) {
  auto s = Pages3();
  s->NextPage();
  fp->Frame(16);
  double mid = s->layer();
  ASSERT_LT(mid, 0);
  Press(300, 100);
  EXPECT_FALSE(s->isReturning());
  fp->Frames(5);
  EXPECT_EQ(s->layer(), mid) << "the tween was stopped by the press";
  s->NextPage();
  EXPECT_FALSE(s->isReturning());
}

// Vertical slider with rows of 450 x 20, 30 rows, 11 visible.
class RowsTest : public PageSliderTest {
 protected:
  // The window is 11 * 20 = 220 long and the rows 30 * 20 = 600, so the layer can travel 380. The
  // positions below follow from that.
  SRef<Slider> Rows(bool onStage = true) { return Make(450, 20, 30, true, 11, onStage); }
};

TEST_F(RowsTest, DefaultClipAndVisibleRange) {
  testing_support::LogRecorder rec;
  auto s = Rows();
  EXPECT_TRUE(rec.Has(SDK::DEBUG::SLoger::Channel::Log,
                      "SPageSliderBase.ApplyMask -> x = -50, y = -6.666667, size = 550x233.333333"));
  EXPECT_EQ(VisibleRows(*s), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  s->layerImage()->_y(-190);
  s->OnEnterFrame();  // idle: nothing refreshes
  EXPECT_EQ(VisibleRows(*s).front(), 0);
  // Half of the 380 units is -190, or 9.5 rows, so row 9 is still partly in the window and must
  // stay visible.
  s->ScrollPos(0.5);
  EXPECT_DOUBLE_EQ(s->layer(), -190);
  EXPECT_DOUBLE_EQ(s->ScrollPos(), 0.5);
  auto v = VisibleRows(*s);
  EXPECT_EQ(v.front(), 9);
  EXPECT_EQ(v.back(), 21);
  EXPECT_EQ(v.size(), 13u);
  EXPECT_EQ(moves, 0) << "ScrollPos does not report a move";
}

// A page is announced when it is first shown: rows 0 to 11 on the stage, then 12 to 21 at half
// way, and none on going back. Turning hiding off shows the last 8 and announces them too.
TEST_F(RowsTest, PagesAreHiddenUntilTheStageAndAnnouncedOnce) {
  auto s = Rows(false);
  EXPECT_TRUE(VisibleRows(*s).empty());
  EXPECT_TRUE(rendered.empty());
  app->layerWindow()->addChild(s);
  EXPECT_EQ(rendered.size(), 12u);
  s->ScrollPos(0.5);
  s->ScrollPos(0);
  s->ScrollPos(0.5);
  std::vector<int> expected;
  for (int i = 0; i <= 21; ++i) expected.push_back(i);
  EXPECT_EQ(rendered, expected);
  s->auto_visible(false);
  EXPECT_EQ(VisibleRows(*s).size(), 30u);
  EXPECT_EQ(rendered.size(), 30u);
  s->ScrollPos(0);
  EXPECT_EQ(VisibleRows(*s).size(), 30u) << "with hiding off, refreshes leave the pages as they are";
}

TEST_F(RowsTest, TopPageMovesAndClampsAndTweenEndsReport) {
  auto s = Rows();
  s->topPage(11);
  s->EndAnimate();
  EXPECT_DOUBLE_EQ(s->layer(), -220);
  // Row 22 would need -440, but the travel ends at -380, so the layer stops there while topPage
  // keeps 22.
  s->topPage(22);
  s->EndAnimate();
  EXPECT_DOUBLE_EQ(s->layer(), -380);
  EXPECT_EQ(s->topPage(), 22);
  s->topPage(33);
  s->EndAnimate();
  EXPECT_EQ(s->topPage(), 29);
  EXPECT_DOUBLE_EQ(s->layer(), -380);
  EXPECT_EQ(s->gotos, (std::vector<int>{11, 22, 33}));

  Jump(*s, 0);
  moves = 0;
  s->NextPage();
  Settle(*s);
  EXPECT_EQ(s->topPage(), 1);
  s->NextPage();
  fp->Frame(16);
  s->NextPage();  // within 0.4 s: the later tween decides
  int ticksBefore = moves;
  for (int i = 0; i < 40; ++i) fp->Frame(16);
  EXPECT_EQ(s->topPage(), 3);
  EXPECT_DOUBLE_EQ(s->layer(), -60);
  EXPECT_EQ(moves - ticksBefore, 2) << "each tween's end calls the move callback";

  Jump(*s, 29);
  // 380 / 20 = 19, so the snap changes the top page from 29 to 19 and the layer stays where it is.
  s->ReturnNearPage();
  EXPECT_EQ(s->topPage(), 19) << "the nearest page that can stand at the start";
  s->EndAnimate();
  EXPECT_DOUBLE_EQ(s->layer(), -380);
}

TEST_F(PageSliderTest, NoPagesGivesMinusOneAndNoCrash) {
  auto s = Make(600, 375, 0, false, 1);
  EXPECT_EQ(s->numVisible(), 0);
  s->NextPage();
  EXPECT_EQ(s->topPage(), -1);
  Settle(*s);
  EXPECT_EQ(s->layer(), 0);
  EXPECT_EQ(s->ScrollPos(), 0);
  s->ScrollPos(0.5);
  s->ReturnNearPage();
  Press(300, 100);
  Tick(*s, 100);
  Release(100, 100);
  Settle(*s);
  EXPECT_EQ(s->lengthAll(), 0);
  EXPECT_TRUE(s->RemoveElements(0, 3).empty());
}

// The window is cut to the two pages there are, which leaves no travel: a throw and a move to page
// 1 both have 0 as their target.
TEST_F(PageSliderTest, FewerPagesThanVisibleStayAtZero) {
  auto s = Make(600, 375, 2, false, 4);
  EXPECT_EQ(s->numVisible(), 2);
  Press(300, 100);
  for (double x : {250, 200, 150, 100}) Tick(*s, x);
  Release(100, 100);
  EXPECT_EQ(s->posReturn(), 0);
  s->topPage(1);
  EXPECT_EQ(s->posReturn(), 0);
  EXPECT_EQ(s->ScrollPos(), 0);
}

// Free is called while a tween runs, because a tween left behind would go on moving the layer of a
// freed slider.
TEST_F(PageSliderTest, FreeStopsTheTweenAndTheListeners) {
  auto s = Pages3();
  s->NextPage();
  s->Free();
  EXPECT_FALSE(STween::IsAnyTween(s->layerImage()));
  EXPECT_FALSE(fp->stage().hasEventListener(platform::classic::NativeStage::MOUSE_UP));
  EXPECT_TRUE(s->listPage().empty());
}

TEST_F(PageSliderTest, OverlayImagesAreUntouchableAndReleasedWithTheSlider) {
  auto s = Pages3();
  auto overlay = app->MakeBlocker();
  s->AddImageMask(overlay);
  EXPECT_FALSE(overlay->touchable());
  s->Free();
  EXPECT_TRUE(overlay->IsReleased());
}

}  // namespace
