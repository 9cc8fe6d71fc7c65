/*
 * Checks the mobile application shell: its delayed start, what it does when the app loses and
 * regains focus, and how it holds the landscape orientation on Android. The fixture gives the
 * shell a simulated stage, clock and log, and Start runs frames until the application has been
 * initialised. Focus is switched with SetActive, and orientation checks are counted by the log
 * line each one writes. A fake orientation service supplies a fixed answer and records each aspect
 * the shell forces.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FakeAudio.h"
#include "SDK/CORE/SApplicationMobile.h"
#include "SDK/SOUND/SSoundManager.h"
#include "ShellFixture.h"
#include "platform/StageOrientation.h"

using namespace SDK::CORE;
using platform::StageOrientation;
using SDK::DEBUG::SLoger;
using SDK::SOUND::SSoundManager;

namespace {

class TestMobile : public SApplicationMobile {
 public:
  using SApplicationMobile::SApplicationMobile;
  int initStageFrame = -1;
  bool started = false;
  // What the game's own listener saw on the stage's deactivation.
  double rateSeen = -1;
  bool soundsPausedSeen = false;

 protected:
  void InitStage() override {
    SApplicationMobile::InitStage();
    initStageFrame = platform::Platform::Current()->frameCount();
  }
  void InitApplication() override {
    SApplicationMobile::InitApplication();
    started = true;
    // Added after the base has initialised, so this listener stands for the game's own and shows
    // the state that the shell has already set up by then.
    Listen(*STAGE, platform::classic::NativeStage::DEACTIVATE, [this](platform::Event&) {
      rateSeen = STAGE->frameRate;
      // isInit is asked first so that the listener does not call instance() when no registry
      // exists, which FocusChangesCreateNoSoundRegistry depends on.
      soundsPausedSeen = SSoundManager::isInit() && !SSoundManager::instance().active();
    });
  }
};

class FakeOrientation : public StageOrientation {
 public:
  std::string deviceOrientation() const override { return "rotatedLeft"; }
  void setAspectRatio(Aspect a) override { forced.push_back(a); }
  std::vector<Aspect> forced;
};

class MobileTest : public testing_support::FrameworkTest {
 protected:
  MobileTest() {
    SSoundManager::ResetForTests();
    auto dir = std::filesystem::temp_directory_path() / "tolvaran_mobile_test";
    std::filesystem::create_directories(dir);
    SDK::GAME::SFileSystem::SetFolderOverrides({dir.string(), dir.string(), dir.string()});
  }
  ~MobileTest() override {
    // The application goes first, while the folders and the sound registry it worked with are
    // still in place.
    app.reset();
    StageOrientation::SetCurrent(nullptr);
    SDK::GAME::SFileSystem::ClearFolderOverrides();
    SSoundManager::ResetForTests();
  }
  // Sets the stage up before the application is created, so it starts with these values. Platform
  // capabilities and the orientation service must be set before this call as well.
  void Start(int w = 800, int h = 600, double fps = 60, bool rotate = true) {
    fp->stage().stageWidth = w;
    fp->stage().stageHeight = h;
    fp->SetFrameRate(fps);
    app = platform::Create<TestMobile>(800, 600, 800, 600, rotate);
    fp->stage().addChild(app);
    for (int i = 0; i < 30 && !app->started; ++i) fp->Frame(16);
    // A failed ASSERT leaves this function only; the test body that called Start carries on.
    ASSERT_TRUE(app->started);
  }
  size_t Checks() const { return log.Count("deviceOrientation = rotatedLeft"); }
  platform::SRef<TestMobile> app;
};

}  // namespace

TEST_F(MobileTest, WaitsTenFramesForTheStageAndHoldsTheFileSystem) {
  // Taken before Start, so the difference covers the frames the shell waited, not those run
  // earlier.
  int first = fp->frameCount();
  Start();
  EXPECT_EQ(app->initStageFrame - first, 10);
  EXPECT_FALSE(app->fileSystem().storagePath().empty());
}

TEST_F(MobileTest, InactiveRunsAtFourFramesWithSoundsPausedBeforeTheGameHears) {
  Start(800, 600, 29.97);
  auto mus = std::make_shared<testing_support::FakeSound>(1000);
  SSoundManager::instance().AddSound(mus, "mus1", "music", 0.5);
  SSoundManager::instance().PlayTrack("mus1", 100000);
  fp->SetActive(false);
  EXPECT_EQ(app->rateSeen, 4);
  EXPECT_TRUE(app->soundsPausedSeen);
  EXPECT_EQ(mus->live(), 0);
  fp->SetActive(true);
  // The rate is restored as a whole number, so 29.97 comes back as 29.
  EXPECT_EQ(fp->stage().frameRate, 29);
  EXPECT_EQ(mus->live(), 1);
}

TEST_F(MobileTest, FocusChangesCreateNoSoundRegistry) {
  Start();
  fp->SetActive(false);
  EXPECT_FALSE(SSoundManager::isInit());
  EXPECT_EQ(fp->stage().frameRate, 4);
  fp->SetActive(true);
  EXPECT_FALSE(SSoundManager::isInit());
  EXPECT_EQ(fp->stage().frameRate, 60);
}

// The 5000 ms leave room for repeated checks, so a single log line shows that a desktop starts no
// series. The orientation event is not listened to either.
TEST_F(MobileTest, DesktopActivationOnlyLogsTheOrientation) {
  FakeOrientation o;
  StageOrientation::SetCurrent(&o);
  Start();
  fp->SetActive(false);
  fp->SetActive(true);
  fp->AdvanceTime(5000);
  EXPECT_EQ(Checks(), 1u);
  EXPECT_TRUE(o.forced.empty());
  fp->stage().dispatchEventWith(StageOrientation::ORIENTATION_CHANGE);
  EXPECT_FALSE(log.HasContaining(SLoger::Channel::Log, "OnOrientationChange"));
}

TEST_F(MobileTest, AndroidReassertsTheDesignOrientation) {
  FakeOrientation o;
  StageOrientation::SetCurrent(&o);
  fp->capabilities().version = "AND 10,0,0,0";
  // Landscape: three checks 1000 ms apart, then the series ends.
  Start(1280, 720);
  ASSERT_EQ(SApplication::DEVICE, "android");
  fp->SetActive(false);
  // The first check runs at once on activation, and two more follow at 1000 and 2000 ms when the
  // stage is already wider than it is high.
  fp->SetActive(true);
  EXPECT_EQ(Checks(), 1u);
  fp->AdvanceTime(999);
  EXPECT_EQ(Checks(), 1u);
  fp->AdvanceTime(1);
  EXPECT_EQ(Checks(), 2u);
  fp->AdvanceTime(5000);
  EXPECT_EQ(Checks(), 3u);
  EXPECT_TRUE(o.forced.empty());

  // Portrait: landscape is forced and checked every second until three checks match.
  log.lines.clear();
  fp->SetStageSize(720, 1280);
  fp->SetActive(false);
  fp->SetActive(true);
  // Covers the checks at 0, 1000 and 2000 ms. Each finds portrait and forces landscape, and none
  // counts towards the three matches, so after the turn three more follow and make 6.
  fp->AdvanceTime(2000);
  EXPECT_EQ(Checks(), 3u);
  EXPECT_EQ(o.forced.size(), 3u);
  EXPECT_EQ(o.forced[0], StageOrientation::Aspect::Landscape);
  fp->SetStageSize(1280, 720);
  fp->AdvanceTime(10000);
  EXPECT_EQ(Checks(), 6u);
  EXPECT_EQ(o.forced.size(), 3u);

  // Activations in quick succession keep one pending check, not one per activation.
  log.lines.clear();
  for (int i = 0; i < 4; ++i) {
    fp->SetActive(false);
    fp->SetActive(true);
  }
  EXPECT_EQ(Checks(), 4u);
  // The four activations made one check each at once. Only the last one's series goes on, adding
  // two for a total of 6; four separate series would have made 12.
  fp->AdvanceTime(10000);
  EXPECT_EQ(Checks(), 6u);
  fp->stage().dispatchEventWith(StageOrientation::ORIENTATION_CHANGE);
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "OnOrientationChange -> rotatedLeft"));
}

TEST_F(MobileTest, ACheckWhileInactiveEndsTheSeries) {
  FakeOrientation o;
  StageOrientation::SetCurrent(&o);
  fp->capabilities().version = "AND 10,0,0,0";
  Start(600, 600);  // square: a mismatch every time
  fp->SetActive(false);
  fp->SetActive(true);
  EXPECT_EQ(o.forced.size(), 1u);
  fp->SetActive(false);
  // The check due after 1000 ms finds the application inactive, so it neither logs nor forces and
  // plans no further one, although the square stage still does not match.
  fp->AdvanceTime(5000);
  EXPECT_EQ(o.forced.size(), 1u);
  EXPECT_EQ(Checks(), 1u);
}
