#pragma once
// Builds a window's UI from its layout. Until layouts are read, a layout builds nothing.
#include "platform/Xml.h"

namespace SDK::CORE {
class SWindow;
}

namespace SDK::LOADER {

class SBuilderUI {
 public:
  static void BuildUI(SDK::CORE::SWindow* aWnd, const platform::XmlDoc& aUI);
};

}  // namespace SDK::LOADER
