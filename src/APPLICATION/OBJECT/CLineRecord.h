#pragma once
// One line of the high-score list: place, name (without its unique suffix) and score, each
// in the game's gold with a dark copy one unit up and left.
#include <string>

#include "SDK/CORE/SSprite.h"

namespace APPLICATION::OBJECT {

class CLineRecord : public SDK::CORE::SSprite {
  S_CLASS(CLineRecord, SDK::CORE::SSprite, "APPLICATION.OBJECT")

  static constexpr int TEXT_SIZE = 16;

  CLineRecord(std::string aName, int aRank, int aScore) : iName(std::move(aName)), iRank(aRank), iScore(aScore) {}

  // The name as the tables show it: a name of more than 3 characters loses its last 3.
  static std::string ShownName(const std::string& aName);
  // Adds a bold text centred, left- or right-aligned in a box, drawn twice: gold, then
  // dark one unit up and left.
  static void AddText(SDK::CORE::SSprite& aTo, const std::string& aText, int aSize, int aAlign, double aBox, double aX,
                      double aY);

  const std::string& name() const { return iName; }

 protected:
  void Construct() override;

 private:
  std::string iName;
  int iRank, iScore;
};

}  // namespace APPLICATION::OBJECT
