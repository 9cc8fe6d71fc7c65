/*
 * Exercises ambient sounds: SAmbient plays one registered sound at random intervals and volumes,
 * and SAmbientManager ticks, stops, resumes and frees several of them. The fixture replaces the
 * random source with the queue `randoms`, so a test that scripts values fills the queue before it
 * creates an ambient, whose constructor already draws from it. Time passes by direct OnEnterFrame
 * calls, and the expectations read the channels that a FakeSound has recorded.
 */
#include <gtest/gtest.h>

#include <deque>

#include "FakeAudio.h"
#include "SDK/MATH/SMath.h"
#include "SDK/SOUND/SAmbient.h"
#include "SDK/SOUND/SSoundManager.h"
#include "ShellFixture.h"

using SDK::DEBUG::SLoger;
using SDK::MATH::SMath;
using SDK::SOUND::SAmbient;
using SDK::SOUND::SAmbientManager;
using SDK::SOUND::SSoundManager;
using testing_support::FakeSound;
using platform::Create;

namespace {

class AmbientTest : public testing_support::FrameworkTest {
 protected:
  // The lambda reads this fixture's `randoms`, so the destructor must remove the source before
  // that member is gone. The sound manager is reset at both ends because it is shared through
  // instance().
  AmbientTest() {
    SSoundManager::ResetForTests();
    SMath::SetRandomSourceForTests([this] {
      if (randoms.empty()) return 0.0;
      double r = randoms.front();
      randoms.pop_front();
      return r;
    });
  }
  ~AmbientTest() override {
    SMath::SetRandomSourceForTests(nullptr);
    SSoundManager::ResetForTests();
  }
  std::shared_ptr<FakeSound> Add(const std::string& id, double length, double max = 1) {
    auto s = std::make_shared<FakeSound>(length, id);
    reg().AddSound(s, id, "music", max);
    return s;
  }
  SSoundManager& reg() { return SSoundManager::instance(); }
  // Ticks until the sound starts a channel; -1 when it does not within `limit`.
  int TicksToPlay(SAmbient& a, FakeSound& s, int limit = 20000) {
    // Counts channels ever started, not live ones, so earlier plays are left out and a result of 1
    // means the very next tick.
    size_t before = s.channels.size();
    for (int t = 1; t <= limit; ++t) {
      a.OnEnterFrame();
      if (s.channels.size() > before) return t;
    }
    return -1;
  }
  std::deque<double> randoms;  // scripted values of the random source, then 0
};

}  // namespace

TEST_F(AmbientTest, IntervalsAndDurationInTicks) {
  Add("railroad_crossing_bells", 5010);
  randoms = {0.5, 0.0};
  // The volume is drawn first, then the wait: 0.02 + 0.5 * 0.13 = 0.085 and 3000 + 0 * 9000 =
  // 3000. At 60 ticks a second, 50 s is 3000 ticks and 5010 ms is 300.6, hence 301.
  auto a = Create<SAmbient>("railroad_crossing_bells", 0.02, 0.15, 50, 200);
  EXPECT_EQ(a->intervalMin(), 3000);
  EXPECT_EQ(a->intervalMax(), 12000);
  EXPECT_EQ(a->duration(), 301);  // rounded up
  EXPECT_DOUBLE_EQ(a->nextVolume(), 0.085);
  EXPECT_EQ(a->nextTime(), 3000);
  SDK::CORE::SApplication::FPS = 30;
  auto half = Create<SAmbient>("railroad_crossing_bells", 0, 1, 0.05, 0.1);
  EXPECT_EQ(half->intervalMin(), 2);  // 1.5 ticks, halves upwards
  EXPECT_EQ(half->intervalMax(), 3);
}

TEST_F(AmbientTest, PlaysAtTheDrawnVolumeAndCountsFromTheEndOfThePlay) {
  auto nature = Add("nature1", 1000);
  reg().SetVolumeGroup("music", 0.5);
  randoms = {0.0, 0.5};  // a fixed volume draws no random
  auto a = Create<SAmbient>("nature1", 0.1, 0.1, 0, 1);
  EXPECT_EQ(a->nextTime(), 0);
  EXPECT_EQ(TicksToPlay(*a, *nature), 1);  // a draw of 0 plays at the first tick
  EXPECT_DOUBLE_EQ(nature->last()->volume, 0.05);
  EXPECT_EQ(nature->last()->plays, 1);
  EXPECT_EQ(a->nextTime(), 30 + 60);  // the play's 60 ticks, then 0 to 60
  // The drawn volume replaces the registered maximum of 1 in the manager; the group's 0.5 is
  // applied on top of it, which gave the 0.05 above.
  EXPECT_DOUBLE_EQ(reg().GetSound("nature1")->_maxVolume(), 0.1);
}

