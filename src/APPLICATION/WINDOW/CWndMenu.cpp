#include "APPLICATION/WINDOW/CWndMenu.h"

#include "SDK/SOUND/SSoundManager.h"

namespace APPLICATION::WINDOW {

namespace {
const char* const MUSIC = "mus1";
}

void CWndMenu::PlayMusic() {
  auto& sound = SDK::SOUND::SSoundManager::instance();
  if (!sound.isPlayingTrack(MUSIC)) sound.PlayTrack(MUSIC, 100000, 0, true, true);
}

void CWndMenu::StopMusic() {
  auto& sound = SDK::SOUND::SSoundManager::instance();
  if (sound.isPlayingTrack(MUSIC)) sound.StopTrack(MUSIC, true);
}

}  // namespace APPLICATION::WINDOW
