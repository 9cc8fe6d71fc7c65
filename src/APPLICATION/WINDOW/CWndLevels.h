#pragma once
// The level selection: every level a numbered tile on paged sheets of 4 x 3, with the
// current player's stars; a reachable tile makes its level current and opens the difficulty
// choice over the dimmed screen. A button leads back to the main menu.
#include "APPLICATION/GAME/CViewLevel.h"
#include "APPLICATION/OBJECT/CLevelSlider.h"
#include "SDK/BUTTONS/SButtonBitmap.h"
#include "SDK/CORE/IDisplay.h"
#include "SDK/CORE/SWindow.h"

namespace APPLICATION::WINDOW {

class CWndLevels : public SDK::CORE::SWindow, public SDK::CORE::IAnimate {
  S_CLASS_FACTORY(CWndLevels, SDK::CORE::SWindow, "APPLICATION.WINDOW")

  static constexpr int COLUMNS = 4;
  static constexpr int ROWS = 3;

  void OnEnterFrame() override;
  void Free() override;

  // The tiles in level order.
  const std::vector<platform::SRef<GAME::CViewLevel>>& tiles() const { return iTiles; }
  int curPage() const { return iCurPage; }

  platform::SRef<SDK::BUTTONS::SButtonBitmap> btnMenu;
  platform::SRef<OBJECT::CLevelSlider> iPageSlider;
  platform::SRef<SDK::CORE::SSprite> iLayerBackground;

 protected:
  void Init() override;

 private:
  std::vector<platform::SRef<SDK::CORE::SSprite>> MakePages();
  void MakeSliderPage();
  void SelectLevel(SDK::BUTTONS::SButton& aBtn);
  void OnPress(SDK::BUTTONS::SButton& aBtn);

  int iCurPage = 0;
  std::vector<platform::SRef<GAME::CViewLevel>> iTiles;
};

}  // namespace APPLICATION::WINDOW
