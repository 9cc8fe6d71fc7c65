// The transition overlay's frame-by-frame traces and spinner, the loading bar's geometry,
// the controller's volumes and store links without their services.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "APPLICATION/OBJECT/CViewLoader.h"
#include "SDK/ANIMATORS/STransit.h"
#include "SDK/ANIMATORS/STween.h"
#include "SDK/BUTTONS/SButtonBitmap.h"
#include "platform/gpu/Image.h"
#include "APPLICATION/OBJECT/CWaitApp.h"
#include "CGlobal.h"
#include "CMainApp.h"
#include "CProfile.h"
#include "SDK/API/SStatistic.h"
#include "SDK/CORE/SWindow.h"
#include "SDK/GAME/SFileSystem.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/SOUND/SSoundManager.h"
#include "ShellFixture.h"
#include "FakeAudio.h"
#include "SDK/SOUND/SSound.h"
#include "TempFolder.h"
#include <cmath>

using APPLICATION::OBJECT::CViewLoader;
using APPLICATION::OBJECT::CWaitApp;
using SDK::CORE::SApplication;
using SDK::CORE::SWindow;

namespace overlay_test {

// Three windows without content of their own. They differ by class name alone, which is what the
// traces print.
class QWndA : public SWindow {
  S_CLASS_FACTORY(QWndA, SWindow, "")
};
class QWndB : public SWindow {
  S_CLASS_FACTORY(QWndB, SWindow, "")
};
class QWndC : public SWindow {
  S_CLASS_FACTORY(QWndC, SWindow, "")
};

// Drives the overlay one frame at a time and writes down its state with the window stack. The
// overlay is a single shared instance, so it is reset on both sides of a test; a request left
// pending would otherwise run in the next one.
class OverlayTest : public testing_support::ShellTest {
 protected:
  void SetUp() override {
    CWaitApp::ResetForTests();
    StartShell();
  }
  void TearDown() override { CWaitApp::ResetForTests(); }

