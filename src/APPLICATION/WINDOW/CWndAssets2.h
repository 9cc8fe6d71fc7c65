#pragma once
// Still a plain window: opens by class, loads the resource set named after it and builds
// its layout.
#include "SDK/CORE/SWindow.h"

namespace APPLICATION::WINDOW {

class CWndAssets2 : public SDK::CORE::SWindow {
  S_CLASS_FACTORY(CWndAssets2, SDK::CORE::SWindow, "APPLICATION.WINDOW")
};

}  // namespace APPLICATION::WINDOW
