#pragma once
// Still a plain window: opens by class, loads the resource set named after it and builds
// its layout.
#include "APPLICATION/WINDOW/IInGameMenu.h"
#include "SDK/CORE/SWindow.h"

namespace APPLICATION::WINDOW {

class CWndGame : public SDK::CORE::SWindow, public IInGameMenu {
  S_CLASS_FACTORY(CWndGame, SDK::CORE::SWindow, "APPLICATION.WINDOW")

  void OpenInGameMenu() override {}
};

}  // namespace APPLICATION::WINDOW
