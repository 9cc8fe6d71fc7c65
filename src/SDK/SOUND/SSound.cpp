/*
 * Runs the separate plays of a sound. SSound creates a QSoundSimple for a play, keeps it in a list
 * and passes stop, pause, resume and volume calls on to it; the play drives its audio channel, its
 * fade and its remaining loops. A play starts either fading in or at normal volume, may fade out
 * once stopped, and reaches its off state through End. End reports to SoundComplete, which removes
 * the play from the list, so SSound walks a copy of the list when it calls the plays.
 */
#include "SDK/SOUND/SSound.h"

#include <algorithm>
#include <cmath>

#include "SDK/CORE/SApplication.h"
#include "SDK/DEBUG/SLoger.h"
#include "platform/Platform.h"

namespace SDK::SOUND {

using SDK::DEBUG::SLoger;

// ---- QSoundSimple ----

double QSoundSimple::FullVolume() const {
  auto sound = iSound.lock();
  return sound ? sound->_volume() * sound->_maxVolume() : 0;
}

void QSoundSimple::ApplyVolume() {
  if (iSoundChannel) iSoundChannel->SetVolume(iVolumeEffect);
}

void QSoundSimple::Animate(bool on) {
  if (on == isAnimate) return;
  isAnimate = on;
  auto* app = SDK::CORE::SApplication::sInstance;
  if (!app) return;
  if (on) app->AddAnimateByRender(this);
  else app->RemoveAnimate(this);
}

void QSoundSimple::StartChannel(double aPosition, int aPlays, bool aContinueOnComplete) {
  auto sound = iSound.lock();
  iSoundChannel = sound && sound->_sound() ? sound->_sound()->Play(aPosition, aPlays, iVolumeEffect) : nullptr;
  // Pause measures from this moment how many loops the channel has finished.
  iTimePlay = platform::Platform::Now();
  if (iSoundChannel)
    iSoundChannel->SetOnComplete(
        platform::WeakCallback(this, [aContinueOnComplete](QSoundSimple* s) { s->OnChannelComplete(aContinueOnComplete); }));
}

void QSoundSimple::Play(double aPosition, int aLoop, bool aEffect) {
  // An instance serves for one play: End leaves it in STATE_OFF, not STATE_NONE, so it cannot be
  // started again.
  if (iState != STATE_NONE) {
    SLoger::WARNING("QSoundSimple.Play is already use Play");
    return;
  }
  iState = STATE_START;
  iLoop = std::max(1, aLoop);
  iVolumeEffect = aEffect ? 0 : FullVolume();
  StartChannel(aPosition, iLoop, false);
  if (!iSoundChannel) {
    End();
    return;
  }
  if (aEffect) {
    iVolumeEffect = 0;
    Animate(true);
    // Takes the first fade step now, so the play does not wait silently for the next frame.
    OnEnterFrame();
  } else {
    UpdateVolume();
    iState = STATE_NORMAL;
  }
}

void QSoundSimple::OnEnterFrame() {
  auto sound = iSound.lock();
  if (isPause || !sound) return;
  // The step scales with the maximum volume but not with the current one: a fade takes about 40
  // steps at volume 1 and about 20 at 0.5.
  double step = SPEED_VOLUME * sound->_maxVolume();
  if (iState == STATE_START) {
    iVolumeEffect += step;
    double full = FullVolume();
    if (iVolumeEffect > full) {
      iVolumeEffect = full;
      Animate(false);
      iState = STATE_NORMAL;
    }
    ApplyVolume();
  } else if (iState == STATE_STOPED) {
    iVolumeEffect -= step;
    if (iVolumeEffect <= 0) {
      iVolumeEffect = 0;
      End();
    } else {
      ApplyVolume();
    }
  } else {
    Animate(false);
  }
}

void QSoundSimple::Stop(bool aEffect) {
  if (!_playing()) {
    SLoger::WARNING("QSoundSimple.Stop is not Played");
    return;
  }
  // A play that is fading out still counts as playing, so a second Stop without effect cuts the
  // fade short. A fade-out begins at the level reached so far, even halfway through a fade-in.
  iState = STATE_STOPED;
  if (aEffect) Animate(true);
  else End();
}

void QSoundSimple::End() {
  auto keep = Self<QSoundSimple>();  // the sound's list may hold the last reference
  if (auto sound = iSound.lock()) sound->SoundComplete(this);
  if (iSoundChannel) {
    // The callback is removed before the channel stops, so that stopping it cannot lead back into
    // End.
    iSoundChannel->SetOnComplete(nullptr);
    iSoundChannel->Stop();
  }
  Animate(false);
  iSound.reset();
  iSoundChannel.reset();
  iState = STATE_OFF;
}

void QSoundSimple::Pause() {
  if (isPause || iState == STATE_NONE || iState == STATE_OFF) return;
  isPause = true;
  iPosition = 0;
  if (iSoundChannel) {
    iPosition = iSoundChannel->position();
    iSoundChannel->SetOnComplete(nullptr);
    iSoundChannel->Stop();
    iSoundChannel.reset();
  }
  auto sound = iSound.lock();
  if (iLoop > 1 && sound && sound->_sound()) {
    // Take off the plays that have finished since the channel started.
    double length = sound->_sound()->length();
    int elapsed = platform::Platform::Now() - iTimePlay;
    int done = 0;  // a sound without length has finished no play
    if (length > 0) {
      done = int(std::floor(elapsed / length));
      double rest = std::floor(elapsed - done * length);
      // The clock can run slightly ahead of the channel. With a length of 1000, 2020 elapsed gives
      // done 2 and rest 20; if the channel still stands at 950, the second pass has not ended, so
      // done drops to 1 and five loops become four. With 2300 elapsed and position 290 the two
      // agree, and done stays 2.
      if (std::fabs(rest - iPosition) / length > 0.5 && done > 0 && rest < iPosition) --done;
    }
    iLoop = std::max(1, iLoop - done);
  }
}

void QSoundSimple::Resume() {
  if (!isPause || iState == STATE_NONE || iState == STATE_OFF) return;
  isPause = false;
  // The interrupted pass plays alone from its saved position. If loops remain, its completion goes
  // to ContinuePlays, which starts the others from 0: with iLoop 3, this pass is followed by two
  // more.
  StartChannel(iPosition, 1, iLoop > 1);
  if (!iSoundChannel) {
    Stop(false);
    return;
  }
  if (iState == STATE_NORMAL) UpdateVolume();
}

void QSoundSimple::OnChannelComplete(bool aContinue) {
  if (aContinue) ContinuePlays();
  else End();
}

void QSoundSimple::ContinuePlays() {
  --iLoop;
  if (iLoop <= 0) {
    End();
    return;
  }
  StartChannel(0, iLoop, false);
  if (!iSoundChannel) {
    End();
    return;
  }
  if (iState == STATE_NORMAL) UpdateVolume();
}

void QSoundSimple::UpdateVolume() {
  iVolumeEffect = FullVolume();
  ApplyVolume();
}

// ---- SSound ----

void SSound::Play(double aPosition, int aLoop, bool aEffect) {
  // The flag and the list entry are set before the play starts, because a failed start runs End at
  // once, and SoundComplete must find the entry to remove it and clear the flag.
  isPlaying = true;
  auto inst = platform::Create<QSoundSimple>(Self<SSound>());
  iListSound.push_back(inst);
  inst->Play(aPosition, aLoop, aEffect);
  if (isPause && inst->_playing()) inst->Pause();
}

void SSound::PlayPress(bool aHeld) {
  isPlaying = true;
  auto inst = platform::Create<QSoundSimple>(Self<SSound>());
  inst->press(true);
  iListSound.push_back(inst);
  inst->Play(0, 1, false);
  if (isPause && aHeld && inst->_playing()) inst->Pause();
}

void SSound::Stop(bool aEffect, bool aSparePresses) {
  if (!isPlaying) return;
  auto list = iListSound;
  for (auto& s : list)
    if (!aSparePresses || !s->press()) s->Stop(aEffect);
}

void SSound::Pause() {
  if (isPause) return;
  isPause = true;
  auto list = iListSound;
  for (auto& s : list) s->Pause();
}

void SSound::Resume() {
  if (!isPause) return;
  isPause = false;
  auto list = iListSound;
  for (auto& s : list) s->Resume();
}

void SSound::SoundComplete(QSoundSimple* aSound) {
  std::erase_if(iListSound, [aSound](const auto& s) { return s.get() == aSound; });
  if (iListSound.empty()) isPlaying = false;
}

void SSound::_volume(double v) {
  iCurVolume = v;
  auto list = iListSound;
  for (auto& s : list) s->UpdateVolume();
}

void SSound::_maxVolume(double v) {
  iMaxVolume = v;
  // With nothing playing, storing the value is enough: the next play reads it through FullVolume.
  if (isPlaying) _volume(iCurVolume);
}

}  // namespace SDK::SOUND