  // The pointer does not own the window. It is good for as long as something else, such as the
  // window list, holds it.
  SWindow* Open(const platform::ClassInfo& c) {
    auto w = app->OpenWindow(c);
    fp->Frames(5);  // loaded and initialised
    return w.get();
  }
  // "<state>:<stack>" with the stack bottom first, e.g. "3:QWndA,QWndB".
  std::string Now() {
    std::string s = std::to_string(CWaitApp::instance().state()) + ":";
    bool first = true;
    for (auto& w : app->listWindows()) {
      s += (first ? "" : ",") + std::string(w->GetClass().name);
      first = false;
    }
    return s;
  }
  // The trace of the frame steps until the overlay hides (or 20 steps), the state at the
  // call first; repeated entries are collapsed.
  std::vector<std::string> RunTrace() {
    // The first entry is taken before any frame, so it shows what the request alone has done. An
    // overlay that never hides ends the loop after 20 steps, and the trace then lacks its "0:"
    // entry, which fails the comparison instead of hanging the test.
    std::vector<std::string> t{Now()};
    for (int i = 0; i < 20 && CWaitApp::instance().state() != CWaitApp::STATE_NONE; ++i) {
      fp->Frame(16);
      if (Now() != t.back()) t.push_back(Now());
      // Counts frames, including those whose repeated entry was left out of the trace, and is not
      // set back between calls.
      ++steps;
    }
    return t;
  }
  int steps = 0;
};

using Steps = std::vector<std::string>;

TEST_F(OverlayTest, OpenOnlyShowsTheSpinnerOverTheScreenBelow) {
  Open(QWndA::StaticClass());
  CWaitApp::instance().OpenWindow(nullptr, &QWndB::StaticClass());
  EXPECT_TRUE(CWaitApp::instance().shown());
  EXPECT_EQ(CWaitApp::instance().parent(), app->layerBlocker().get()) << "above every window";
  // The states in order: 1 is a request not yet acted on, 2 comes once the old windows are closed,
  // 3 once the new one is open and being waited for, and 0 when the overlay is hidden.
  EXPECT_EQ(RunTrace(), (Steps{"1:QWndA", "2:QWndA", "3:QWndA,QWndB", "0:QWndA,QWndB"}));
  EXPECT_GE(steps, 3);
  EXPECT_FALSE(CWaitApp::instance().shown());
  EXPECT_EQ(CWaitApp::instance().parent(), nullptr);
}

TEST_F(OverlayTest, ReplaceAndCloseAllSwapBehindTheCover) {
  struct Case {
    const char* what;
    bool closeAll;
    Steps trace;
  };
  // Both rows start with A below C. Replace closes the window it was given and leaves A, while
  // close all empties the stack before B opens. In either case nothing closes in the call itself:
  // C is still listed in state 1.
  for (const Case& c : {Case{"replace", false, {"1:QWndA,QWndC", "2:QWndA", "3:QWndA,QWndB", "0:QWndA,QWndB"}},
                        Case{"close all", true, {"1:QWndA,QWndC", "2:", "3:QWndB", "0:QWndB"}}}) {
    // The first row leaves A and B open, and the traces of the second expect a stack that starts
    // with its own windows.
    app->CloseAllWindows();
    Open(QWndA::StaticClass());
    SWindow* top = Open(QWndC::StaticClass());
    CWaitApp::instance().OpenWindow(c.closeAll ? nullptr : top, &QWndB::StaticClass(), c.closeAll);
    ASSERT_TRUE(CWaitApp::instance().shown());
    EXPECT_EQ(RunTrace(), c.trace) << c.what;
  }
}

TEST_F(OverlayTest, OfTwoRequestsBeforeAStepOnlyTheSecondRuns) {
  SWindow* a = Open(QWndA::StaticClass());
  CWaitApp::instance().OpenWindow(nullptr, &QWndB::StaticClass());
  // The later request replaces the earlier one as a whole, the window to close included: A goes, C
  // comes and B is never created.
  CWaitApp::instance().OpenWindow(a, &QWndC::StaticClass());
  EXPECT_EQ(RunTrace(), (Steps{"1:QWndA", "2:", "3:QWndC", "0:QWndC"}));
}

TEST_F(OverlayTest, ARequestDuringInitStartsOverAndForgetsTheEarlierWindow) {
  SWindow* a = Open(QWndA::StaticClass());
  CWaitApp::instance().OpenWindow(a, &QWndB::StaticClass(), false, {}, 10000);  // B waits long
  // One frame closes A, the next opens B. The long wait then holds the overlay in state 3, so the
  // second request arrives in the middle of the first.
  fp->Frames(2);
  ASSERT_EQ(Now(), "3:QWndB");
  CWaitApp::instance().OpenWindow(app->listWindows().back().get(), &QWndC::StaticClass());
  // Ends in state 0 within 20 frames of 16 ms, 320 ms, so the wait of 10000 from the first request
  // no longer applies. B goes because the second request names it as the window to close.
  EXPECT_EQ(RunTrace(), (Steps{"1:QWndB", "2:", "3:QWndC", "0:QWndC"}));
}

TEST_F(OverlayTest, WindowsClosedBehindItsBackCountAsDone) {
  // The window it waits for is closed by someone else: the overlay hides at its next step.
  SWindow* a = Open(QWndA::StaticClass());
  CWaitApp::instance().OpenWindow(a, &QWndB::StaticClass(), false, {}, 10000);
  fp->Frames(2);
  ASSERT_EQ(Now(), "3:QWndB");
  app->listWindows().back()->Close();
  fp->Frame(16);
  // The stack is empty because A had been closed by the overlay and B by the test. The rest of the
  // long wait is dropped.
  EXPECT_EQ(Now(), "0:");
  // The window to close is gone before the first step: nothing is closed twice.
  a = Open(QWndA::StaticClass());
  SWindow* c = Open(QWndC::StaticClass());
  CWaitApp::instance().OpenWindow(c, &QWndB::StaticClass());
  c->Close();
  EXPECT_EQ(RunTrace(), (Steps{"1:QWndA", "2:QWndA", "3:QWndA,QWndB", "0:QWndA,QWndB"}));
}

TEST_F(OverlayTest, ANullClassIsIgnoredAndKeepsThePendingRequest) {
  SWindow* a = Open(QWndA::StaticClass());
  CWaitApp::instance().OpenWindow(nullptr, nullptr);
  EXPECT_FALSE(CWaitApp::instance().shown());
  CWaitApp::instance().OpenWindow(a, &QWndB::StaticClass());
  // Neither the missing class nor the close-all flag replaces what is pending: B still opens in
  // place of A.
  CWaitApp::instance().OpenWindow(nullptr, nullptr, true);
  EXPECT_EQ(RunTrace(), (Steps{"1:QWndA", "2:", "3:QWndB", "0:QWndB"}));
}

// 30 degrees a turn, never sooner than 50 ms after the last one, at most once a frame.
TEST_F(OverlayTest, TheSpinnerTurnsByThirtyDegreesAtMostEveryFiftyMs) {
  struct Case {
    int frameMs, frames, turns;
  };
  // At 16 ms, three frames make 48 ms and no turn, the fourth makes 64 and one turn, and eight
  // frames give two. Exactly 50 ms is enough. A single frame of 500 ms still gives one turn, as
  // missed turns are not made up.
  for (const Case& c : {Case{16, 3, 0}, Case{16, 4, 1}, Case{16, 8, 2}, Case{49, 1, 0}, Case{50, 3, 3},
                        Case{100, 3, 3}, Case{500, 1, 1}}) {
    app->CloseAllWindows();
    // A new overlay for each row, so the time since the last turn does not carry over from the row
    // before.
    CWaitApp::ResetForTests();
    SWindow* a = Open(QWndA::StaticClass());
    // The long wait keeps the overlay up for the whole row; once hidden, it would leave nothing to
    // measure.
    CWaitApp::instance().OpenWindow(a, &QWndB::StaticClass(), false, {}, 100000);
    const double before = CWaitApp::instance().spinner()->_rotation();
    for (int i = 0; i < c.frames; ++i) fp->Frame(c.frameMs);
    EXPECT_NEAR(CWaitApp::instance().spinner()->_rotation() - before, 30.0 * c.turns, 1e-6)
        << c.frames << " frames of " << c.frameMs << " ms";
  }
}

TEST_F(OverlayTest, TheSpinnerHasTwelveCapsulesFadingInClockwise) {
  auto& s = *CWaitApp::instance().spinner();
  ASSERT_EQ(s.numChildren(), CWaitApp::DS);
  EXPECT_DOUBLE_EQ(s._x(), 400);
  EXPECT_DOUBLE_EQ(s._y(), 300);
  for (int i = 0; i < CWaitApp::DS; ++i) {
    auto* holder = dynamic_cast<SDK::CORE::SSprite*>(s.getChildAt(i));
    ASSERT_NE(holder, nullptr);
    // Rotation reads back between -180 and 180, so capsule 7, set at 210 degrees, reads -150. The
    // remainder brings the expected angle into the same range.
    EXPECT_NEAR(holder->_rotation(), std::remainder(30.0 * i, 360), 1e-6) << i;
    // Starts at 0.1 and reaches 1 at capsule 9; capsules 10 and 11 are held at 1.
    EXPECT_NEAR(holder->_alpha(), std::min(0.1 + 0.1 * i, 1.0), 1e-9) << i;
  }
}

}  // namespace overlay_test

