#pragma once
// The window that ends every level: the stars earned flying into their slots, the score
// gained, the time played and the player's total rating; its first button goes on (the next
// level after a win, the same level after a loss), its second shows the leaderboard.
#include <vector>

#include "APPLICATION/DATA/CResult.h"
#include "SDK/BUTTONS/SButtonBitmap.h"
#include "SDK/CORE/SWindow.h"
#include "SDK/TEXT/STextField.h"

namespace APPLICATION::WINDOW {

class CWndResult : public SDK::CORE::SWindow {
  S_CLASS_FACTORY(CWndResult, SDK::CORE::SWindow, "APPLICATION.WINDOW")

 public:
  // Slots of the three stars, design units.
  static constexpr double STAR_X[3] = {322, 375, 428};
  static constexpr double STAR_Y = 160;

  // The first parameter is the level's result (DATA::QResultParam); without one the window
  // shows a lost level.
  explicit CWndResult(const platform::SParams& aP);
  CWndResult() : CWndResult(platform::SParams{}) {}

  void Free() override;

  const DATA::CResult& result() const { return iResult; }
  // Stars earned for a result: 1 to 3 by difficulty for a won level, else 0.
  static int StarsFor(const DATA::CResult& aResult);

  const platform::SRef<SDK::BUTTONS::SButtonBitmap>& nextLevelButton() const { return btnNextLevel; }
  const platform::SRef<SDK::BUTTONS::SButtonBitmap>& highScoresButton() const { return btnHighScores; }
  const platform::SRef<SDK::TEXT::STextField>& countGained() const { return iCountGained; }
  const platform::SRef<SDK::TEXT::STextField>& countTime() const { return iCountTime; }
  const platform::SRef<SDK::TEXT::STextField>& countRating() const { return iCountRaiting; }
  // The three labels: gained score, level time, your rating.
  const std::vector<platform::SRef<SDK::TEXT::STextField>>& labels() const { return iLabels; }
  // The holders of the earned stars, in landing order.
  const std::vector<platform::SRef<SDK::CORE::SSprite>>& stars() const { return iListStar; }

 protected:
  void Init() override;

 private:
  platform::SRef<SDK::TEXT::STextField> AddText(int aSize, int aAlign, double aWidth, double aX, double aY);
  // Lowers the text's size until it is at most aRoom design units wide.
  static void FitWidth(SDK::TEXT::STextField& aField, double aRoom);
  void refreshCounter();
  void ShowStar();
  void OnStarLanded();
  void OnPress(SDK::BUTTONS::SButton& aButton);
  void NextLevel();

  DATA::CResult iResult;
  bool flag_leaving = false;  // Next was pressed: nothing more is heard from this window
  platform::SRef<SDK::CORE::SSprite> iLayerBackground, iLayerText, iLayerButton, iLayerEffect;
  platform::SRef<SDK::TEXT::STextField> iCountGained, iCountTime, iCountRaiting;
  std::vector<platform::SRef<SDK::TEXT::STextField>> iLabels;
  platform::SRef<SDK::BUTTONS::SButtonBitmap> btnNextLevel, btnHighScores;
  std::vector<platform::SRef<SDK::CORE::SSprite>> iListStar;
};

}  // namespace APPLICATION::WINDOW
