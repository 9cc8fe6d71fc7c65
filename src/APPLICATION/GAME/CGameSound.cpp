/*
 * Checks the mute flag and that the sound manager exists before passing play requests on, so
 * callers need no checks of their own. The once and one-of variants add a test for sounds still
 * playing, then go through the plain play call.
 */
#include "APPLICATION/GAME/CGameSound.h"

#include <vector>

#include "SDK/MATH/SMath.h"
#include "SDK/SOUND/SSoundManager.h"

namespace APPLICATION::GAME {

using SDK::SOUND::SSoundManager;

bool CGameSound::IsPlaying(const std::string& aID) {
  return SSoundManager::isInit() && SSoundManager::instance().isPlayingTrack(aID);
}

void CGameSound::Play(const std::string& aID, int aLoop, bool aFadeIn) {
  if (MUTED || !SSoundManager::isInit()) return;
  SSoundManager::instance().PlayTrack(aID, aLoop, 0, aFadeIn);
}

void CGameSound::PlayOnce(const std::string& aID) {
  if (!MUTED && !IsPlaying(aID)) Play(aID, 1, true);
}

void CGameSound::PlayOneOf(std::initializer_list<const char*> aIDs) {
  // An empty list would leave no valid index to draw.
  if (MUTED || !SSoundManager::isInit() || aIDs.size() == 0) return;
  for (const char* id : aIDs)
    if (IsPlaying(id)) return;
  std::vector<const char*> ids(aIDs);
  Play(ids[std::size_t(SDK::MATH::SMath::randInt(0, int(ids.size()) - 1))]);
}

}  // namespace APPLICATION::GAME
