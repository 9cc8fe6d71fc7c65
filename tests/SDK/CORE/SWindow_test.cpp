/*
 * Drives windows through their whole life: creation, resource loading, an optional delay,
 * initialisation, dimming behind modal windows, closing and handing over to a successor. The
 * application keeps the stack of open windows, while each window waits for its load and its delay
 * before Init runs. A replaceable loader lets a test hold back the load answers and give them
 * later, and tweens run the fade when a window closes. Much of the checking concerns late events,
 * such as load answers, delays and fades that finish after their window has gone.
 */
#include <gtest/gtest.h>

#include "SDK/ANIMATORS/STween.h"
#include "SDK/CORE/SWindow.h"
#include "ShellFixture.h"

using namespace SDK::CORE;
using namespace testing_support;
using platform::SParams;
using platform::SRef;
using SDK::DEBUG::SLoger;

namespace TESTWND {

// A window that records its life; a first parameter `true` makes it fade when it closes.
class CWndTest : public SWindow {
  S_CLASS_FACTORY(CWndTest, SWindow, "TESTS.WINDOW")
  explicit CWndTest(const SParams& p)
      : SWindow(!p.empty() && std::holds_alternative<bool>(p[0]) && std::get<bool>(p[0])), params(p) {}
  SParams params;
  int inits = 0, endOpens = 0, errors = 0, frees = 0;
  std::function<void(CWndTest&)> onInit;
  // The parent is checked as well, because a blocker may exist without being attached to the
  // window.
  bool blockerShown() const { return iBlocker && iBlocker->parent() == this; }
  // Returns -1 when there is no blocker, which no real alpha can equal.
  double blockerAlpha() const { return iBlocker ? iBlocker->_alpha() : -1; }
  SSprite* blocker() const { return iBlocker.get(); }

 protected:
  void Init() override {
    ++inits;
    // Lets a test act from inside Init, for example to close the window or open another one over
    // it.
    if (onInit) onInit(*this);
  }
  void EndAnimOpenWindow() override {
    ++endOpens;
    SWindow::EndAnimOpenWindow();
  }
  void OnLoadingResourceError() override {
    ++errors;
    SWindow::OnLoadingResourceError();
  }
  void Free() override {
    ++frees;
    SWindow::Free();
  }
};

class CWndDerived : public CWndTest {
  S_CLASS_FACTORY(CWndDerived, CWndTest, "TESTS.WINDOW")
  using CWndTest::CWndTest;
};

class CWndPlain : public SWindow {
  S_CLASS_FACTORY(CWndPlain, SWindow, "")
};

}  // namespace TESTWND

using TESTWND::CWndDerived;
using TESTWND::CWndPlain;
using TESTWND::CWndTest;

namespace {

class WindowTest : public ShellTest {
 protected:
  // Window numbers and tweens are static, so both are reset before the shell starts; the numbering
  // test relies on beginning at 1.
  void SetUp() override {
    SWindow::ResetForTests();
    SDK::ANIMATORS::STween::ResetForTests();
    StartShell();
  }
  ~WindowTest() override { SDK::ANIMATORS::STween::ResetForTests(); }
  // The cast is unchecked and holds because the class asked for is CWndTest.
  SRef<CWndTest> Open(SParams p = {}, int delay = 0, bool modal = false) {
    return std::static_pointer_cast<CWndTest>(app->OpenWindow(CWndTest::StaticClass(), std::move(p), delay, modal));
  }
  // Resource sets answer later, when the test says so.
  struct Pending {
    std::string id;
    std::function<void()> complete, error;
  };
  std::vector<Pending> pending;
  // Replaces the loader by one that only stores the callbacks. Entries follow the order of
  // opening, so pending[0] belongs to the first window opened after this call.
  void DeferLoads() {
    SDK::LOADER::SResource::instance()->SetLoaderForTests(
        [this](const std::string& id, std::function<void()> c, std::function<void()> e, SWindow*) {
          pending.push_back({id, std::move(c), std::move(e)});
        });
  }
};

TEST_F(WindowTest, WithoutAResourceSetTheWindowIsReadyBeforeOpenReturns) {
  auto w = Open();
  EXPECT_TRUE(w->isInit());
  EXPECT_EQ(w->inits, 1);
  EXPECT_EQ(w->endOpens, 1);
  EXPECT_EQ(w->parent(), app->layerWindow().get());
  EXPECT_EQ(app->GetCountOpenWindow(), 1);
  // The package and the class name joined by two colons; an empty package leaves the class name
  // alone, as for CWndPlain below.
  EXPECT_EQ(w->_resID(), "TESTS.WINDOW::CWndTest");
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "Window : Create -> TESTS.WINDOW::CWndTest"));
  EXPECT_EQ(app->OpenWindow(CWndPlain::StaticClass())->_resID(), "CWndPlain");
}

