#include "APPLICATION/GAME/CGameSound.h"

#include <vector>

#include "SDK/MATH/SMath.h"

namespace APPLICATION::GAME {

void CGameSound::PlayOneOf(std::initializer_list<const char*> aIDs) {
  if (MUTED || !sPlay || aIDs.size() == 0) return;
  for (const char* id : aIDs)
    if (IsPlaying(id)) return;
  std::vector<const char*> ids(aIDs);
  Play(ids[std::size_t(SDK::MATH::SMath::randInt(0, int(ids.size()) - 1))]);
}

}  // namespace APPLICATION::GAME
