#pragma once
// Still a plain window: opens by class, loads the resource set named after it and builds
// its layout.
#include "SDK/CORE/SWindow.h"

namespace APPLICATION::WINDOW {

class CWndLoader : public SDK::CORE::SWindow {
  S_CLASS_FACTORY(CWndLoader, SDK::CORE::SWindow, "APPLICATION.WINDOW")
};

}  // namespace APPLICATION::WINDOW