TEST_F(WindowTest, NumbersCountEveryWindowEverMade) {
  auto a = Open();
  a->Close();
  auto b = Open();
  EXPECT_EQ(a->getID(), "1");
  // Closing the first window does not give its number back.
  EXPECT_EQ(b->getID(), "2");
}

TEST_F(WindowTest, ModalOpeningsDimAndClosingsReactivateTheTopmostModal) {
  auto a = Open();
  auto b = Open({}, 0, true);
  EXPECT_FALSE(a->_active());
  EXPECT_TRUE(a->blockerShown());
  EXPECT_DOUBLE_EQ(a->blockerAlpha(), 0.5);
  b->Close();
  EXPECT_TRUE(a->_active());
  EXPECT_FALSE(a->blockerShown());

  b = Open({}, 0, true);
  auto c = Open({}, 0, true);
  // With two modal windows open, closing the upper one wakes only the window right below it; the
  // lowest stays dimmed until that one closes too.
  EXPECT_FALSE(b->_active());
  c->Close();
  EXPECT_TRUE(b->_active());
  EXPECT_FALSE(a->_active());
  b->Close();
  EXPECT_TRUE(a->_active());
}

TEST_F(WindowTest, NonModalOpeningLeavesWindowsActive) {
  auto a = Open();
  auto b = Open();
  EXPECT_TRUE(a->_active());
  b->Close();
  EXPECT_TRUE(a->_active());
}

TEST_F(WindowTest, TheBlockerStaysOnTopAndTakesTheTouches) {
  auto a = Open();
  a->_active(false);
  auto pic = platform::Create<SSprite>();
  a->addChild(pic);
  // The blocker moves to the end again when a child is added after it, otherwise the new child
  // would lie above it.
  EXPECT_EQ(a->getChildAt(a->numChildren() - 1), a->blocker());
  // Covers the whole screen from its top-left corner, 10 % beyond.
  fp->SetStageSize(1280, 720);
  auto* blocker = a->blocker();
  // The stage is 1066.667 x 600 design units here, so the blocker measures 1173.333 x 660. The
  // window's origin lies 133.333 units in from the left edge of the screen, hence the negative x.
  EXPECT_NEAR(blocker->_width(), 1066.667 * 1.1, 1e-2);
  EXPECT_NEAR(blocker->_height(), 600 * 1.1, 1e-2);
  EXPECT_NEAR(blocker->_x(), -133.333, 1e-2);
  int downs = 0;
  a->addEventListener(SEventName::MOUSE_DOWN, [&](platform::Event& e) {
    auto& te = static_cast<platform::gpu::TouchEvent&>(e);
    if (te.getTouch(pic.get())) ++downs;
  });
  fp->Tap(5, 5);
  EXPECT_EQ(downs, 0);
}

TEST_F(WindowTest, DimmedDuringItsOwnInitStaysDimmed) {
  DeferLoads();
  auto w = Open();
  // The load is held back so that this hook can be set before Init runs.
  w->onInit = [this](CWndTest&) { Open({}, 0, true); };
  // Back to the normal loader, so that the inner window opens at once and nothing is added to
  // pending while one of its callbacks is running.
  SDK::LOADER::SResource::instance()->SetLoaderForTests(nullptr);
  pending[0].complete();
  EXPECT_FALSE(w->_active());
  // The window finishes its own opening after the modal one has dimmed it, and that last step must
  // not make it active again.
  EXPECT_EQ(w->endOpens, 1);
  EXPECT_TRUE(w->blockerShown());
}

TEST_F(WindowTest, DelayCountsFromConstructionAndLoadTimeCountsTowardsIt) {
  DeferLoads();
  auto fast = Open({}, 50);
  auto slow = Open({}, 50);
  fp->AdvanceTime(10);
  pending[0].complete();
  EXPECT_FALSE(fast->isInit());
  // 10 + 39 = 49, one short of the delay; the next step reaches 50. The 10 spent loading count as
  // part of the wait.
  fp->AdvanceTime(39);
  EXPECT_FALSE(fast->isInit());
  fp->AdvanceTime(1);
  EXPECT_TRUE(fast->isInit());
  fp->AdvanceTime(150);
  EXPECT_FALSE(slow->isInit());
  // The delay ran out long ago, at 200 against 50, so the load answer alone opens the window.
  pending[1].complete();
  EXPECT_TRUE(slow->isInit());
}

