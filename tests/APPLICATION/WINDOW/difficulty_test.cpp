// The difficulty choice over the dimmed level selection: each button sets the difficulty
// and the overlay closes every window and opens the game screen.
#include "APPLICATION/WINDOW/CWndDifficulty.h"

#include "APPLICATION/WINDOW/CWndLevels.h"
#include "MenuFixture.h"

using APPLICATION::WINDOW::CWndDifficulty;
using APPLICATION::WINDOW::CWndLevels;
using menu_test::MenuTest;

namespace {

// An empty fixture over MenuTest that gives these tests a suite name of their own. The first test
// walks from a level tile through the difficulty choice into the game, once per button; the second
// looks at where the buttons stand.
class DifficultyScreen : public MenuTest {};

TEST_F(DifficultyScreen, EachButtonSetsItsDifficultyAndOpensTheGameAlone) {
  Start();
  AddUser()->curLevel(3);
  struct Case {
    // A pointer to member, because each round opens a new CWndDifficulty; it is resolved against
    // that round's window as (*d).*c.button.
    platform::SRef<SDK::BUTTONS::SButtonBitmap> CWndDifficulty::*button;
    const char* logged;
    int difficulty;
  } cases[] = {
      {&CWndDifficulty::btnEasy, "Difficulty -> Easy", 0},
      {&CWndDifficulty::btnNormal, "Difficulty -> Medium", 1},
      {&CWndDifficulty::btnHard, "Difficulty -> Hard", 2},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.logged);
    app->CloseAllWindows();
    SettleOverlay();
    // -1 is none of the expected 0, 1 and 2, so a button that leaves the difficulty alone fails in
    // each round.
    CGlobal::iDifficult = -1;
    auto levels = OpenAs<CWndLevels>("CWndLevels");
    // Index 2 is within reach because the user's current level is 3, and the same index must be in
    // iCurLevel at the end.
    auto& tile = *levels->tiles()[2];
    Tap(DesignPlace(tile).x + 58, DesignPlace(tile).y + 40);
    ASSERT_EQ(Stack(), (std::vector<std::string>{"CWndLevels", "CWndDifficulty"}));
    EXPECT_FALSE(levels->_active());
    auto d = std::dynamic_pointer_cast<CWndDifficulty>(app->listWindows().back());
    ASSERT_TRUE(RunUntil([&] { return d->isInit(); }));
    // Nothing but the three buttons answers.
    Tap(40, 40);
    Tap(400, 200);
    fp->Frames(3);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"CWndLevels", "CWndDifficulty"}));
    // Counted after the idle taps, so the one click expected below belongs to the button.
    int clicks = Clicks();
    auto& b = *((*d).*c.button);
    Tap(b._x() + b._width() / 2, b._y() + b._height() / 2);
    EXPECT_EQ(CGlobal::iDifficult, c.difficulty);
    EXPECT_TRUE(log.Has(SDK::DEBUG::SLoger::Channel::Log, c.logged));
    EXPECT_EQ(Clicks(), clicks + 1);
    SettleOverlay();
    EXPECT_EQ(Stack(), std::vector<std::string>{"CWndGame"});
    EXPECT_EQ(CGlobal::iCurLevel, 2);
  }
}

TEST_F(DifficultyScreen, ButtonsAndBadgesStandWhereThePanelHasThem) {
  Start();
  AddUser();
  auto d = OpenAs<CWndDifficulty>("CWndDifficulty");
  struct Case {
    SDK::BUTTONS::SButtonBitmap* button;
    // The buttons share x 278 and stand 57 apart: 272, 329, 386.
    double y;
  } cases[] = {{d->btnEasy.get(), 272}, {d->btnNormal.get(), 329}, {d->btnHard.get(), 386}};
  for (auto& c : cases) {
    ASSERT_TRUE(c.button);
    EXPECT_EQ(c.button->_x(), 278);
    EXPECT_EQ(c.button->_y(), c.y);
    EXPECT_EQ(c.button->faces().size(), 4u);
  }
}

}  // namespace
