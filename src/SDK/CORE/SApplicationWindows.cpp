#include "SDK/CORE/SApplication.h"

namespace SDK::CORE {

void SApplication::OnStageReached() {}
void SApplication::ResizeWindows() {}
void SApplication::CloseAllWindows() {}

}  // namespace SDK::CORE
