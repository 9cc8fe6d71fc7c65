/*
 * Exercises SSoundManager, which keeps sounds by id and group, and QSoundSimple, the single play
 * of a sound. A test registers FakeSounds, drives them through the manager, and then reads the
 * recorded channels for volume, start position, number of plays and whether they were stopped.
 * Frames sent through `fp` move the fades and AdvanceTime moves the clock used for counting loops,
 * while a channel ends by itself only when the test calls Complete. The manager is shared state,
 * so the fixture resets it before and after a test.
 */
#include <gtest/gtest.h>

#include "FakeAudio.h"
#include "SDK/MATH/SMath.h"
#include "SDK/SOUND/SSoundManager.h"
#include "ShellFixture.h"

using SDK::DEBUG::SLoger;
using SDK::MATH::SMath;
using SDK::SOUND::QSoundSimple;
using SDK::SOUND::SSoundManager;
using testing_support::FakeChannel;
using testing_support::FakeSound;

namespace {

class SoundTest : public testing_support::ShellTest {
 protected:
  // The fixed seed makes the random choice of variants repeat from run to run. The manager is
  // reset before the shell starts, so no sound of an earlier test is left in it.
  SoundTest() {
    SSoundManager::ResetForTests();
    SMath::SeedRandomForTests(7);
    StartShell();
  }
  ~SoundTest() override { SSoundManager::ResetForTests(); }

  std::shared_ptr<FakeSound> Add(const std::string& id, const std::string& group, double max, double length = 1000) {
    auto s = std::make_shared<FakeSound>(length, id);
    reg().AddSound(s, id, group, max);
    return s;
  }
  SSoundManager& reg() { return SSoundManager::instance(); }
  // The id must be registered, as GetSound gives null for an unknown one and the result is
  // dereferenced here. The returned pointer does not own the instance; it is null when fewer than
  // i + 1 instances exist.
  QSoundSimple* Inst(const std::string& id, size_t i = 0) {
    auto& list = reg().GetSound(id)->instances();
    return i < list.size() ? list[i].get() : nullptr;
  }
};

}  // namespace

TEST_F(SoundTest, VariantsNeverRepeatTwiceInARow) {
  // Adding an id again keeps the earlier sounds as variants. A braced list is evaluated from left
  // to right, so v[2] is the last one added, and that is the one _sound() returns before the first
  // play.
  std::vector<std::shared_ptr<FakeSound>> v{Add("horn", "sound", 1), Add("horn", "sound", 1), Add("horn", "sound", 1)};
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "  find dublicate [horn], count = 3"));
  EXPECT_EQ(reg().GetSound("horn")->_sound(), v[2]);
  std::vector<int> picks;
  for (int i = 0; i < 300; ++i) {
    // A play opens a channel on one variant, so comparing the counts before and after shows which
    // one was picked. The size check below fails if a play opened none or more than one.
    size_t before[3] = {v[0]->channels.size(), v[1]->channels.size(), v[2]->channels.size()};
    reg().PlayTrack("horn");
    for (int k = 0; k < 3; ++k)
      if (v[size_t(k)]->channels.size() > before[k]) picks.push_back(k);
  }
  ASSERT_EQ(picks.size(), 300u);
  int seen[3] = {0, 0, 0};
  for (size_t i = 0; i < picks.size(); ++i) {
    ++seen[picks[i]];
    if (i) {
      EXPECT_NE(picks[i], picks[i - 1]) << "at play " << i;
    }
  }
  // An even share would be 100 of the 300 plays; the loose bound of 50 shows that no variant is
  // starved, without depending on the exact sequence.
  for (int k = 0; k < 3; ++k) EXPECT_GT(seen[k], 50);
}