TEST_F(AmbientTest, AsksAgainEveryFiveTicksWhileTheSoundPlays) {
  auto horn = Add("train_crossing_horn", 500);
  randoms = {0.0, 0.0};
  auto a = Create<SAmbient>("train_crossing_horn", 0.02, 0.06, 1, 2);
  // Another play of the id, started elsewhere, delays the ambient.
  reg().PlayTrack("train_crossing_horn");
  // The drawn wait is 1 s, so the 60th tick finds the sound busy and puts the check off by 5
  // ticks; three ticks later 2 are left.
  for (int t = 0; t < 60; ++t) a->OnEnterFrame();
  EXPECT_EQ(horn->channels.size(), 1u);
  EXPECT_EQ(a->nextTime(), 5);
  for (int t = 0; t < 3; ++t) a->OnEnterFrame();
  horn->last()->Complete();
  EXPECT_EQ(TicksToPlay(*a, *horn), 2);  // the next check after the end
}

TEST_F(AmbientTest, StopAllSilencesUntilResumeAndFreeRestoresVolumes) {
  auto train = Add("train1", 2000, 1);
  auto whistle = Add("train_whistle2", 2000, 0.8);
  auto mgr = Create<SAmbientManager>();
  mgr->AddAmbient(Create<SAmbient>("train1", 0.02, 0.06, 0, 0));
  mgr->AddAmbient(Create<SAmbient>("train_whistle2", 0.02, 0.035, 0, 0));
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "Add Sound -> id = train_whistle2, group = music, volume = 0.8"));
  mgr->OnEnterFrame();
  EXPECT_EQ(train->live(), 1);
  EXPECT_EQ(whistle->live(), 1);
  mgr->StopAll();
  EXPECT_EQ(train->live(), 0);
  EXPECT_EQ(whistle->live(), 0);
  for (int t = 0; t < 500; ++t) mgr->OnEnterFrame();
  EXPECT_EQ(train->channels.size(), 1u);
  mgr->ResumeAll();
  EXPECT_EQ(train->channels.size(), 1u);  // no sound starts by the resume
  // The new channel is not completed here, so the sound keeps counting as playing and 500 ticks
  // bring one more play, not several.
  for (int t = 0; t < 500; ++t) mgr->OnEnterFrame();
  EXPECT_EQ(train->channels.size(), 2u);
  mgr->Free();
  EXPECT_EQ(train->live() + whistle->live(), 0);
  EXPECT_DOUBLE_EQ(reg().GetSound("train1")->_maxVolume(), 1);
  EXPECT_DOUBLE_EQ(reg().GetSound("train_whistle2")->_maxVolume(), 0.8);
  // A freed manager may still be ticked, stopped and freed again; none of it starts a play.
  for (int t = 0; t < 500; ++t) mgr->OnEnterFrame();
  mgr->StopAll();
  mgr->Free();
  EXPECT_EQ(train->channels.size(), 2u);
}

TEST_F(AmbientTest, UnknownSoundIsInert) {
  auto goes = Add("train_goes_by", 1000, 0.9);
  auto mgr = Create<SAmbientManager>();
  // An ambient with an unknown id logs an error but can still be added, and must not keep the one
  // after it from playing.
  mgr->AddAmbient(Create<SAmbient>("missing", 0.02, 0.06, 0, 0));
  mgr->AddAmbient(Create<SAmbient>("train_goes_by", 0.02, 0.06, 0, 0));
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "SAmbient -> Constructor -> Sound ID [missing] not found"));
  mgr->OnEnterFrame();
  EXPECT_EQ(goes->channels.size(), 1u);
  EXPECT_FALSE(reg().isPlayingTrack("missing"));
  mgr->Free();
  EXPECT_DOUBLE_EQ(reg().GetSound("train_goes_by")->_maxVolume(), 0.9);
}
