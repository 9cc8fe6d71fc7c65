/*
 * Replays a registered sound at random volumes and intervals, timed by counting ticks. The
 * constructor finds the sound by id and draws the first volume and delay; OnEnterFrame counts the
 * delay down, starts the play and draws the next pair. The manager passes ticks, stops and the
 * final free on to its ambients, and once freed it accepts no more.
 */
#include "SDK/SOUND/SAmbient.h"

#include <cmath>

#include "SDK/CORE/SApplication.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/MATH/SMath.h"
#include "SDK/SOUND/SSoundManager.h"

namespace SDK::SOUND {

using SDK::MATH::SMath;

namespace {
constexpr int RECHECK_TICKS = 5;
int Ticks(double seconds) { return int(std::floor(seconds * SDK::CORE::SApplication::FPS + 0.5)); }
}  // namespace

SAmbient::SAmbient(std::string aID_Sound, double aVolumeMin, double aVolumeMax, double aIntervalMin,
                   double aIntervalMax)
    : iID_Sound(std::move(aID_Sound)),
      iVolumeMin(aVolumeMin),
      iVolumeMax(aVolumeMax),
      iIntervalMin(Ticks(aIntervalMin)),
      iIntervalMax(Ticks(aIntervalMax)) {
  iSound = SSoundManager::instance().GetSound(iID_Sound);
  if (!iSound) {
    SDK::DEBUG::SLoger::ERROR("SAmbient -> Constructor -> Sound ID [" + iID_Sound + "] not found");
    return;
  }
  double length = iSound->_sound() ? iSound->_sound()->length() : 0;
  // The length is in milliseconds and is rounded up to whole ticks: at 30 ticks a second, 1510 ms
  // give 45.3, so 46.
  iDuration = int(std::ceil(length * SDK::CORE::SApplication::FPS / 1000.0));
  iInitMaxVolume = iSound->_maxVolume();
  DrawNext();
}

void SAmbient::DrawNext() {
  iNextVolume = SMath::randNum(iVolumeMin, iVolumeMax);
  iNextTime = SMath::randInt(iIntervalMin, iIntervalMax);
  // Later intervals count from the end of the play that has just started.
  if (iInit) iNextTime += iDuration;
  iInit = true;
}

void SAmbient::OnEnterFrame() {
  if (!iSound) return;
  if (--iNextTime > 0) return;
  auto& reg = SSoundManager::instance();
  // The id may still be sounding, also when something else started it. The drawn volume is kept
  // and the check repeats: a counter at 0 becomes 5 and runs out five ticks later.
  if (reg.isPlayingTrack(iID_Sound)) {
    iNextTime += RECHECK_TICKS;
    return;
  }
  reg.PlayTrack(iID_Sound, 1, 0, false, true);
  iSound->_maxVolume(iNextVolume);
  DrawNext();
}

void SAmbient::Stop() { SSoundManager::instance().StopTrack(iID_Sound, false); }

void SAmbient::Free() {
  Stop();
  // The sound is shared through the registry, so its own maximum volume is put back for other
  // users.
  if (iSound) iSound->_maxVolume(iInitMaxVolume);
}

void SAmbientManager::AddAmbient(platform::SRef<SAmbient> aAmbient) {
  if (!iFreed && aAmbient) iListAmbient.push_back(std::move(aAmbient));
}

void SAmbientManager::OnEnterFrame() {
  if (iFreed || !flag_playing) return;
  for (auto& a : iListAmbient) a->OnEnterFrame();
}

void SAmbientManager::StopAll() {
  if (iFreed) return;
  flag_playing = false;
  for (auto& a : iListAmbient) a->Stop();
}

void SAmbientManager::Free() {
  if (iFreed) return;
  iFreed = true;
  for (auto& a : iListAmbient) a->Free();
  iListAmbient.clear();
}

}  // namespace SDK::SOUND
