#pragma once
// The game's player profile: the most stars and the best score per level in the one text
// value "result" ("stars,score" entries joined by ";"), and the total score as the sum of the
// best scores.
#include <cstdint>
#include <string>

#include "SDK/GAME/SProfile.h"

class CProfile : public SDK::GAME::SProfile {
  S_CLASS(CProfile, SDK::GAME::SProfile, "")

 public:
  explicit CProfile(std::string aNamePlayer) : SProfile(std::move(aNamePlayer)) {}

  std::int32_t GetStar(std::int32_t aNumLevel);
  void SaveResult(std::int32_t aNumLevel, std::int32_t aDifficulty, std::int32_t aScore);
  int score() const override;
  void score(int v) override;

  static int StarsFor(int aDifficulty) { return aDifficulty >= 0 && aDifficulty <= 2 ? aDifficulty + 1 : 0; }

 private:
  std::string Result();
};
