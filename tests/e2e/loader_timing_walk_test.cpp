// The loading screen's hand-over against the time its assets take, the start event across
// restarts, a device language the game does not carry, and a failing asset set.
#include <gtest/gtest.h>

#include <filesystem>

#include "APPLICATION/OBJECT/CViewLoader.h"
#include "APPLICATION/WINDOW/CWndLoader.h"
#include "CPreloaderApp.h"
#include "GameHarness.h"
#include "SDK/CORE/SWindow.h"
#include "SDK/LOADER/SManagerResource.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/TEXT/SLanguage.h"
#include "TempFolder.h"

using APPLICATION::WINDOW::CWndLoader;
using testing_support::GameHarness;

namespace {

const std::string ASSETS2 = "APPLICATION.WINDOW::CWndAssets2";

// Answers the set `aID` `aDelay` ms after it is asked for (or fails it), every other set
// through the real loader.
void HoldSet(GameHarness& g, const std::string& aID, int aDelay, bool aFail = false) {
  // An ASSERT in a helper returns from the helper alone, so after a null instance the calling test
  // runs on without the hold. Every caller calls this after Start and before it runs frames, so
  // the hold is in place when the set is asked for.
  auto* res = SDK::LOADER::SResource::instance();
  ASSERT_NE(res, nullptr);
  auto* fp = &g.platform();
  // The strings are copied into the lambda, but res and fp are raw pointers and fp belongs to the
  // harness, so the loader must not be called once that harness is gone.
  res->SetLoaderForTests([res, fp, aID, aDelay, aFail](const std::string& id, std::function<void()> done,
                                                       std::function<void()> error, SDK::CORE::SWindow* wnd) {
    if (id != aID) {
      res->manager().LoadResourceByID(id, done, error, wnd);
      return;
    }
    // The delay counts from the request, so the time of the real load is part of it. Asked at 200
    // with a delay of 1000, the set is due at 1200; a load that ends at 500 waits 700 more, and
    // one that ends after 1200 is answered with a timeout of 0.
    const int due = fp->GetTimer() + aDelay;
    auto finish = [fp, due, aFail, done, error] {
      auto answer = aFail ? error : done;
      fp->SetTimeout(std::max(0, due - fp->GetTimer()), answer);
    };
    // The set is really loaded, and finish stands in for both callbacks, so aFail alone decides
    // the answer, whatever the outcome of the real load.
    res->manager().LoadResourceByID(id, finish, finish, wnd);
  });
}
void HoldAssets(GameHarness& g, int aDelay, bool aFail = false) { HoldSet(g, ASSETS2, aDelay, aFail); }

TEST(LoaderHandOver, TheMenuComesAtTheFirstStepAfterBothTheAssetsAndTheFloor) {
  struct Case {
    int assetsMs;
    int expectedAfterStart;  // the hand-over comes at the first frame at or after this
  };
  // The floor must lie between the two asset times: in the first case the floor decides, in the
  // second the assets do. A floor raised above 4000 would break the second case.
  for (const Case& c : {Case{1000, CWndLoader::MIN_TIME_LOADING}, Case{4000, 4000}}) {
    GameHarness g(800, 600);
    g.Start();
    HoldAssets(g, c.assetsMs);
    ASSERT_TRUE(g.RunUntil([&] { return g.Find("CWndLoader") && g.Find("CWndLoader")->isInit(); }));
    auto* loader = static_cast<CWndLoader*>(g.Find("CWndLoader"));
    const int start = loader->startTime();
    // Time of the last step at which the loader had not yet closed.
    int before = start;
    ASSERT_TRUE(g.RunUntil([&] {
      if (loader->state() == CWndLoader::STATE_CLOSE) return true;
      // With a floor of 3000 ms the bar may show at most 50 at 1500 ms; the 1e-9 only absorbs
      // rounding.
      EXPECT_LE(loader->viewLoader()->getValue(), 100.0 * (g.Now() - start) / CWndLoader::MIN_TIME_LOADING + 1e-9)
          << "the bar never runs ahead of the time";
      if (g.Now() - start < c.assetsMs) EXPECT_EQ(loader->state(), CWndLoader::STATE_LOADING) << g.Now();
      before = g.Now();
      return false;
    }));
    // This check and the next pin the hand-over to a single frame: this one is at or past the
    // expected time and the one before it was not.
    EXPECT_GE(g.Now() - start, c.expectedAfterStart) << c.assetsMs;
    EXPECT_LT(before - start, c.expectedAfterStart) << c.assetsMs << ": the step before came earlier";
    // Read before the run below, which ends with the menu alone on the stack.
    EXPECT_DOUBLE_EQ(loader->viewLoader()->getValue(), 100);
    ASSERT_TRUE(g.RunUntil([&] { return g.Stack() == std::vector<std::string>{"CWndMenu"} && g.Idle(); }, 3000));
  }
}

// While the assets load slower than the floor, the bar shows their loaded part.
TEST(LoaderHandOver, TheBarFollowsTheSlowerOfLoadAndTime) {
  GameHarness g(800, 600);
  g.Start();
  ASSERT_TRUE(g.RunUntil([&] { return g.Find("CWndLoader") && g.Find("CWndLoader")->isInit(); }));
  auto* loader = static_cast<CWndLoader*>(g.Find("CWndLoader"));
  auto* res = SDK::LOADER::SResource::instance();
  int frames = 0;
  // The frame limit ends the loop if the loader never leaves its loading state.
  while (loader->state() == CWndLoader::STATE_LOADING && frames++ < 2000) {
    g.Frame();
    if (loader->state() != CWndLoader::STATE_LOADING) break;
    const double t = 100.0 * (g.Now() - loader->startTime()) / CWndLoader::MIN_TIME_LOADING;
    const double load = 100 * res->CalcProcLoaded(ASSETS2);
    // With 40 percent loaded at 1500 of 3000 ms the bar shows 40, not 50. The time share passes
    // 100 after the floor, hence the clamp.
    EXPECT_DOUBLE_EQ(loader->viewLoader()->getValue(), std::clamp(std::min(load, t), 0.0, 100.0)) << g.Now();
  }
  // A second pass means that at least one frame was compared, so the test can't pass on an empty
  // loop.
  EXPECT_GT(frames, 1);
}

TEST(StartEvent, CountsDaysAndStartsAcrossRestarts) {
  // The folder outlives both harnesses, so the second start reads what the first one stored.
  testing_support::TempFolder home;
  const double day = 24 * 3600 * 1000.0;
  struct Case {
    double wallClock;
    std::string text;
  };
  // The second start comes two days and five seconds after the first; the odd seconds add no day.
  const Case cases[] = {
      {1767225600000, "start;lang;en;os;Linux;vers;LNX 1,0,0,0;days;0;start;1"},
      {1767225600000 + 2 * day + 5000, "start;lang;en;os;Linux;vers;LNX 1,0,0,0;days;2;start;2"},
  };
  for (const Case& c : cases) {
    GameHarness::Options o;
    o.wallClock = c.wallClock;
    o.storage = home.path();
    GameHarness g(800, 600, o);
    g.Start();
    ASSERT_TRUE(g.RunUntil([&] { return !g.statistics.empty(); }, 2000));
    EXPECT_EQ(g.statistics.front(), c.text);
  }
}

TEST(StartEvent, AnUnknownDeviceLanguageLoadsEnglish) {
  GameHarness::Options o;
  o.language = "xx";
  GameHarness g(800, 600, o);
  g.Start();
  ASSERT_TRUE(g.RunUntil([&] { return g.TopIs("CWndMenu") && g.Idle(); }));
  EXPECT_EQ(SDK::TEXT::SLanguage::instance().language(), "en");
  ASSERT_FALSE(g.statistics.empty());
  // rfind from position 0 can match only at the very beginning, which makes it a prefix test.
  EXPECT_EQ(g.statistics.front().rfind("start;lang;xx;", 0), 0u) << "the event reports the device's own code";
}

// A failing set: "Loading Error" shows on the loading screen, the splash is gone (also when
// the loading screen never takes a step), and the menu never opens.
TEST(LoadingError, TheSplashClosesAndTheErrorStays) {
  struct Case {
    const char* what;
    std::string set;
    int delay;
    // Expected windows from the bottom to the top.
    std::vector<std::string> stack;
    bool dimmed;
  };
  const Case cases[] = {
      {"the asset set", ASSETS2, 500, {"CWndLoader", "CWndAssets2"}, true},
      {"the loading screen's own set", "APPLICATION.WINDOW::CWndLoader", 0, {"CWndLoader"}, false},
  };
  for (const Case& c : cases) {
    GameHarness g(800, 600);
    g.Start();
    HoldSet(g, c.set, c.delay, true);
    ASSERT_TRUE(g.RunUntil([&] {
      auto* l = static_cast<CWndLoader*>(g.Find("CWndLoader"));
      return l && l->showsError();
    })) << c.what;
    EXPECT_EQ(CPreloaderApp::sInstance, nullptr) << c.what;
    // Twice the 3000 ms floor, so a menu opened by time alone would have shown up by now.
    g.RunFor(6000);
    EXPECT_EQ(g.Stack(), c.stack) << c.what;
    EXPECT_EQ(!g.Find("CWndLoader")->_active(), c.dimmed) << c.what;
    EXPECT_FALSE(g.Find("CWndMenu")) << c.what;
  }
}

}  // namespace
