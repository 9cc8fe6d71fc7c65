#pragma once
// One registered sound (SSound) and one play of it (QSoundSimple): channel, fade, pause and
// the plays still to come.
#include <string>
#include <vector>

#include "SDK/CORE/IDisplay.h"
#include "platform/AudioDevice.h"
#include "platform/Object.h"

namespace SDK::SOUND {

class SSound;

class QSoundSimple : public platform::Object, public SDK::CORE::IAnimate {
  S_CLASS(QSoundSimple, platform::Object, "SDK.SOUND")

  static constexpr int STATE_NONE = 0;
  static constexpr int STATE_START = 1;
  static constexpr int STATE_NORMAL = 2;
  static constexpr int STATE_STOPED = 3;
  static constexpr int STATE_OFF = 4;
  static constexpr double SPEED_VOLUME = 0.025;

  explicit QSoundSimple(platform::SRef<SSound> aSound) : iSound(std::move(aSound)) {}

  void Play(double aPosition, int aLoop, bool aEffect);
  void Stop(bool aEffect);
  void Pause();
  void Resume();
  void UpdateVolume();
  void OnEnterFrame() override;
  bool _playing() const { return iState == STATE_START || iState == STATE_NORMAL || iState == STATE_STOPED; }

  int state() const { return iState; }
  int loop() const { return iLoop; }
  bool paused() const { return isPause; }
  // The sound of a press: it plays out whatever the game does with its sounds meanwhile.
  bool press() const { return isPress; }
  void press(bool v) { isPress = v; }
  double volumeEffect() const { return iVolumeEffect; }
  const platform::SRef<platform::AudioChannel>& channel() const { return iSoundChannel; }

 private:
  void StartChannel(double aPosition, int aPlays, bool aContinueOnComplete);
  void OnChannelComplete(bool aContinue);
  void ContinuePlays();
  void End();
  void Animate(bool on);
  void ApplyVolume();
  double FullVolume() const;

  // The sound owns its plays: held weakly, so that the two do not keep each other alive.
  platform::SWeak<SSound> iSound;
  double iVolumeEffect = 0;
  platform::SRef<platform::AudioChannel> iSoundChannel;
  int iState = STATE_NONE;
  double iPosition = 0;
  int iLoop = 1;
  bool isAnimate = false;
  bool isPause = false;
  bool isPress = false;
  int iTimePlay = 0;
};

class SSound : public platform::Object {
  S_CLASS(SSound, platform::Object, "SDK.SOUND")

  SSound(platform::SRef<platform::AudioSound> aSound, std::string aID, std::string aGroup, double aMaxVolume)
      : iSound(std::move(aSound)), iID(std::move(aID)), iGroup(std::move(aGroup)), iMaxVolume(aMaxVolume) {}

  void Play(double aPosition, int aLoop, bool aEffect);
  // One play of a press (QSoundSimple::press); while the sound is paused it waits for the
  // resume only when `aHeld`.
  void PlayPress(bool aHeld);
  // `aSparePresses`: the plays of presses go on.
  void Stop(bool aEffect, bool aSparePresses = false);
  void Pause();
  void Resume();
  void SoundComplete(QSoundSimple* aSound);

  double _maxVolume() const { return iMaxVolume; }
  void _maxVolume(double v);
  const std::string& _id() const { return iID; }
  const std::string& _group() const { return iGroup; }
  bool _playing() const { return isPlaying; }
  bool _pause() const { return isPause; }
  const platform::SRef<platform::AudioSound>& _sound() const { return iSound; }
  double _volume() const { return iCurVolume; }
  void _volume(double v);
  const std::vector<platform::SRef<QSoundSimple>>& instances() const { return iListSound; }

 private:
  platform::SRef<platform::AudioSound> iSound;
  std::string iID, iGroup;
  double iMaxVolume;
  bool isPlaying = false;
  bool isPause = false;
  double iCurVolume = 1;
  std::vector<platform::SRef<QSoundSimple>> iListSound;
};

}  // namespace SDK::SOUND
