#pragma once
// A registered sound that plays now and then on its own, at a drawn volume after a drawn
// interval. Counted in the owner's ticks, not stepped by the shell.
#include <string>

#include "SDK/SOUND/SSound.h"
#include "platform/Object.h"

namespace SDK::SOUND {

class SAmbient : public platform::Object {
  S_CLASS(SAmbient, platform::Object, "SDK.SOUND")

  // Intervals in seconds.
  SAmbient(std::string aID_Sound, double aVolumeMin, double aVolumeMax, double aIntervalMin, double aIntervalMax);

  void OnEnterFrame();
  void Stop();
  void Free();

  int nextTime() const { return iNextTime; }
  double nextVolume() const { return iNextVolume; }
  int duration() const { return iDuration; }
  int intervalMin() const { return iIntervalMin; }
  int intervalMax() const { return iIntervalMax; }

 private:
  void DrawNext();

  std::string iID_Sound;
  double iVolumeMin, iVolumeMax;
  int iIntervalMin, iIntervalMax;
  int iNextTime = 0;
  double iNextVolume = 0;
  int iDuration = 0;
  double iInitMaxVolume = 1;
  bool iInit = false;
  platform::SRef<SSound> iSound;  // the registry's; not owned
};

// The ambients of a scene, ticked, stopped and freed together.
class SAmbientManager : public platform::Object {
  S_CLASS(SAmbientManager, platform::Object, "SDK.SOUND")

  void AddAmbient(platform::SRef<SAmbient> aAmbient);
  void OnEnterFrame();
  void StopAll();
  void ResumeAll() { flag_playing = true; }
  void Free();

 private:
  bool flag_playing = true;
  bool iFreed = false;
  std::vector<platform::SRef<SAmbient>> iListAmbient;
};

}  // namespace SDK::SOUND
