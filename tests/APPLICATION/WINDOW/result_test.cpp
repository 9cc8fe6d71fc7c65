// The result window on the shipped data: stars, faces and values by result, the star sounds
// at the landings, and where its buttons lead.
#include <gtest/gtest.h>

#include "APPLICATION/DATA/QResultParam.h"
#include "APPLICATION/OBJECT/CWaitApp.h"
#include "APPLICATION/WINDOW/CWndGame.h"
#include "APPLICATION/WINDOW/CWndRateApp.h"
#include "APPLICATION/WINDOW/CWndResult.h"
#include "CGlobal.h"
#include "CMainApp.h"
#include "CProfile.h"
#include "FakeAudio.h"
#include "SDK/GAME/GAMESERVICES/SGameServices.h"
#include "SDK/MATH/SMath.h"
#include "SDK/SOUND/SSoundManager.h"
#include "ShippedWindows.h"

using APPLICATION::DATA::CResult;
using APPLICATION::DATA::QResultParam;
using APPLICATION::WINDOW::CWndResult;
using platform::SRef;
using testing_support::FakeSound;

namespace {

// Opens result windows over the shipped data with a store holding one user. Sounds are counted
// fakes, so a test can tell how often a sound was started, and the windows are driven by frames
// rather than by real time.
class ResultWindow : public testing_support::ShippedWindows {
 protected:
  void SetUp() override {
    // A fixed seed makes random draws the same on each run.
    SDK::MATH::SMath::SeedRandomForTests(3);
    StartShipped();
    // The shipped sounds are replaced by counted ones.
    SDK::SOUND::SSoundManager::ResetForTests();
    // Runs after StartShipped and the reset, so that the fakes are what the manager finds under
    // these ids. The music goes into its own group, as the two groups have separate volumes.
    for (const char* id : {"star", "btn_click_wav", "mus1"}) {
      sounds[id] = std::make_shared<FakeSound>(1000, id);
      SDK::SOUND::SSoundManager::instance().AddSound(sounds[id], id, id == std::string("mus1") ? "music" : "sound", 1);
    }
    store = MakeStore({"user"});
  }
  void TearDown() override {
    APPLICATION::OBJECT::CWaitApp::ResetForTests();
    SDK::SOUND::SSoundManager::ResetForTests();
  }
  SRef<CWndResult> OpenResult(const CResult& r) { return Open<CWndResult>({QResultParam::Make(r)}); }
  // Each start of a fake sound leaves a channel, so the number of channels is the number of plays.
  // The id must be one registered in SetUp: operator[] would add a null entry for another one, and
  // the call would dereference it.
  int Plays(const std::string& id) { return int(sounds[id]->channels.size()); }
  // A failed ASSERT leaves just this helper; the calling test goes on after it.
  void Press(const SRef<SDK::BUTTONS::SButtonBitmap>& b) {
    ASSERT_TRUE(b);
    TapCentre(*b);
  }
  // Looks at the first face. A face that is no SBitmap gives an empty string, so the comparison in
  // the test fails instead of the cast crashing.
  std::string FacePrefix(const SRef<SDK::BUTTONS::SButtonBitmap>& b) {
    auto* face = dynamic_cast<SDK::CORE::SBitmap*>(b->faces()[0].get());
    return face ? face->_id() : "";
  }
  // Runs the overlay until it has opened its window; the class of the top window then.
  std::string OpenedAfterOverlay() {
    // A fixed 20 frames of 16 ms, 320 ms in all, with no wait on a condition. An overlay that
    // takes longer shows up as a wrong class name.
    for (int i = 0; i < 20; ++i) fp->Frame(16);
    auto top = app->listWindows().empty() ? nullptr : app->listWindows().back();
    return top ? std::string(top->GetClass().name) : "";
  }
  std::map<std::string, std::shared_ptr<FakeSound>> sounds;
  SRef<SDK::GAME::SManagerProfile> store;
};

// A win earns one star more than its difficulty index, so index 1 gives 2. A loss gives none even
// at index 2, and neither does an index out of range. The time is split into hours, minutes and
// seconds: 3725 = 1 * 3600 + 2 * 60 + 5, shown as 01:02:05.
TEST_F(ResultWindow, ShowsStarsFacesAndValuesOfTheResult) {
  struct Case {
    CResult result;
    int stars;
    const char* face;
    const char* gained;
    const char* time;
  } cases[] = {
      {{true, 10000, 75, 0}, 1, "btn_nextlevel_out", "10000", "00:01:15"},
      {{true, 50000, 3725, 1}, 2, "btn_nextlevel_out", "50000", "01:02:05"},
      {{true, 250000, 9, 2}, 3, "btn_nextlevel_out", "250000", "00:00:09"},
      {{false, 0, 40, 2}, 0, "btn_replay_out", "0", "00:00:40"},
      {{true, 10000, 1, 7}, 0, "btn_nextlevel_out", "10000", "00:00:01"},  // no difficulty of the game
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gained + std::string(" ") + c.time);
    auto w = OpenResult(c.result);
    EXPECT_EQ(int(w->stars().size()), c.stars);
    EXPECT_EQ(FacePrefix(w->nextLevelButton()), c.face);
    EXPECT_EQ(FacePrefix(w->highScoresButton()), "btn_highscores_out");
    EXPECT_EQ(w->countGained()->_text(), c.gained);
    EXPECT_EQ(w->countTime()->_text(), c.time);
    app->CloseAllWindows();
    fp->Frames(2);
  }
}