TEST_F(SoundTest, GroupAndMaximumVolumes) {
  auto mus = Add("mus1", "music", 0.5);
  auto click = Add("btn_click_wav", "sound", 1);
  reg().SetVolumeGroup("music", 0.75);
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "SSoundManager.SetVolumeGroup -> music = 0.75"));
  reg().PlayTrack("mus1", 100000);
  reg().PlayTrack("btn_click_wav");
  // Heard volume is group volume times the sound's maximum: 0.75 * 0.5 = 0.375. The click belongs
  // to another group and stays at 1.
  EXPECT_DOUBLE_EQ(mus->last()->volume, 0.375);
  EXPECT_DOUBLE_EQ(click->last()->volume, 1);
  // A music sound registered after the call keeps volume 1 until the next call.
  auto late = Add("train1", "music", 0.8);
  reg().PlayTrack("train1");
  EXPECT_DOUBLE_EQ(late->last()->volume, 0.8);
  // A playing sound takes a new maximum at once.
  reg().GetSound("mus1")->_maxVolume(1);
  EXPECT_DOUBLE_EQ(mus->last()->volume, 0.75);
  // Reaches the late sound as well: 0.2 * its maximum of 0.8 = 0.16.
  reg().SetVolumeAll(0.2);
  EXPECT_DOUBLE_EQ(late->last()->volume, 0.16);
  reg().SetVolumeTrack("unknown", 0.5);  // nothing happens
}

TEST_F(SoundTest, FadesStepOncePerFrame) {
  auto mus = Add("mus1", "music", 0.5);
  reg().SetVolumeGroup("music", 0.75);
  reg().PlayTrack("mus1", 100000, 0, true, true);
  auto* inst = Inst("mus1");
  EXPECT_EQ(mus->last()->startVolume, 0);
  // A step is 0.025 of the maximum: 0.025 * 0.5 = 0.0125. The target is 0.75 * 0.5 = 0.375, so the
  // fade takes 30 steps; the one taken at the start explains the tolerance of one frame.
  EXPECT_DOUBLE_EQ(mus->last()->volume, 0.0125);  // the first step is taken at once
  EXPECT_EQ(inst->state(), QSoundSimple::STATE_START);
  int frames = 0;
  // The limit of 100 frames ends the loop if the fade never leaves STATE_START, so the test fails
  // instead of hanging.
  while (inst->state() == QSoundSimple::STATE_START && frames < 100) {
    fp->Frame(16);
    ++frames;
  }
  EXPECT_NEAR(frames, 30, 1);  // volume / 0.025 frames
  EXPECT_DOUBLE_EQ(mus->last()->volume, 0.375);
  // The channel keeps the volumes it was given, which shows that the fade in never dips on its way
  // up.
  auto& vols = mus->last()->volumes;
  for (size_t i = 1; i < vols.size(); ++i) EXPECT_GE(vols[i], vols[i - 1]);

  reg().StopTrack("mus1", true);
  EXPECT_TRUE(reg().isPlayingTrack("mus1"));  // fading out counts as playing
  frames = 0;
  while (reg().isPlayingTrack("mus1") && frames < 100) {
    fp->Frame(16);
    ++frames;
  }
  EXPECT_NEAR(frames, 30, 1);
  EXPECT_TRUE(mus->last()->stopped);
  EXPECT_EQ(inst->state(), QSoundSimple::STATE_OFF);
}

