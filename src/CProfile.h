#pragma once
// The game's player profile: the most stars and the best score per level in the one text
// value "result" ("stars,score" entries joined by ";"), and the total score as the sum of the
// best scores.
#include <cstdint>
#include <string>

#include "SDK/GAME/SManagerProfileMobile.h"
#include "SDK/GAME/SProfile.h"

namespace SDK::GAME {
class SFileSystem;
}

class CProfile : public SDK::GAME::SProfile {
  S_CLASS(CProfile, SDK::GAME::SProfile, "")

 public:
  explicit CProfile(std::string aNamePlayer) : SProfile(std::move(aNamePlayer)) {}

  std::int32_t GetStar(std::int32_t aNumLevel);
  void SaveResult(std::int32_t aNumLevel, std::int32_t aDifficulty, std::int32_t aScore);
  int score() const override;
  void score(int v) override;

  static int StarsFor(int aDifficulty) { return aDifficulty >= 0 && aDifficulty <= 2 ? aDifficulty + 1 : 0; }

  // The game's profile store: "GameApp.dat" in private storage, every profile a CProfile.
  // Without a file system the mobile shell's is used.
  static platform::SRef<SDK::GAME::SManagerProfileMobile> MakeStore(SDK::GAME::SFileSystem* aFiles = nullptr);

 private:
  std::string Result();
};
