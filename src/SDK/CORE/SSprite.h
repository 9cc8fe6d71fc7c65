#pragma once
#include <memory>
#include <vector>

#include "SDK/CORE/SDesignUnits.h"
#include "SDK/CORE/SSpriteBase.h"

namespace SDK::CORE {

// The container in design units: base of layers, windows, controls and game objects.
class SSprite : public SDesignUnits<SSpriteBase> {
  S_CLASS(SSprite, SSpriteBase, "SDK.CORE")

  static bool ROUND_POS;
  static bool DEBUG_WARNING_POS;

  SSprite();

  virtual void _buttonMode(bool) {}

  void AddDispose(const std::shared_ptr<IDispose>& item);
  void RemoveFromDispose(const IDispose* item);

 protected:
  void ReleaseOwned() override;

  std::unique_ptr<std::vector<std::shared_ptr<IDispose>>> iListDispose;
};

}  // namespace SDK::CORE
