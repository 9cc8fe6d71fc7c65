// The board's views over its model on a running shell: the pixel hit test of a drawn car
// agrees with the simulation's design-unit test, and taps that land on a control above the
// board stay with the control.
#include <gtest/gtest.h>

#include "APPLICATION/GAME/CBoard.h"
#include "APPLICATION/GAME/CBoardView.h"
#include "APPLICATION/GAME/CSimafor.h"
#include "APPLICATION/GAME/CTrain.h"
#include "LevelFixture.h"
#include "SDK/CORE/SBitmap.h"
#include "PackagedFonts.h"
#include "ShellFixture.h"

using namespace APPLICATION::GAME;
using SDK::CORE::SApplication;
using fixture::Level;
using fixture::Line;

namespace {

// Takes taps at all times, so when a tap has no effect on the semaphore the owner is not the
// cause.
struct Owner : IBoardOwner {
  void ShowLeftTrain(int, int) override {}
  void LevelComplete() override {}
  void LevelFailed() override {}
  bool TakesTaps() const override { return true; }
};

// A picture of w x h design units at the screen's density, registered under an id.
void Picture(const std::string& id, double w, double h) {
  // The scale is known only once the shell runs, so Start calls this after StartShell. Sizes are
  // cut to whole pixels: at scale 1 a width of 37.5 becomes 37. The picture is solid and opaque,
  // so the whole rectangle can be hit.
  double s = SApplication::SCALE;
  SDK::LOADER::SResource::instance()->AddPictureFile(id, platform::Bitmap::Make(int(w * s), int(h * s), true, 0xFF808080), true, true);
}

class BoardView : public testing_support::ShellTest {
 protected:
  void Start(int w, int h) {
    StartShell(w, h);
    // The calibration lives in static members and would carry over from an earlier test with
    // another screen size. Clearing it makes each board work out its own.
    CBoard::FLAG_CALC_HIT_TEST_POINT = false;
    CBoard::OFFSET_HIT_TEST_POINT = {0, 0};
    // 37.5 and 50 are the full lengths of the engine's and the wagon's body in the model's hit
    // test, twice 18.75 and twice 25. Other sizes would make the two tests disagree.
    Picture("train_1", 37.5, 15.625);
    Picture("vagon_1", 50, 15.625);
    Picture("rect_green", 18, 18);
    Picture("rect_red", 18, 18);
  }
};

}  // namespace

class BoardViewSizes : public BoardView, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(BoardViewSizes, CalibratedPixelHitTestAgreesWithTheModel) {
  {
    Start(GetParam().first, GetParam().second);
    // A curved line, so that cars turn and sway.
    auto level = Level("<level><line train='1' vagon='2'><curve p1='-30,100' p2='300,100' p3='300,400' p4='670,400'/></line></level>",
                       true, APPLICATION::DATA::CScreen::Current());
    auto board = platform::Create<CBoard>(CBoard::For(level, 0));
    app->layerWindow()->addChild(board);
    // Brings the whole train onto the curve and gives the board time to calibrate, which the next
    // line insists on.
    for (int i = 0; i < 500; ++i) board->OnEnterFrame();
    ASSERT_TRUE(CBoard::FLAG_CALC_HIT_TEST_POINT);
    const CTrain& t = *board->simulation().GetListTrain().at(0);
    const double s = SApplication::SCALE;
    int inside = 0;
    // The engine and the last wagon stand for both kinds of car. The casts give the list one
    // element type, since the engine is a CTrain.
    for (const CVagon* car : {static_cast<const CVagon*>(&t), static_cast<const CVagon*>(t.iListVagon[1].get())}) {
      auto* sprite = board->view()->CarSprite(car);
      ASSERT_TRUE(sprite);
      auto* layer = sprite->parent();
      // The grid goes past the wagon's half length of 25, so it takes in points on both sides of
      // the edge.
      for (double dx = -30; dx <= 30; dx += 1.5)
        for (double dy = -14; dy <= 14; dy += 1.5) {
          const double x = car->x() + dx, y = car->y() + dy;
          // The model works in design units and the layer in pixels, so the point is scaled before
          // it is turned into a global one.
          platform::Point g = layer->localToGlobal({x * s, y * s});
          const bool pixel = sprite->hitTestPoint(g.x + CBoard::OFFSET_HIT_TEST_POINT.x, g.y + CBoard::OFFSET_HIT_TEST_POINT.y);
          // Points within a pixel of the edge may fall either way.
          if (pixel != car->HitTestPoint(x, y) && car->HitTestPoint(x + 0.6, y) == car->HitTestPoint(x - 0.6, y) &&
              car->HitTestPoint(x, y + 0.6) == car->HitTestPoint(x, y - 0.6))
            ADD_FAILURE() << "disagree at " << dx << ", " << dy;
          inside += pixel;
        }
    }
    // Two tests that both miss everywhere would agree as well, so a fair number of hits is
    // demanded.
    EXPECT_GT(inside, 100);
    board->Free();
  }
}

