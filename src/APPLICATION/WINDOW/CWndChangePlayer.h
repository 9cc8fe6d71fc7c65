#pragma once
// The player list: select, add, delete or cancel. Additions and deletions stay in memory
// until Select saves the store; Cancel reads the last saved store back.
#include "SDK/BUTTONS/SButtonBitmap.h"
#include "SDK/CORE/SWindow.h"
#include "SDK/GAME/SProfile.h"

namespace APPLICATION::OBJECT {
class CListBoxTF;
}

namespace APPLICATION::WINDOW {

class CWndChangePlayer : public SDK::CORE::SWindow {
  S_CLASS_FACTORY(CWndChangePlayer, SDK::CORE::SWindow, "APPLICATION.WINDOW")
 public:
  CWndChangePlayer();

  using SWindow::_active;
  void _active(bool v) override;
  void Free() override;

  platform::SRef<SDK::BUTTONS::SButtonBitmap> btnSelect, btnNew, btnDelete, btnCancel, btnUp, btnDown;
  const platform::SRef<OBJECT::CListBoxTF>& listPlayers() const { return iListPlayers; }

 protected:
  void Init() override;

 private:
  void OnPress(SDK::BUTTONS::SButton& aButton);
  void initListPlayers();
  void SelectCurProfile();
  void UpdateSelect();
  void clickSelect();
  void clickNew();
  void clickDelete();
  void clickCancel();

  platform::SRef<OBJECT::CListBoxTF> iListPlayers;
  platform::SRef<SDK::GAME::SProfile> iCurProfile;
};

}  // namespace APPLICATION::WINDOW