TEST_F(WindowTest, AWindowClosedDuringItsDelayIsNeverInitialised) {
  auto w = Open({}, 100);
  EXPECT_FALSE(w->isInit());
  w->Close();
  fp->AdvanceTime(500);
  EXPECT_EQ(w->inits, 0);
  EXPECT_EQ(w->frees, 1);
}

TEST_F(WindowTest, LoadAnswersAfterReleaseDoNothing) {
  DeferLoads();
  auto a = Open();
  auto b = Open();
  a->Close();
  b->Close();
  // Both answers arrive for windows that are closed but still held by the test, so being alive is
  // not enough to let them through.
  pending[0].complete();
  pending[1].error();
  EXPECT_EQ(a->inits, 0);
  EXPECT_EQ(b->inits + b->errors, 0);
}

TEST_F(WindowTest, AFailedLoadOpensTheWindowAnyway) {
  DeferLoads();
  auto w = Open();
  pending[0].error();
  // The error hook runs and opening then goes on as after a normal load.
  EXPECT_EQ(w->errors, 1);
  EXPECT_TRUE(w->isInit());
}

TEST_F(WindowTest, ElevenParametersArePassedAsTen) {
  SParams p(11, platform::SValue{3});
  auto w = Open(p);
  // The surplus parameter is dropped with a warning and the window is still created.
  EXPECT_EQ(w->params.size(), 10u);
  EXPECT_TRUE(log.Has(SLoger::Channel::Warning, "SApplication.CreateWindow -> parameters = 11, max = 10"));
}

TEST_F(WindowTest, FindByClassExactlyOrWithSubclasses) {
  auto base = Open();
  auto derived = std::static_pointer_cast<CWndTest>(app->OpenWindow(CWndDerived::StaticClass()));
  // Without the flag a subclass does not match, although a CWndDerived is also a CWndTest.
  auto exact = app->GetWindowByClass(CWndTest::StaticClass());
  ASSERT_EQ(exact.size(), 1u);
  EXPECT_EQ(exact[0], base);
  auto all = app->GetWindowByClass(CWndTest::StaticClass(), true);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], derived);  // top first
  EXPECT_TRUE(app->GetWindowByClass(CWndPlain::StaticClass()).empty());
}

TEST_F(WindowTest, ClosingTheOnlyWindowClearsResourcesBeforeTheSuccessorLoads) {
  std::vector<std::string> order;
  SDK::LOADER::SResource::instance()->SetLoaderForTests(
      [&](const std::string& id, std::function<void()> c, std::function<void()>, SWindow*) {
        order.push_back("load " + id);
        c();
      });
  auto a = Open();
  // Read before the sink is replaced below; opening a window alone must not have cleared anything.
  size_t before = log.Count("SResouce.ClearResource -> start");
  order.clear();
  SLoger::SetSinkForTests([&](SLoger::Channel, const std::string& t, bool) {
    if (t == "SResouce.ClearResource -> start") order.push_back("clear");
  });
  a->CloseAndOpen(CWndPlain::StaticClass());
  EXPECT_EQ(order, (std::vector<std::string>{"clear", "load CWndPlain"}));
  EXPECT_EQ(before, 0u);
  EXPECT_EQ(app->GetCountOpenWindow(), 1);
  EXPECT_EQ(app->listWindows()[0]->_resID(), "CWndPlain");
}

TEST_F(WindowTest, AnimatedCloseFadesToBlackThenOpensTheSuccessor) {
  auto a = Open({true});
  a->CloseAndOpen(CWndPlain::StaticClass());
  // The fade starts from a fully transparent blocker that is already attached.
  EXPECT_TRUE(a->blockerShown());
  EXPECT_DOUBLE_EQ(a->blockerAlpha(), 0);
  fp->Frames(7);
  // Seven of 15 ticks have passed, about 0.47 of the time; the wide bounds do not tie the test to
  // an exact curve. The one window counted below is still the closing one.
  EXPECT_GT(a->blockerAlpha(), 0.3);
  EXPECT_LT(a->blockerAlpha(), 0.7);
  EXPECT_EQ(app->GetCountOpenWindow(), 1);
  fp->Frames(8);  // 0.25 s at 60 ticks per second ends on the 15th tick
  EXPECT_EQ(app->GetCountOpenWindow(), 1);
  EXPECT_EQ(app->listWindows()[0]->_resID(), "CWndPlain");
  EXPECT_EQ(a->frees, 1);
}

