#include "SDK/LOADER/SBuilderUI.h"

namespace SDK::LOADER {

void SBuilderUI::BuildUI(SDK::CORE::SWindow* aWnd, const platform::XmlDoc& aUI) {
  if (!aWnd || !aUI) return;
}

}  // namespace SDK::LOADER