// The second size changes the screen's shape, the third keeps the first one's shape at twice the
// pixels.
INSTANTIATE_TEST_SUITE_P(Screens, BoardViewSizes,
                         ::testing::Values(std::pair{800, 600}, std::pair{1066, 600}, std::pair{1600, 1200}));

TEST_F(BoardView, TapOnAControlAboveDoesNotReachTheSemaphoreBeneath) {
  Start(800, 600);
  Owner owner;
  auto level = Level("<level>" + Line(100, 100, 600, 100, "", "<simafor>300,100</simafor>") + "</level>");
  auto setup = CBoard::For(level, 0);
  setup.owner = &owner;
  auto board = platform::Create<CBoard>(setup);
  app->layerWindow()->addChild(board);
  const CSimafor& sem = *board->simulation().GetListSimafor()[0];
  // A control covering the semaphore's left half.
  auto control = platform::Create<SDK::CORE::SSprite>();
  control->addChild(CBoardView::MakeBitmap(platform::Bitmap::Make(40, 40, true, 0xFF0000FF), "button"));
  // The control spans x from 40 left of the semaphore up to its centre and 20 above and below it.
  // It is added after the board and so lies on top.
  control->_x(sem.x() - 40);
  control->_y(sem.y() - 20);
  app->layerWindow()->addChild(control);
  int clicks = 0;
  control->addEventListener(SDK::CORE::SEventName::MOUSE_CLICK, [&](platform::Event&) { ++clicks; });
  // Ten units from the semaphore, well within its reach of 70, so it would turn red if the tap got
  // through to the board. The second tap, ten units to the right, misses the control and does turn
  // it.
  fp->Tap(sem.x() - 10, sem.y());
  fp->Frame(16);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(sem.GetColor(), CSimafor::COLOR_GREEN);
  fp->Tap(sem.x() + 10, sem.y());
  fp->Frame(16);
  EXPECT_EQ(sem.GetColor(), CSimafor::COLOR_RED);
  EXPECT_EQ(clicks, 1);
}

TEST_F(BoardView, CountdownShowsTheSecondsUntilTheNextTrain) {
  Start(800, 600);
  auto fonts = testing_support::GeneratePackagedFonts();
  auto level = Level("<level>" + Line(-30, 100, 670, 100, "train='2' delay='2' time='3'") +
                     Line(-30, 300, 670, 300, "train='3' skip='true' delay='30'") + Line(-30, 400, 670, 400, "train='0'") + "</level>");
  auto board = platform::Create<CBoard>(CBoard::For(level, 2));
  app->layerWindow()->addChild(board);
  const auto& lines = board->simulation().GetListPath();
  EXPECT_FALSE(board->view()->Countdown(lines[1].get())) << "a skip line has none";
  EXPECT_FALSE(board->view()->Countdown(lines[2].get())) << "nor has a line without trains";
  auto* field = board->view()->Countdown(lines[0].get());
  ASSERT_TRUE(field);
  EXPECT_EQ(field->parent(), board->layerTrain());
  EXPECT_EQ(field->_textfield()->fontName(), "InternationalPlayboyShadow_50_false");
  EXPECT_EQ(field->_color(), CGlobal::COLOR_TEXT);
  // The field starts 25 left of and 20 above the countdown point. The point is chosen inside the
  // screen shrunk by the same 25 and 20, so the field's corner stays on the screen.
  EXPECT_DOUBLE_EQ(field->_x(), lines[0]->CountdownPoint().x - 25);
  EXPECT_DOUBLE_EQ(field->_y(), lines[0]->CountdownPoint().y - 20);
  EXPECT_EQ(field->_text(), "") << "no text before the first step";

  // Steps from 1: the first train at 120, the second 180 steps later.
  const struct {
    int step;
    const char* text;
    bool visible;
  } cases[] = {{1, "2", true},   {90, "1", true},  {91, "0", true},  {120, "0", true},
               {121, "3", true}, {299, "0", true}, {300, "0", false}, {400, "0", false}};
  // Runs on across the cases, so their steps must be in rising order.
  int step = 0;
  for (const auto& c : cases) {
    while (step < c.step) board->OnEnterFrame(), ++step;
    SCOPED_TRACE(c.step);
    EXPECT_EQ(field->_text(), c.text);
    EXPECT_EQ(field->visible(), c.visible);
  }
  // Replay shows it again with its last text until the first step.
  board->Replay();
  EXPECT_TRUE(field->visible());
  EXPECT_EQ(field->_text(), "0");
  board->OnEnterFrame();
  // The schedule has started over: the delay of 2 seconds is counted down again.
  EXPECT_EQ(field->_text(), "2");
  board->Free();
  // The font manager is shared by the whole process, so the fonts set up here are cleared for
  // later tests.
  SDK::TEXT::SFontManager::ResetForTests();
}