namespace loader_bar_test {

// Registers plain pictures of known width in place of real ones, so that the expected positions
// can be worked out by hand. They must be there before a bar is created, since the bar takes its
// pieces and the end widths from them.
class ViewLoaderTest : public testing_support::ShellTest {
 protected:
  void SetUp() override {
    StartShell();
    auto* res = SDK::LOADER::SResource::instance();
    ASSERT_NE(res, nullptr);
    // End pieces 10 units wide, as the bar reads them.
    for (auto [id, w] : {std::pair{"border_loader", 350}, {"fill_left", 10}, {"fill_right", 10}, {"fill_middle", 4}})
      res->AddPictureFile(id, platform::Bitmap::Make(w, 20, false, 0xFF00FF00), true, true);
  }
};

TEST_F(ViewLoaderTest, FillGeometryByProgress) {
  auto bar = platform::Create<CViewLoader>();
  ASSERT_TRUE(bar->left() && bar->middle() && bar->right());
  EXPECT_DOUBLE_EQ(CViewLoader::WIDTH_LEFT, 10);
  EXPECT_DOUBLE_EQ(CViewLoader::WIDTH_RIGHT, 10);
  struct Case {
    double value;
    double leftW, rightX, rightW;
    bool middle;
    double middleW;
  };
  // F = round(306 p / 100); below 20 the two end pieces share F half and half.
  const Case cases[] = {
      {-5, 0, 22, 0, false, 0},     {0, 0, 22, 0, false, 0},        {3, 4.5, 26.5, 4.5, false, 0},
      {50, 10, 165, 10, true, 134}, {100, 10, 318, 10, true, 287}, {130, 10, 318, 10, true, 287},
  };
  // At 50, F is 153: the right piece ends at 22 + 153 = 175 and so starts at 165, and the middle
  // runs from 32 to 165 plus one, 134 wide. At 3, F is round(9.18) = 9, so each end gets 4.5 and
  // the middle is hidden. Values outside 0 to 100 are clamped first.
  for (const Case& c : cases) {
    bar->setValue(c.value);
    EXPECT_DOUBLE_EQ(bar->getValue(), std::clamp(c.value, 0.0, 100.0)) << c.value;
    EXPECT_DOUBLE_EQ(bar->left()->_x(), 22) << c.value;
    EXPECT_DOUBLE_EQ(bar->left()->_y(), 9) << c.value;
    EXPECT_NEAR(bar->left()->_width(), c.leftW, 1e-9) << c.value;
    EXPECT_NEAR(bar->right()->_x(), c.rightX, 1e-9) << c.value;
    EXPECT_NEAR(bar->right()->_width(), c.rightW, 1e-9) << c.value;
    EXPECT_EQ(bar->middle()->visible(), c.middle) << c.value;
    if (c.middle) {
      EXPECT_DOUBLE_EQ(bar->middle()->_x(), 32) << c.value;
      EXPECT_NEAR(bar->middle()->_width(), c.middleW, 1e-9) << c.value << ": one unit over the right piece";
    }
  }
}

TEST_F(ViewLoaderTest, WithoutItsPicturesTheBarStillTakesValues) {
  // Drops the pictures registered in SetUp before the bar is built, so it finds none of its
  // pieces.
  SDK::LOADER::SResource::ResetForTests();
  auto bar = platform::Create<CViewLoader>();
  bar->setValue(50);
  EXPECT_DOUBLE_EQ(bar->getValue(), 50);
}

}  // namespace loader_bar_test

