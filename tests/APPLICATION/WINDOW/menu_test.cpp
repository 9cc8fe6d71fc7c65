// The main menu on the shipped data: button places, the first start's profile, the score
// text, each button's event, sound and effect, and the menu music.
#include "APPLICATION/WINDOW/CWndMenu.h"

#include "MenuFixture.h"

using APPLICATION::OBJECT::CWaitApp;
using APPLICATION::WINDOW::CWndMenu;
using SDK::CORE::SApplication;
using menu_test::MenuTest;

namespace {

// Opens the main menu on the shipped data, taps its buttons and checks what follows in the window
// stack, events, click sounds, opened URLs, log, store file and music channel. A test calls Start
// first, puts the profile store into the state it needs through CGlobal or AddUser, and only then
// opens the menu, because the menu reads that store as it opens. Counters that run on through a
// test are compared as differences or as running totals.
class MenuScreen : public MenuTest {
 protected:
  platform::SRef<CWndMenu> OpenMenu() { return OpenAs<CWndMenu>("CWndMenu"); }
  // The touch point is built from the button's own _x and _y plus half its size; no parent's
  // offset is added.
  void TapButton(const SDK::BUTTONS::SButtonBitmap& b) { Tap(b._x() + b._width() / 2, b._y() + b._height() / 2); }
};

// The parameter is the screen size handed to Start, width first.
class MenuPlaces : public MenuScreen, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(MenuPlaces, OuterColumnsMoveOutwardsWithTheMargin) {
  Start(GetParam().first, GetParam().second);
  AddUser();
  auto menu = OpenMenu();
  ASSERT_TRUE(menu);
  const double X = SApplication::X;
  // X is half of the width left beside the 800-unit layout. If SCALE is 1.2, a width of 1280 gives
  // (1066.67 - 800) / 2 = 133.33, and more games is expected at 15 - 80 = -65.
  EXPECT_NEAR(X, (GetParam().first / SApplication::SCALE - 800) / 2, 1e-9);
  // The upper row moves by 0.6 of X and the lower by 0.4, left and right mirrored, while the
  // middle column stays at 278. Change player has the same place as more games, so only one of the
  // two may be visible.
  struct Place {
    const char* name;
    SDK::BUTTONS::SButtonBitmap* button;
    double x, y;
    bool shown;
  } places[] = {
      {"more games", menu->btnMoreGames.get(), 15 - 0.6 * X, 474, true},
      {"play", menu->btnPlay.get(), 278, 474, true},
      {"how to play", menu->btnHowToPlay.get(), 539 + 0.6 * X, 474, true},
      {"high scores", menu->btnHighScores.get(), 15 - 0.4 * X, 532, true},
      {"rate", menu->btnRate.get(), 278, 532, true},
      {"options", menu->btnOptions.get(), 539 + 0.4 * X, 532, true},
      {"change player", menu->btnChangePlayer.get(), 15 - 0.6 * X, 474, false},
  };
  for (auto& p : places) {
    SCOPED_TRACE(p.name);
    ASSERT_TRUE(p.button);
    EXPECT_NEAR(p.button->_x(), p.x, 1e-9);
    EXPECT_NEAR(p.button->_y(), p.y, 1e-9);
    EXPECT_EQ(p.button->visible(), p.shown);
  }
  // The rate button is the injected item, drawn above the layout's.
  EXPECT_EQ(menu->getChildIndex(menu->btnRate.get()), menu->numChildren() - 2);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuPlaces, ::testing::Values(std::pair{800, 600}, std::pair{1280, 720}));

TEST_F(MenuScreen, FirstStartMakesTheUserProfileAndWritesTheFile) {
  Start();
  // Nothing is current after Start, which ties the profile found below to the opening of the menu.
  ASSERT_FALSE(CGlobal::iGameProfile->curProfile());
  auto menu = OpenMenu();
  ASSERT_TRUE(menu);
  auto& p = CGlobal::iGameProfile->curProfile();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->_name(), "user");
  // The fallback 0 differs from both expected volumes, so a missing key fails here.
  EXPECT_EQ(p->GetValue("musicVolume", 0).get<double>(), 0.75);
  EXPECT_EQ(p->GetValue("soundVolume", 0).get<double>(), 1.0);
  // Parsing rejects a malformed file, and dump() writes compact JSON, so the searches below do not
  // depend on the spacing in the file.
  auto file = nlohmann::json::parse(StoreFile());
  EXPECT_NE(file.dump().find("\"user\""), std::string::npos) << file.dump();
  EXPECT_NE(file.dump().find("\"musicVolume\":0.75"), std::string::npos) << file.dump();
  EXPECT_EQ(menu->msgRaiting->_text(), "Your Rating is 0");
  EXPECT_EQ(menu->msgRaiting->_fontName(), "InternationalPlayboyShadow");
  EXPECT_EQ(menu->msgRaiting->_fontSize(), 70);
  EXPECT_EQ(menu->msgRaiting->_y(), 310);
  EXPECT_EQ(menu->msgWelcome->_text(), "Welcome user");
  EXPECT_FALSE(menu->msgWelcome->visible());
  // A second open finds the profile and makes none.
  app->CloseAllWindows();
  OpenMenu();
  EXPECT_EQ(CGlobal::iGameProfile->profiles().size(), 1u);
}

