#pragma once
// A podium label of the high-score table: the name over the score.
#include <string>

#include "SDK/CORE/SSprite.h"

namespace APPLICATION::OBJECT {

class CPlaceRecord : public SDK::CORE::SSprite {
  S_CLASS(CPlaceRecord, SDK::CORE::SSprite, "APPLICATION.OBJECT")

  static constexpr int NAME_SIZE = 20, SCORE_SIZE = 18;

  CPlaceRecord(std::string aName, int aScore) : iName(std::move(aName)), iScore(aScore) {}
  const std::string& name() const { return iName; }
  int score() const { return iScore; }

 protected:
  void Construct() override;

 private:
  std::string iName;
  int iScore;
};

}  // namespace APPLICATION::OBJECT
