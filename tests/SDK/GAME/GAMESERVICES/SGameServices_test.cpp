/*
 * Runs the SGameServices facade with SGameServicesGoogle behind it, using a fake clock and a
 * scripted extension in place of a real games service. Requests travel from the facade to the
 * extension, which records them as strings. Answers come back as notices, which the service turns
 * into SGameServicesEvent events that the fixture collects. The tests compare both lists and the
 * log, so they check what was asked, what was announced and in which order. The facade is one
 * shared instance, so it has to be reset before a test can initialize it again.
 */
#include "SDK/GAME/GAMESERVICES/SGameServices.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "SDK/GAME/GAMESERVICES/IGamesExtension.h"
#include "SDK/GAME/GAMESERVICES/SGameServicesGoogle.h"
#include "ShellFixture.h"

namespace {

using namespace SDK::GAME::GAMESERVICES;
using SDK::DEBUG::SLoger;
using testing_support::LogRecorder;
using Ev = SGameServicesEvent;

// A games service that does what the test tells it and records what it was asked.
class ScriptedExtension : public IGamesExtension {
 public:
  bool isSupported() const override { return true; }
  void startAtLaunch() override { calls.push_back("start"); }
  void signIn() override { calls.push_back("signIn"); }
  // The score is cast to int so that 250000.0 is recorded as "250000" and not as "250000.000000".
  void reportScore(const std::string& id, double s) override { calls.push_back("report " + id + " " + std::to_string(int(s))); }
  void showLeaderboard(const std::string& id) override { calls.push_back("show " + id); }
  // Plays the service's answer: the notice is dispatched inside this call, so a test can check the
  // outcome on its next line.
  void Notice(const std::string& type, const std::string& data) {
    QGamesNotice n(type, data);
    dispatchEvent(n);
  }
  std::vector<std::string> calls;
};

// The destructor body runs before the members are destroyed, so the facade is reset while events,
// which the listeners write to through this, still exists.
class GameServicesTest : public ::testing::Test {
 protected:
  GameServicesTest() { SGameServices::ResetForTests(); }
  ~GameServicesTest() override {
    SGameServices::ResetForTests();
    IGamesExtension::SetCurrent(nullptr);
  }
  // The extension must be current before Initialize, where support is determined and logged. The
  // listeners are added before the caller runs StartServices, because an unsupported service
  // reports its error during that call.
  SGameServices& StartWith(std::shared_ptr<IGamesExtension> ext) {
    IGamesExtension::SetCurrent(ext);
    SGameServices::Initialize<SGameServicesGoogle>();
    auto& gs = SGameServices::instance();
    for (auto& type : {Ev::EVENT_SIGN_IN_SUCCESS, Ev::EVENT_SIGN_IN_ERROR, Ev::EVENT_SIGN_OUT_SUCCESS})
      gs.addEventListener(type, [this](platform::Event& e) {
        // The cast holds because the listener is added just for the three SGameServicesEvent types
        // above. An entry reads like "EVENT_SIGN_IN_SUCCESS player-1".
        events.push_back(e.type + " " + static_cast<SGameServicesEvent&>(e).param);
      });
    return gs;
  }
  platform::FakePlatform fp;
  LogRecorder log;
  std::vector<std::string> events;
};

TEST_F(GameServicesTest, InstanceBeforeInitializeGivesAFacadeWithoutService) {
  auto& gs = SGameServices::instance();
  EXPECT_TRUE(log.Has(SLoger::Channel::Warning, "instance don't initialize"));
  EXPECT_FALSE(gs.support());
  EXPECT_FALSE(gs.available());
  // The earlier instance() call has already created the facade, so a late Initialize throws and
  // leaves that same object in place.
  EXPECT_THROW(SGameServices::Initialize<SGameServicesGoogle>(), std::logic_error);
  EXPECT_EQ(&SGameServices::instance(), &gs);
}

TEST_F(GameServicesTest, OnThisDesktopTheServiceIsNotSupportedAndTheGameGoesOn) {
  auto& gs = StartWith(nullptr);
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "SGameServicesGoogle.InitGameServices -> support = false"));
  gs.StartServices(3);
  EXPECT_EQ(events, std::vector<std::string>{"EVENT_SIGN_IN_ERROR is not support"});  // at once
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "SGameServices.StartServices -> not supported"));
  gs.SubmitScore("lb", 10);
  gs.ShowLeaderboard("lb");
  EXPECT_TRUE(log.Has(SLoger::Channel::Warning, "SGameServices.ReportScore is not available"));
  EXPECT_TRUE(log.Has(SLoger::Channel::Warning, "SGameServices.ShowLeaderboard is not available"));
  // Five seconds go past the requested delay of 3, which shows that no sign-in attempt was left
  // waiting to report a second error.
  fp.AdvanceTime(5000);
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(GameServicesTest, SignInAfterTheDelayThenScoresAndTheLeaderboard) {
  auto ext = std::make_shared<ScriptedExtension>();
  auto& gs = StartWith(ext);
  gs.StartServices(3);
  // StartServices takes seconds and the clock milliseconds: at 2999 nothing has been asked, and
  // one more makes the 3000 of the delay.
  fp.AdvanceTime(2999);
  EXPECT_TRUE(ext->calls.empty());
  gs.SubmitScore("lb", 10);  // not signed in yet
  EXPECT_TRUE(log.Has(SLoger::Channel::Warning, "SGameServices.ReportScore is not available"));
  fp.AdvanceTime(1);
  // The score submitted before sign-in is absent here, so it was dropped and not queued for later.
  EXPECT_EQ(ext->calls, (std::vector<std::string>{"start", "signIn"}));

  ext->Notice(IGamesExtension::SIGN_IN_SUCCESS, "player-1");
  EXPECT_TRUE(gs.available());
  EXPECT_EQ(events, std::vector<std::string>{"EVENT_SIGN_IN_SUCCESS player-1"});
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "SGameServicesGoogle.onSignInSuccess -> player-1"));

  gs.SubmitScore("CgkLeaderboard", 250000);
  gs.ShowLeaderboard("CgkLeaderboard");
  EXPECT_EQ(ext->calls, (std::vector<std::string>{"start", "signIn", "report CgkLeaderboard 250000", "show CgkLeaderboard"}));
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "SGameServices.ReportScore -> id = CgkLeaderboard, score = 250000"));
  ext->Notice(IGamesExtension::LEADERBOARD_LOADED, "view");
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "SGameServicesGoogle.OnLeaderBoardLoadedSuccess -> view"));

  // The sign-in notices are no longer listened to: a sign-out is not noticed.
  ext->Notice(IGamesExtension::SIGN_OUT_SUCCESS, "bye");
  EXPECT_TRUE(gs.available());
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(GameServicesTest, TheFirstNoticeDecidesAndTheRestAreIgnored) {
  const struct {
    std::string notice, event, log;
  } cases[] = {
      {IGamesExtension::SIGN_IN_FAIL, "EVENT_SIGN_IN_ERROR no account", "SGameServicesGoogle.onSignInFail -> no account"},
      {IGamesExtension::SIGN_OUT_SUCCESS, "EVENT_SIGN_OUT_SUCCESS no account", "SGameServicesGoogle.onSignOutSuccess -> no account"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.notice);
    // Each round needs a fresh facade, since Initialize throws once one exists. The log is not
    // cleared, which does no harm as the two cases expect different lines.
    SGameServices::ResetForTests();
    events.clear();
    auto ext = std::make_shared<ScriptedExtension>();
    auto& gs = StartWith(ext);
    gs.StartServices(0);  // at once
    EXPECT_EQ(ext->calls, (std::vector<std::string>{"start", "signIn"}));
    ext->Notice(c.notice, "no account");
    ext->Notice(IGamesExtension::SIGN_IN_SUCCESS, "late");
    EXPECT_FALSE(gs.available());
    EXPECT_EQ(events, std::vector<std::string>{c.event});
    EXPECT_TRUE(log.Has(SLoger::Channel::Log, c.log));
    gs.ShowLeaderboard("lb");
    // Still just "start" and "signIn": the leaderboard request stopped at the facade and the late
    // success did not open the way.
    EXPECT_EQ(ext->calls.size(), 2u);
  }
}

}  // namespace