TEST_F(ResultWindow, TheRatingIsTheProfilesTotalWithThisLevelSaved) {
  auto profile = std::dynamic_pointer_cast<CProfile>(store->curProfile());
  profile->SaveResult(0, 0, 10000);
  profile->SaveResult(1, 2, 250000);
  // The shown result is already among the saved ones: 10000 + 250000 = 260000. Adding it again
  // would give 510000.
  auto w = OpenResult({true, 250000, 30, 2});
  EXPECT_EQ(w->countRating()->_text(), "260000");
}

TEST_F(ResultWindow, EveryLabelEndsBeforeItsValueBegins) {
  // The largest rating there is: every level at its best on hard.
  auto profile = std::dynamic_pointer_cast<CProfile>(store->curProfile());
  for (int level = 0; level < 60; ++level) profile->SaveResult(level, 2, 250000);
  // 359999 seconds is 99:59:59, the longest time that fits two digits of hours, and 60 levels at
  // 250000 make the 15000000 checked below.
  auto w = OpenResult({true, 250000, 359999, 2});
  ASSERT_EQ(w->labels().size(), 3u);
  const std::vector<std::string> texts = {"Gained Score", "Level Time", "Your Rating"};
  const SRef<SDK::TEXT::STextField> values[] = {w->countGained(), w->countTime(), w->countRating()};
  EXPECT_EQ(values[2]->_text(), "15000000");
  for (int i = 0; i < 3; ++i) {
    const auto& label = w->labels()[std::size_t(i)];
    SCOPED_TRACE(texts[std::size_t(i)]);
    EXPECT_EQ(label->_text(), texts[std::size_t(i)]);
    const double labelEnd = label->_x() + label->_textWidth();
    // The value is aligned to the right in a field 212 wide, so its text begins at the field's
    // right edge less the text width.
    const double valueStart = values[i]->_x() + 212 - values[i]->_textWidth();
    EXPECT_GT(label->_textWidth(), 150);  // shrunk to fit, not to nothing
    EXPECT_LT(labelEnd, valueStart);
    EXPECT_LE(values[i]->_textWidth(), 212);
  }
}

TEST_F(ResultWindow, EachStarLandsInItsSlotWithOneSoundAtItsTime) {
  // The music comes back with the window.
  auto w = OpenResult({true, 250000, 30, 2});
  EXPECT_EQ(Plays("mus1"), 1);
  ASSERT_EQ(w->stars().size(), 3u);
  // Landings at 0.5, 1.5 and 2.5 s; the window was built at about 0.
  struct Step {
    int frames;  // from the window's Init
    int sounds;
  } steps[] = {{25, 0}, {35, 1}, {85, 1}, {95, 2}, {145, 2}, {155, 3}, {400, 3}};
  int done = 0;
  // The checks stand five frames either side of 30, 90 and 150, which are the landings at sixty
  // frames a second. The last one, at 400, shows that no further sound follows.
  for (auto s : steps) {
    // The table counts frames from the start, so just the difference to the previous row is run.
    fp->Frames(s.frames - done);
    done = s.frames;
    EXPECT_EQ(Plays("star"), s.sounds) << "after " << s.frames << " frames";
  }
  auto* reg = SDK::LOADER::SResource::instance();
  auto gold = reg->GetBitmap("star_gold_big");
  for (int i = 0; i < 3; ++i) {
    auto& star = w->stars()[size_t(i)];
    // A star is placed by its centre, while STAR_X and STAR_Y give the top left corner of its
    // slot; hence half the picture's size is added.
    EXPECT_NEAR(star->_x(), CWndResult::STAR_X[i] + gold->_width() / 2, 0.01);
    EXPECT_NEAR(star->_y(), CWndResult::STAR_Y + gold->_height() / 2, 0.01);
    EXPECT_NEAR(star->_scale(), 1, 1e-6);
    EXPECT_NEAR(star->_alpha(), 1, 1e-6);
    EXPECT_NEAR(star->_rotation(), 0, 1e-6);
  }
  EXPECT_EQ(Plays("btn_click_wav"), 0);
}

