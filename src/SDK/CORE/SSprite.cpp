#include "SDK/CORE/SSprite.h"

namespace SDK::CORE {

bool SSprite::ROUND_POS = false;
bool SSprite::DEBUG_WARNING_POS = false;

SSprite::SSprite() : SDesignUnits(ROUND_POS) {}

void SSprite::AddDispose(const std::shared_ptr<IDispose>& item) {
  if (!item) return;
  if (!iListDispose) iListDispose = std::make_unique<std::vector<std::shared_ptr<IDispose>>>();
  iListDispose->push_back(item);
}

void SSprite::RemoveFromDispose(const IDispose* item) {
  if (!iListDispose) return;
  std::erase_if(*iListDispose, [item](const auto& p) { return p.get() == item; });
}

void SSprite::ReleaseOwned() {
  // The dispose list goes before the subtree; objects already on their way out are skipped.
  if (!iListDispose) return;
  auto list = std::move(iListDispose);
  for (auto& item : *list)
    if (item && !item->_isRunDispose()) item->Free();
}

}  // namespace SDK::CORE
