#pragma once
// One level's tile on the level selection: the level number and three small stars, gold
// for the stars the current player earned on it. A tile the player cannot reach yet is
// disabled, grey and silver-starred.
#include "SDK/BUTTONS/SButtonBitmap.h"
#include "SDK/TEXT/STextField.h"

namespace APPLICATION::GAME {

class CViewLevel : public SDK::BUTTONS::SButtonBitmap {
  S_CLASS(CViewLevel, SDK::BUTTONS::SButtonBitmap, "APPLICATION.GAME")

  static constexpr double WIDTH = 116;
  static constexpr double HEIGHT = 116;

  CViewLevel(Callback aFuncPress, int aNumLevel);

  void setEnable(bool aEnable) override;
  void Free() override;

  // The level index (from 0); 0 when unset.
  int numLevel() const;
  const platform::SRef<SDK::TEXT::STextField>& text() const { return iText; }
  // The ids of the three star pictures, left to right.
  const std::vector<std::string>& starIds() const { return iStarIds; }

 protected:
  void Construct() override;

 private:
  static constexpr uint32_t TEXT_COLOR_OPEN = 0xF9A160;
  static constexpr uint32_t TEXT_COLOR_CLOSE = 0xD7D7D7;

  bool CheckStar();

  int iNumLevel;
  platform::SRef<SDK::TEXT::STextField> iText;
  std::vector<std::string> iStarIds;
};

}  // namespace APPLICATION::GAME
