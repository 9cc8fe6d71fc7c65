// The rate prompt: when it is due, what each button sends and does, and a second quick
// press of a closing button.
#include "APPLICATION/WINDOW/CWndRateApp.h"

#include "APPLICATION/WINDOW/CWndGame.h"
#include "SDK/BUTTONS/SButtonBitmap.h"
#include "MenuFixture.h"

using APPLICATION::WINDOW::CWndRateApp;
using menu_test::MenuTest;

namespace {

// Whole milliseconds, 24 * 60 * 60 * 1000. At this size they are exact in a double, which the
// checks one millisecond apart rely on.
constexpr double DAY = 86400000;

class RatePrompt : public MenuTest {
 protected:
  // The class in the argument list is the window that the remind and no-thanks buttons lead to.
  platform::SRef<CWndRateApp> OpenPrompt() {
    return OpenAs<CWndRateApp>("CWndRateApp", {&APPLICATION::WINDOW::CWndGame::StaticClass()});
  }
  // Takes _x and _y as they are, without a step to global coordinates, so it hits the centre only
  // while the button's parent adds no offset.
  void TapButton(const SDK::BUTTONS::SButtonBitmap& b) { Tap(b._x() + b._width() / 2, b._y() + b._height() / 2); }
  // Counts creations in the log, so a game window that was opened and closed again still counts,
  // which Stack() could not show.
  int GamesOpened() const { return int(log.Count("Window : Create -> APPLICATION.WINDOW::CWndGame")); }
};

TEST_F(RatePrompt, IsDueMoreThanADayAfterItLastOpenedAndNeverOnceDeclined) {
  testing_support::TempFileSystemFolders tmp;
  SDK::GAME::SFileSystem files;
  const double now = 1.7e12;
  SDK::GAME::SManagerProfile::sNow = [&] { return now; };
  struct Case {
    const char* name;
    nlohmann::json stamp;  // null: none
    nlohmann::json declined;
    bool due;
  } cases[] = {
      {"no stamp", nullptr, nullptr, true},
      {"exactly a day", now - DAY, nullptr, false},
      {"a day and a millisecond", now - DAY - 1, nullptr, true},
      {"clock set back before the stamp", now + 60000, nullptr, false},
      {"declined, no stamp", nullptr, true, false},
      {"declined long ago", now - 30 * DAY, true, false},
      {"not declined", now - 2 * DAY, false, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store for each row keeps the stamp and the refusal of one row out of the next. A null
    // in the table leaves the key absent.
    CGlobal::iGameProfile = CProfile::MakeStore(&files);
    if (!c.stamp.is_null()) CGlobal::iGameProfile->SetValue(CWndRateApp::PROP_RATE_LAST_POPUP, c.stamp);
    if (!c.declined.is_null()) CGlobal::iGameProfile->SetValue(CMainApp::PROP_RATE_NO_THANK, c.declined);
    // The limit is strict: a stamp of 1699913600000 is exactly DAY before 1.7e12 and is not due,
    // one millisecond earlier is.
    EXPECT_EQ(CWndRateApp::needPopup(), c.due);
  }
  CGlobal::iGameProfile.reset();
  // Without a store there is nothing to ask about, and the answer is no.
  EXPECT_FALSE(CWndRateApp::needPopup());
}

TEST_F(RatePrompt, OpeningStampsTheStoreInMemoryOnly) {
  Start();
  AddUser();
  auto prompt = OpenPrompt();
  ASSERT_TRUE(prompt);
  EXPECT_EQ(CGlobal::iGameProfile->GetValue(CWndRateApp::PROP_RATE_LAST_POPUP, 0).get<double>(), now);
  EXPECT_TRUE(FileGlobal(CWndRateApp::PROP_RATE_LAST_POPUP).is_null());
  EXPECT_FALSE(CWndRateApp::needPopup());
  now += DAY;
  EXPECT_FALSE(CWndRateApp::needPopup());
  now += 1;
  EXPECT_TRUE(CWndRateApp::needPopup());
  EXPECT_EQ(prompt->labelTitle->_text(), "Rate Tolvaran?");
}

TEST_F(RatePrompt, EachButtonSendsItsEventAndActsWithoutAClick) {
  Start();
  struct Case {
    const char* name;
    platform::SRef<SDK::BUTTONS::SButtonBitmap> CWndRateApp::*button;
    std::string event;
    bool declined;  // kept in the file
    std::vector<std::string> stack;
  } cases[] = {
      {"rate", &CWndRateApp::btnRate, "rate;click", true, {"CWndRateApp"}},
      {"remind", &CWndRateApp::btnRemind, "rate;later", false, {"CWndGame"}},
      {"no thanks", &CWndRateApp::btnNoThank, "rate;no_thank", true, {"CWndGame"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Windows go before the store they may use, and the file goes before the new store is opened.
    // Otherwise the refusal saved by the "rate" row would still be there for "remind".
    app->CloseAllWindows();
    SettleOverlay();
    CGlobal::iGameProfile.reset();
    std::filesystem::remove(folders.storage() + "/GameApp.dat");
    OpenStore();
    AddUser();
    auto prompt = OpenPrompt();
    ASSERT_TRUE(prompt);
    // Taken after the prompt is open, so that events and clicks from opening it are not counted as
    // the button's.
    size_t events = Events().size();
    int clicks = Clicks();
    TapButton(*((*prompt).*c.button));
    SettleOverlay();
    RunUntil([&] { return app->listWindows().back()->isInit(); });
    EXPECT_EQ(EventsSince(events), std::vector<std::string>{c.event});
    EXPECT_EQ(Clicks(), clicks);
    EXPECT_EQ(Stack(), c.stack);
    EXPECT_EQ(FileGlobal(CMainApp::PROP_RATE_NO_THANK) == true, c.declined);
    // Not due in any row, for two reasons: rate and no thanks leave a refusal, while remind relies
    // on the stamp just set by opening.
    EXPECT_EQ(CWndRateApp::needPopup(), false);
    EXPECT_EQ(fp->openedUrls.size(), c.button == &CWndRateApp::btnRate ? 1u : 0u);
    fp->openedUrls.clear();
  }
}

TEST_F(RatePrompt, RateLeavesThePromptOpenAndALaterButtonStillOpensTheGame) {
  Start();
  AddUser();
  auto prompt = OpenPrompt();
  TapButton(*prompt->btnRate);
  fp->Frames(3);
  EXPECT_EQ(Stack(), std::vector<std::string>{"CWndRateApp"});
  TapButton(*prompt->btnRemind);
  SettleOverlay();
  EXPECT_EQ(Stack(), std::vector<std::string>{"CWndGame"});
  EXPECT_EQ(GamesOpened(), 1);
}

TEST_F(RatePrompt, TwoQuickPressesOfRemindOpenTheGameOnce) {
  Start();
  AddUser();
  auto prompt = OpenPrompt();
  TapButton(*prompt->btnRemind);
  TapButton(*prompt->btnRemind);  // before the overlay's next step
  SettleOverlay();
  RunUntil([&] { return app->listWindows().back()->isInit(); });
  EXPECT_EQ(Stack(), std::vector<std::string>{"CWndGame"});
  EXPECT_EQ(GamesOpened(), 1);
  // The test's own reference keeps the prompt alive, so its released state can still be read here.
  EXPECT_TRUE(prompt->IsReleased());
}

}  // namespace