TEST_F(SoundTest, PausedLoopKeepsThePlaysStillToCome) {
  auto mus = Add("mus1", "music", 0.5, 1000);
  reg().PlayTrack("mus1", 100000);
  auto* inst = Inst("mus1");
  // 3500 ms of a 1000 ms sound is three finished plays and half of the fourth, so 100000 - 3 =
  // 99997 are still to come, the interrupted one included.
  fp->AdvanceTime(3500);
  mus->last()->pos = 500;
  reg().Pause();
  EXPECT_EQ(inst->loop(), 99997);
  EXPECT_TRUE(mus->last()->stopped);
  reg().Resume();
  FakeChannel* rest = mus->last();
  // A channel started in the middle would repeat from there, so the resume first plays the
  // remainder once from 500 ms. When that completes, a second channel takes the other 99996 plays
  // from the beginning.
  EXPECT_EQ(rest->startMs, 500);
  EXPECT_EQ(rest->plays, 1);
  EXPECT_DOUBLE_EQ(rest->volume, 0.5);
  rest->Complete();
  EXPECT_EQ(mus->last()->startMs, 0);
  EXPECT_EQ(mus->last()->plays, 99996);
  mus->last()->Complete();
  EXPECT_FALSE(reg().isPlayingTrack("mus1"));

  // The clock ahead of the channel: the play it has not begun is not counted.
  reg().PlayTrack("mus1", 10);
  // By the clock two plays are over, but position 950 shows that the channel is still finishing
  // its second. One play is counted as done, which leaves 9 of 10.
  fp->AdvanceTime(2100);
  mus->last()->pos = 950;
  reg().Pause();
  EXPECT_EQ(Inst("mus1")->loop(), 9);
}

TEST_F(SoundTest, LoopAccountingEdges) {
  auto empty = Add("empty", "sound", 1, 0);
  reg().PlayTrack("empty", 5);
  fp->AdvanceTime(100);
  reg().Pause();  // a sound of 0 ms has finished no play
  EXPECT_EQ(Inst("empty")->loop(), 5);
  reg().Resume();
  auto once = Add("once", "sound", 1);
  // A loop count of zero or below is taken as a single play.
  reg().PlayTrack("once", 0);
  EXPECT_EQ(once->last()->plays, 1);
  reg().PlayTrack("once", -3);
  EXPECT_EQ(once->last()->plays, 1);
}

TEST_F(SoundTest, PlayStartedWhilePausedWaitsForResume) {
  auto click = Add("btn_click_wav", "sound", 1);
  reg().Pause();
  reg().PlayTrack("btn_click_wav", 1, 120);
  EXPECT_TRUE(click->last()->stopped);
  EXPECT_TRUE(reg().isPlayingTrack("btn_click_wav"));
  EXPECT_TRUE(Inst("btn_click_wav")->paused());
  reg().Resume();
  // The play opened a channel that was stopped at once; the resume opens the second from the same
  // offset of 120 ms, as nothing had been heard yet.
  EXPECT_EQ(click->channels.size(), 2u);
  EXPECT_EQ(click->last()->startMs, 120);
  EXPECT_FALSE(click->last()->stopped);
}

// A press's sound under the game's pause: heard at once, once, to its end; the train sounds
// stay held and the game's closing stops them alone.
TEST_F(SoundTest, APressIsHeardAtOnceUnderTheGamePauseAndPlaysOut) {
  auto click = Add("btn_click_wav", "sound", 1, 144);
  auto train = Add("train_stop", "sound", 1);
  reg().PlayTrack("train_stop");
  reg().Pause();
  // PlayTrack under the pause would leave a stopped channel to be resumed later; PlayClick leaves
  // a live one and an instance that is not paused.
  reg().PlayClick("btn_click_wav");
  ASSERT_EQ(click->channels.size(), 1u);
  EXPECT_FALSE(click->last()->stopped);
  EXPECT_FALSE(Inst("btn_click_wav")->paused());
  EXPECT_TRUE(Inst("train_stop")->paused());
  // The game closes: its resume starts no second click, its stop of the group spares it.
  reg().Resume();
  reg().StopGroup("sound");
  EXPECT_EQ(click->channels.size(), 1u);
  EXPECT_FALSE(click->last()->stopped);
  // The resume had lifted the train's pause, so its silence here comes from StopGroup.
  EXPECT_EQ(train->live(), 0);
  click->last()->Complete();
  EXPECT_FALSE(reg().isPlayingTrack("btn_click_wav"));
  // Without the focus nothing is heard until it comes back.
  reg().Deactivate();
  reg().PlayClick("btn_click_wav");
  EXPECT_TRUE(Inst("btn_click_wav")->paused());
  EXPECT_EQ(click->live(), 0);
  reg().Activate();
  EXPECT_EQ(click->live(), 1);
}