TEST_F(WindowTest, CloseAllAndOpenReplacesEveryWindow) {
  auto a = Open();
  auto b = Open({true});
  b->CloseAllAndOpen(CWndPlain::StaticClass());
  // More than the 15 ticks the fade takes. The first window has no fade of its own and goes
  // together with the others.
  fp->Frames(20);
  EXPECT_EQ(a->frees, 1);
  EXPECT_EQ(b->frees, 1);
  ASSERT_EQ(app->GetCountOpenWindow(), 1);
  EXPECT_EQ(app->listWindows()[0]->_resID(), "CWndPlain");
}

TEST_F(WindowTest, AWindowReleasedDuringItsFadeDoesNotFinishItsClose) {
  auto a = Open({true});
  a->CloseAllAndOpen(CWndPlain::StaticClass());
  fp->Frames(3);
  a->Close();
  auto meanwhile = Open();
  // Runs well past the end of the fade. A leftover end step would close the window opened
  // meanwhile and bring up the successor.
  fp->Frames(30);
  EXPECT_EQ(app->GetCountOpenWindow(), 1);
  EXPECT_EQ(app->listWindows()[0], meanwhile);
  EXPECT_EQ(meanwhile->frees, 0);
}

TEST_F(WindowTest, TwoCloseRequestsDuringOneFadeOpenOneSuccessor) {
  auto a = Open({true});
  a->CloseAndOpen(CWndPlain::StaticClass());
  fp->Frames(2);
  // The second request comes two frames into the fade and must not add another successor.
  a->CloseAndOpen(CWndPlain::StaticClass());
  fp->Frames(30);
  EXPECT_EQ(app->GetCountOpenWindow(), 1);
}

TEST_F(WindowTest, AWindowClosedInsideItsOwnInitIsSafe) {
  DeferLoads();
  auto w = Open();
  w->onInit = [](CWndTest& self) { self.Close(); };
  std::weak_ptr<CWndTest> weak = w;
  // Leaves the application as the owner, so Close inside Init gives up its hold while the window's
  // own code is still running.
  w.reset();
  pending[0].complete();
  // The stored load callbacks still exist in pending, so this also shows that they do not keep the
  // window alive.
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(app->GetCountOpenWindow(), 0);
}

TEST_F(WindowTest, CloseAllFreesEveryWindowOnce) {
  auto a = Open(), b = Open();
  app->CloseAllWindows();
  EXPECT_EQ(a->frees + b->frees, 2);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(app->GetCountOpenWindow(), 0);
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "SApplication (ca) : listWindow.length = 0"));
  EXPECT_GE(fp->gcRequests, 3);
}

TEST_F(WindowTest, LayoutEditsAreRecordedById) {
  auto w = platform::Create<CWndTest>(SParams{});
  // Both lists stay null until the first entry is made.
  EXPECT_EQ(w->listUiEdit(), nullptr);
  EXPECT_EQ(w->listUiDelete(), nullptr);
  pugi::xml_document doc;
  doc.load_string(R"(<item id="rate" type="button"/>)");
  w->EditItemUI("rate", doc.first_child());
  doc.first_child().attribute("type").set_value("image");
  w->EditItemUI("rate", doc.first_child());
  w->DeleteItemUI("logo");
  w->DeleteItemUI("logo");
  ASSERT_NE(w->listUiEdit(), nullptr);
  // A second edit under the same id replaces the first, whereas deletions are simply appended and
  // may repeat.
  EXPECT_STREQ(w->listUiEdit()->at("rate")->first_child().attribute("type").value(), "image");
  EXPECT_EQ(*w->listUiDelete(), (std::vector<std::string>{"logo", "logo"}));
}

TEST_F(WindowTest, RemovingAWindowThatIsNotOnTheStackStillChecksResources) {
  auto loose = platform::Create<CWndTest>(SParams{});
  app->RemoveWindow(loose.get());
  // The window was never on the stack, so the application does not release it, but the resource
  // check runs all the same.
  EXPECT_EQ(loose->frees, 0);
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "SResouce.ClearResource -> start"));
}

}  // namespace