namespace controller_test {

// The controller's services may be missing: each operation does what it can and no more.
class ControllerTest : public testing_support::FrameworkTest {
 protected:
  // The members are built before this body runs, so the folder already has its path when the
  // overrides take it.
  ControllerTest() {
    CGlobal::ResetForTests();
    SDK::API::SStatistic::ResetForTests();
    SDK::SOUND::SSoundManager::ResetForTests();
    SDK::GAME::SFileSystem::SetFolderOverrides({"", folder.path().string(), folder.path().string()});
  }
  // Runs before the members are destroyed, so the overrides are gone by the time the folder they
  // name is removed.
  ~ControllerTest() override {
    CGlobal::ResetForTests();
    SDK::SOUND::SSoundManager::ResetForTests();
    SDK::GAME::SFileSystem::ClearFolderOverrides();
  }
  testing_support::TempFolder folder;
  CMainApp main{nullptr};
};

TEST_F(ControllerTest, VolumesComeFromTheCurrentProfileOrTheDefaults) {
  auto& sounds = SDK::SOUND::SSoundManager::instance();
  sounds.AddSound(std::make_shared<testing_support::FakeSound>(), "m", "music", 1);
  sounds.AddSound(std::make_shared<testing_support::FakeSound>(), "s", "sound", 1);
  struct Case {
    const char* what;
    bool store, profile;
    std::vector<std::pair<std::string, double>> keys;
    double music, sound;
  };
  const Case cases[] = {
      {"no store", false, false, {}, 0.75, 1},
      {"no current profile", true, false, {}, 0.75, 1},
      {"a profile without the keys", true, true, {}, 0.75, 1},
      {"a profile with both keys", true, true, {{"musicVolume", 0.25}, {"soundVolume", 0.5}}, 0.25, 0.5},
      {"silent", true, true, {{"musicVolume", 0.0}, {"soundVolume", 0.0}}, 0, 0},
  };
  for (const Case& c : cases) {
    CGlobal::iGameProfile.reset();
    // Without this, the next store could read back a profile saved by an earlier row.
    std::filesystem::remove(folder.path() / "GameApp.dat");
    if (c.store) {
      CGlobal::iGameProfile = CProfile::MakeStore();
      if (c.profile) {
        CGlobal::iGameProfile->AddProfile(platform::Create<CProfile>("Ann"));
        // Adding a profile is followed by choosing it; curProfile() on the next line needs a
        // current one.
        CGlobal::iGameProfile->indexProfile(0);
        for (auto& [k, v] : c.keys) CGlobal::iGameProfile->curProfile()->SetValue(k, v);
      }
    }
    // 0.1 is the expected value of no row, so a match below can only come from updateVolume and
    // not from what the row before left behind.
    sounds.SetVolumeGroup("music", 0.1);
    sounds.SetVolumeGroup("sound", 0.1);
    main.updateVolume();
    EXPECT_DOUBLE_EQ(sounds.GetSound("m")->_volume(), c.music) << c.what;
    EXPECT_DOUBLE_EQ(sounds.GetSound("s")->_volume(), c.sound) << c.what;
  }
}

TEST_F(ControllerTest, StoreLinksWithoutStoreOrStatisticsTouchNothing) {
  // The two checks hold the test to its premise: with a store or statistics left over, the calls
  // below would prove nothing about working without them.
  ASSERT_EQ(CGlobal::iGameProfile, nullptr);
  ASSERT_EQ(SDK::API::SStatistic::sInstance, nullptr);
  main.clickMoreGames();
  main.ClickRateApp();
  main.updateVolume();
  EXPECT_TRUE(fp->openedUrls.empty()) << "the base controller opens no store";
}

}  // namespace controller_test