TEST_F(SoundTest, RestartEndsAFadingInstanceAtOnce) {
  auto mus = Add("mus1", "music", 0.5);
  reg().PlayTrack("mus1", 100000, 0, true, true);
  // One step at the start and five by frames raise the volume further than three frames can lower
  // it, so the instance is still fading out (STATE_STOPED) when the next play arrives.
  fp->Frames(5);
  reg().StopTrack("mus1", true);
  fp->Frames(3);
  auto* fading = Inst("mus1");
  ASSERT_EQ(fading->state(), QSoundSimple::STATE_STOPED);
  reg().PlayTrack("mus1", 100000, 0, true, true);
  EXPECT_EQ(fading->state(), QSoundSimple::STATE_OFF);
  EXPECT_TRUE(mus->channels[0]->stopped);
  // The faded instance is out of the list, so index 0 is now the new play.
  EXPECT_EQ(reg().GetSound("mus1")->instances().size(), 1u);
  EXPECT_EQ(Inst("mus1")->state(), QSoundSimple::STATE_START);
}

TEST_F(SoundTest, OverlappingPlaysAndSilentSounds) {
  auto click = Add("btn_click_wav", "sound", 1);
  reg().PlayTrack("btn_click_wav");
  reg().PlayTrack("btn_click_wav");
  EXPECT_EQ(click->live(), 2);
  // Two plays of one id are separate instances, and the id counts as playing until the last of
  // them completes.
  click->channels[0]->Complete();
  EXPECT_TRUE(reg().isPlayingTrack("btn_click_wav"));
  click->channels[1]->Complete();
  EXPECT_FALSE(reg().isPlayingTrack("btn_click_wav"));
  // A maximum of 0 plays silently and counts as playing until its channel completes.
  auto done = Add("level_complete", "sound", 0);
  reg().PlayTrack("level_complete");
  EXPECT_EQ(done->last()->volume, 0);
  EXPECT_TRUE(reg().isPlayingTrack("level_complete"));
  done->last()->Complete();
  EXPECT_FALSE(reg().isPlayingTrack("level_complete"));
}

TEST_F(SoundTest, StopGroupStopsOnlyTheVariantsOfThatGroup) {
  auto a = Add("amb", "music", 1);
  auto b = Add("amb", "sound", 1);
  reg().GetSound("amb");  // b
  // With two variants and no repeats the plays alternate, two on each, so stopping the "sound"
  // group leaves exactly the two of `a`.
  for (int i = 0; i < 4; ++i) reg().PlayTrack("amb");
  reg().StopGroup("sound");
  EXPECT_EQ(b->live(), 0);
  EXPECT_EQ(a->live(), 2);
  EXPECT_TRUE(reg().isPlayingTrack("amb"));
  reg().StopAll();
  EXPECT_FALSE(reg().isPlayingTrack("amb"));
}

TEST_F(SoundTest, FadeOutOfAPausedSoundWaitsForResume) {
  auto mus = Add("mus1", "music", 0.5);
  reg().SetVolumeGroup("music", 0.8);
  reg().PlayTrack("mus1", 100000);
  reg().PauseTrack("mus1");
  reg().StopTrack("mus1", true);
  // Frames do not advance the fade while the sound is paused; otherwise 50 would be more than the
  // 32 steps from 0.4 down to 0, and the play would be over.
  fp->Frames(50);
  EXPECT_TRUE(reg().isPlayingTrack("mus1"));
  EXPECT_EQ(mus->live(), 0);  // silent
  reg().ResumeTrack("mus1");
  // The resume starts at the full 0.8 * 0.5 = 0.4, and the fade then begins with the next frame.
  EXPECT_DOUBLE_EQ(mus->last()->volume, 0.4);
  fp->Frame(16);
  EXPECT_DOUBLE_EQ(mus->last()->volume, 0.4 - 0.025 * 0.5);
  fp->Frames(40);
  EXPECT_FALSE(reg().isPlayingTrack("mus1"));
}