TEST_F(MenuScreen, WithoutAProfileStoreTheTextsShowZeroAndNoName) {
  Start();
  // From here the global store pointer is null, and the menu has to open without it.
  CGlobal::iGameProfile.reset();
  auto menu = OpenMenu();
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->msgRaiting->_text(), "Your Rating is 0");
  EXPECT_EQ(menu->msgWelcome->_text(), "Welcome ");
  EXPECT_EQ(Stack(), std::vector<std::string>{"CWndMenu"});
}

TEST_F(MenuScreen, TheScoreTextRefillsWhenTheMenuIsActiveAgain) {
  Start();
  auto user = AddUser();
  auto menu = OpenMenu();
  EXPECT_EQ(menu->msgRaiting->_text(), "Your Rating is 0");
  TapButton(*menu->btnOptions);
  auto options = app->listWindows().back();
  ASSERT_TRUE(RunUntil([&] { return options->isInit(); }));
  EXPECT_FALSE(menu->_active());
  EXPECT_TRUE(menu->isFlattened());
  // The results go to two different slots, so the text has to add them up: 250000 + 10000 =
  // 260000.
  user->SaveResult(0, 2, 250000);
  user->SaveResult(1, 0, 10000);
  options->Close();
  EXPECT_TRUE(menu->_active());
  EXPECT_FALSE(menu->isFlattened());
  EXPECT_EQ(menu->msgRaiting->_text(), "Your Rating is 260000");
  EXPECT_TRUE(menu->btnRate->visible());
}

TEST_F(MenuScreen, EachButtonSendsItsEventPlaysItsClickAndActs) {
  Start();
  AddUser();
  struct Case {
    const char* name;
    // A pointer to member lets the table stand before any menu exists; each round applies it to
    // the menu it has just opened.
    platform::SRef<SDK::BUTTONS::SButtonBitmap> CWndMenu::*button;
    std::vector<std::string> events;
    int clicks;
    std::vector<std::string> stack;  // after the overlay settled
  } cases[] = {
      {"play", &CWndMenu::btnPlay, {}, 1, {"CWndLevels"}},
      {"options", &CWndMenu::btnOptions, {"options"}, 1, {"CWndMenu", "CWndOptions"}},
      // The tutorial reports itself when it opens.
      {"how to play", &CWndMenu::btnHowToPlay, {"instructions"}, 1, {"CWndMenu", "CWndHowToPlay"}},
      {"more games", &CWndMenu::btnMoreGames, {"more_games"}, 1, {"CWndMenu"}},
      {"high scores", &CWndMenu::btnHighScores, {"high_score_menu"}, 0, {"CWndMenu"}},
      {"rate", &CWndMenu::btnRate, {"rate_menu"}, 1, {"CWndMenu"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    app->CloseAllWindows();
    auto menu = OpenMenu();
    ASSERT_TRUE(menu);
    // Both counts are taken after the menu opened, so whatever the opening itself sent or played
    // is left out.
    size_t events = Events().size();
    int clicks = Clicks();
    TapButton(*((*menu).*c.button));
    // The stack is compared only once the overlay has settled and the top window is initialised.
    SettleOverlay();
    RunUntil([&] { return app->listWindows().back()->isInit(); });
    EXPECT_EQ(EventsSince(events), c.events);
    EXPECT_EQ(Clicks() - clicks, c.clicks);
    EXPECT_EQ(Stack(), c.stack);
  }
  // Where no games service exists the leaderboard button only logs.
  EXPECT_TRUE(log.Has(SDK::DEBUG::SLoger::Channel::Warning, "SGameServices.ShowLeaderboard is not available"));
  // The rate button opened this product's store page; more games names no package here.
  EXPECT_EQ(fp->openedUrls, std::vector<std::string>{"market://details?id=org.tolvaran.game"});
  // The rate button switched the prompt off for good and saved it.
  EXPECT_EQ(CGlobal::iGameProfile->GetValue(CMainApp::PROP_RATE_NO_THANK, false), true);
  EXPECT_NE(StoreFile().find("\"rate_no_thank\":true"), std::string::npos);
}

TEST_F(MenuScreen, TheMenuMusicStartsOnceHoweverOftenItIsAsked) {
  Start();
  AddUser();
  auto menu = OpenMenu();
  EXPECT_EQ(audio.Plays("mus1.ogg"), 1);
  CWndMenu::PlayMusic();
  CWndMenu::PlayMusic();
  app->CloseAllWindows();
  OpenMenu();
  // Two direct calls and a second opening of the menu leave the count at the one play from the
  // first opening.
  EXPECT_EQ(audio.Plays("mus1.ogg"), 1);
  auto* channel = audio.sounds.at("mus1.ogg")->last();
  EXPECT_EQ(channel->plays, 100000);
  EXPECT_FALSE(channel->stopped);
  CWndMenu::StopMusic();
  // The stop is given 120 frames to take effect before the channel is checked.
  fp->Frames(120);
  EXPECT_TRUE(channel->stopped);
  EXPECT_FALSE(SDK::SOUND::SSoundManager::instance().isPlayingTrack("mus1"));
  CWndMenu::StopMusic();  // silent: nothing to do
  CWndMenu::PlayMusic();
  // After a stop the next request starts the track anew, so the total rises from 1 to 2.
  EXPECT_EQ(audio.Plays("mus1.ogg"), 2);
}

}  // namespace
