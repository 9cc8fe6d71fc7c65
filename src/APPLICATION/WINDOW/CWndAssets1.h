#pragma once
// The first window: invisible; its resource set brings the loading screen's art and the
// generated bitmap fonts, then it hands over to the loading screen.
#include "SDK/CORE/SWindow.h"

namespace APPLICATION::WINDOW {

class CWndAssets1 : public SDK::CORE::SWindow {
  S_CLASS_FACTORY(CWndAssets1, SDK::CORE::SWindow, "APPLICATION.WINDOW")

 protected:
  void Init() override;
};

}  // namespace APPLICATION::WINDOW