TEST_F(ResultWindow, NextBeforeTheStarsLandPlaysNothingLate) {
  // With the prompt declined, the next button leads straight to the game.
  store->SetValue(CMainApp::PROP_RATE_NO_THANK, true);
  auto w = OpenResult({true, 250000, 30, 2});
  fp->Frames(40);  // one star down
  ASSERT_EQ(Plays("star"), 1);
  // Two presses before the overlay's next step: one way on; the second lands on the overlay's
  // cover, which takes the touches while it shows.
  auto& b = w->nextLevelButton();
  using SDK::CORE::SApplication;
  // Worked out once, before the first tap, so that both taps hit the same screen point whatever
  // the first one does to the window. fp->Tap takes screen units, hence the SCALE.
  const double px = (b->_globalX() + b->_width() / 2) * SApplication::SCALE;
  const double py = (b->_globalY() + b->_height() / 2) * SApplication::SCALE;
  fp->Tap(px, py);
  fp->Tap(px, py);
  EXPECT_EQ(Plays("btn_click_wav"), 1);
  EXPECT_EQ(OpenedAfterOverlay(), "CWndGame");
  EXPECT_EQ(app->GetWindowByClass(APPLICATION::WINDOW::CWndGame::StaticClass()).size(), 1u);
  fp->Frames(300);
  // 300 frames reach well past the second and third landings, so a star still in flight would have
  // been heard by now.
  EXPECT_EQ(Plays("star"), 1);
  EXPECT_TRUE(w->IsReleased());
  // Closed from outside in mid-flight: the stars still on their way stay silent.
  auto again = OpenResult({true, 250000, 30, 2});
  fp->Frames(40);
  app->CloseAllWindows();
  fp->Frames(300);
  // One from the first window and one from this one, which was closed at frame 40, between its
  // first and second landing.
  EXPECT_EQ(Plays("star"), 2);
}

TEST_F(ResultWindow, NextGoesThroughTheRatePromptWhenItIsDue) {
  struct Case {
    bool declined;
    const char* opened;
  } cases[] = {{false, "CWndRateApp"}, {true, "CWndGame"}};
  // The undeclined row works because the store has no stamp yet. Opening the prompt sets one, so a
  // second such row in the same store would go to the game.
  for (auto c : cases) {
    SCOPED_TRACE(c.opened);
    store->SetValue(CMainApp::PROP_RATE_NO_THANK, c.declined);
    // A lost level: the button then has the replay face, yet takes the same way through the
    // prompt.
    auto w = OpenResult({false, 0, 30, 0});
    Press(w->nextLevelButton());
    EXPECT_EQ(OpenedAfterOverlay(), c.opened);
    EXPECT_EQ(app->GetCountOpenWindow(), 1);
    EXPECT_TRUE(w->IsReleased());
    app->CloseAllWindows();
    fp->Frames(2);
  }
}

class RecordingServices : public SDK::GAME::GAMESERVICES::SGameServices {
 public:
  // Static, because Initialize creates the service from its type alone and the test gets no object
  // to ask. It outlives a test, so it is cleared before use.
  static inline std::vector<std::string> shown;
  void ShowLeaderboard(const std::string& aID) override { shown.push_back(aID); }
};

TEST_F(ResultWindow, HighScoresShowTheLeaderboardAndStay) {
  SDK::GAME::GAMESERVICES::SGameServices::ResetForTests();
  SDK::GAME::GAMESERVICES::SGameServices::Initialize<RecordingServices>();
  RecordingServices::shown.clear();
  auto w = OpenResult({true, 10000, 30, 0});
  Press(w->highScoresButton());
  // A second press counts as well, since this button neither closes the window nor brings up a
  // cover.
  Press(w->highScoresButton());
  EXPECT_EQ(RecordingServices::shown, std::vector<std::string>(2, CGlobal::LEADERBOARD_GOOGLE()));
  EXPECT_TRUE(IsOpen(w.get()));
  EXPECT_EQ(Plays("btn_click_wav"), 0);
  // Takes the recorder out again, so that later tests do not run with it.
  SDK::GAME::GAMESERVICES::SGameServices::ResetForTests();
}

}  // namespace