namespace weak_window_test {

// A window whose button closes it, and which set a timer and a tween that outlive it.
class QWndSelfClose : public SWindow {
  S_CLASS_FACTORY(QWndSelfClose, SWindow, "")
 public:
  // late is shared by the timer and the tween's end, so zero means that neither got through to the
  // window.
  int presses = 0, late = 0;
  platform::SRef<SDK::BUTTONS::SButtonBitmap> button;

 protected:
  void Init() override {
    auto face = platform::Create<SDK::CORE::SSprite>();
    face->addChild(platform::Create<platform::gpu::Image>(platform::gpu::Texture::FromBitmap(platform::Bitmap::Make(100, 50))));
    // The face is 100 by 50 and the button is placed at 100, 100, so the tap at 150, 120 in the
    // tests falls inside it.
    button = platform::Create<SDK::BUTTONS::SButtonBitmap>(
        std::vector<SDK::BUTTONS::SButtonBitmap::Face>{face}, platform::WeakCallback(this, [](QWndSelfClose* w, SDK::BUTTONS::SButton&) {
          ++w->presses;
          w->Close();
        }));
    button->_x(100);
    button->_y(100);
    addChild(button);
    // Neither this timer nor the one-second tween holds the window; both go through WeakCallback.
    // A plain capture of this would be called on a closed window, and an owning one would keep it
    // alive until the end.
    platform::Platform::Current()->SetTimeout(500, platform::WeakCallback(this, [](QWndSelfClose* w) { ++w->late; }));
    auto dot = platform::Create<SDK::CORE::SSprite>();
    addChild(dot);
    SDK::ANIMATORS::STween::Tween(dot, "_alpha", 0, 1.0, SDK::ANIMATORS::STransit::LINEAR,
                                  platform::WeakCallback(this, [](QWndSelfClose* w) { ++w->late; }));
  }
};

// Tweens are kept outside the window that starts them, so they are cleared before and after each
// test.
class WeakWindowTest : public testing_support::ShellTest {
 protected:
  void SetUp() override {
    SDK::ANIMATORS::STween::ResetForTests();
    StartShell();
  }
  void TearDown() override { SDK::ANIMATORS::STween::ResetForTests(); }
};

TEST_F(WeakWindowTest, AWindowClosedFromItsOwnButtonTouchesNothingAfterwards) {
  // Kept weakly, so that the test itself does not hold the window and the last check can tell
  // whether anything else does.
  platform::SWeak<QWndSelfClose> wnd = std::static_pointer_cast<QWndSelfClose>(app->OpenWindow(QWndSelfClose::StaticClass()));
  fp->Frames(5);
  ASSERT_TRUE(wnd.lock() && wnd.lock()->isInit());
  // A temporary owner, needed to read the counters after the window has left the list.
  auto keep = wnd.lock();
  fp->Tap(150, 120);
  EXPECT_EQ(keep->presses, 1);
  EXPECT_EQ(app->GetCountOpenWindow(), 0);
  EXPECT_TRUE(keep->IsReleased());
  // Let go before the frames run, so that the timer and the tween come due after the window is
  // destroyed.
  keep.reset();
  // Its timer, its tween's end and a second tap on where the button was do nothing.
  fp->Frames(120);
  fp->Tap(150, 120);
  EXPECT_TRUE(wnd.expired()) << "nothing holds the closed window";
}

TEST_F(WeakWindowTest, CallbacksAfterFreeDoNothing) {
  // The counterpart of the test above: this reference lasts to the end, so the window is released
  // but not destroyed. The callbacks must therefore check for release as well, as the object can
  // still be reached when they come due.
  auto w = std::static_pointer_cast<QWndSelfClose>(app->OpenWindow(QWndSelfClose::StaticClass()));
  fp->Frames(5);
  ASSERT_TRUE(w->isInit());
  w->Close();
  // Long enough for both the 500 ms timer and the one-second tween to come due.
  fp->Frames(120);
  EXPECT_EQ(w->late, 0) << "timer and tween end saw a released window";
  EXPECT_EQ(w->presses, 0);
}

}  // namespace weak_window_test
