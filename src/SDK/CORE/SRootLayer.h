#pragma once
#include "SDK/CORE/SSprite.h"

namespace SDK::CORE {

// Root of the GPU display list; the display list makes the one instance itself.
class SRootLayer : public SSprite {
  S_CLASS(SRootLayer, SSprite, "SDK.CORE")

  static SRootLayer* sInstance;
  SRootLayer() { sInstance = this; }
  ~SRootLayer() override {
    if (sInstance == this) sInstance = nullptr;
  }
};

}  // namespace SDK::CORE
