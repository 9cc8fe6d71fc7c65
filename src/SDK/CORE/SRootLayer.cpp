/*
 * Defines the root layer pointer, null until a root is constructed.
 */
#include "SDK/CORE/SRootLayer.h"

namespace SDK::CORE {
SRootLayer* SRootLayer::sInstance = nullptr;
}