TEST_F(SoundTest, FocusPauseIsKeptApartFromTheGamePause) {
  auto mus = Add("mus1", "music", 0.5);
  reg().PlayTrack("mus1", 100000);
  // One row of the table: the manager call to make and whether the sound is paused after it.
  struct Step {
    const char* name;
    void (SSoundManager::*op)();
    bool paused;  // the sound after the step
  };
  // The game pauses on the deactivation (its pause menu opens): the return keeps it paused.
  std::vector<Step> steps = {
      {"deactivate", &SSoundManager::Deactivate, true}, {"game pause", &SSoundManager::Pause, true},
      {"activate", &SSoundManager::Activate, true},     {"game resume", &SSoundManager::Resume, false},
      // Paused by the game first: nothing resumes on activation.
      {"game pause", &SSoundManager::Pause, true},      {"deactivate", &SSoundManager::Deactivate, true},
      {"activate", &SSoundManager::Activate, true},     {"game resume", &SSoundManager::Resume, false},
      // Resumed by the game while inactive: sounds wait for the focus.
      {"deactivate", &SSoundManager::Deactivate, true}, {"game pause", &SSoundManager::Pause, true},
      {"game resume", &SSoundManager::Resume, true},    {"activate", &SSoundManager::Activate, false},
      {"activate twice", &SSoundManager::Activate, false},
  };
  // The rows share one looping sound and build on each other, so their order matters. The sound is
  // live only when neither the game nor the focus holds it; the last row shows that a repeated
  // activation opens no extra channel.
  for (auto& s : steps) {
    (reg().*s.op)();
    EXPECT_EQ(Inst("mus1")->paused(), s.paused) << s.name;
    EXPECT_EQ(mus->live(), s.paused ? 0 : 1) << s.name;
  }
}

TEST_F(SoundTest, FailuresAndTheirWarnings) {
  reg().AddSound(nullptr, "missing", "sound", 1);
  EXPECT_TRUE(log.Has(SLoger::Channel::Warning, "SSoundManager.AddSound -> [missing] is null"));
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "Add Sound -> id = missing, group = sound, volume = 1"));
  EXPECT_EQ(reg().GetSound("missing"), nullptr);
  // One id was added with a null sound and the other never added; for both, these calls must do
  // nothing.
  for (const char* id : {"missing", "time"}) {
    reg().PlayTrack(id);
    reg().StopTrack(id, true);
    reg().PauseTrack(id);
    reg().ResumeTrack(id);
    EXPECT_FALSE(reg().isPlayingTrack(id));
  }
  // No channel: the play ends at once, silently.
  auto busy = Add("fork", "sound", 0.7);
  busy->refuse = true;
  reg().PlayTrack("fork");
  EXPECT_FALSE(reg().isPlayingTrack("fork"));
  // No channel at a resume ends the play too.
  busy->refuse = false;
  reg().PlayTrack("fork");
  reg().Pause();
  busy->refuse = true;
  reg().Resume();
  EXPECT_FALSE(reg().isPlayingTrack("fork"));

  auto sound = reg().GetSound("fork");
  // An instance made by hand, outside the manager, reaches the two warnings: a Stop before the
  // first Play, and a second Play while the first still runs.
  auto inst = platform::Create<QSoundSimple>(sound);
  inst->Stop(false);
  EXPECT_TRUE(log.Has(SLoger::Channel::Warning, "QSoundSimple.Stop is not Played"));
  busy->refuse = false;
  inst->Play(0, 1, false);
  inst->Play(0, 1, false);
  EXPECT_TRUE(log.Has(SLoger::Channel::Warning, "QSoundSimple.Play is already use Play"));

  // A second manager logs a warning and still takes over as the one instance() returns.
  SSoundManager second;
  EXPECT_TRUE(log.Has(SLoger::Channel::Warning, "SSoundManager -> Constructor -> sInstance Already exists"));
  EXPECT_EQ(&SSoundManager::instance(), &second);
}
