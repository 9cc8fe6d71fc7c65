/*
 * Holds the one games-service extension in use, an SDesktopGamesExtension until SetCurrent
 * replaces it.
 */
#include "SDK/GAME/GAMESERVICES/IGamesExtension.h"

namespace SDK::GAME::GAMESERVICES {

namespace {
platform::SRef<IGamesExtension>& Slot() {
  static platform::SRef<IGamesExtension> current = std::make_shared<SDesktopGamesExtension>();
  return current;
}
}  // namespace

const platform::SRef<IGamesExtension>& IGamesExtension::Current() { return Slot(); }

void IGamesExtension::SetCurrent(platform::SRef<IGamesExtension> aExtension) {
  // Null brings the desktop extension back, so callers of Current need no null check.
  Slot() = aExtension ? std::move(aExtension) : std::make_shared<SDesktopGamesExtension>();
}

}  // namespace SDK::GAME::GAMESERVICES
