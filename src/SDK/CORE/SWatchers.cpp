/*
 * Registers position and visibility callbacks on one display object and on its parent under the
 * same id. The parent receives a relay instead of the callback itself, so its notification arrives
 * at this object's map and runs whatever is stored there at that moment. Passing an empty callback
 * undoes the registration in both places.
 */
#include "SDK/CORE/SWatchers.h"

#include "SDK/CORE/SSprite.h"

namespace SDK::CORE {

namespace {
// The weak reference is locked before pick runs, because pick reads a map inside the owner. The
// map is fetched at call time, as it may have been reset since the registration.
template <class Pick>
WatchCallback Relay(platform::Object& self, Pick pick) {
  platform::SWeak<platform::Object> weak = self.WeakSelf();
  return [weak, pick](const platform::SValue& id) {
    if (auto s = weak.lock()) {
      if (const WatchMap* map = pick(); map) map->Notify(id);
    }
  };
}
}  // namespace

void WatchState::WatchChangePos(platform::Object& self, SSprite* parent, const platform::SValue& id, WatchCallback onX,
                                WatchCallback onY) {
  if (onX) {
    if (!iCachePosX) iCachePosX = std::make_unique<WatchMap>();
    if (!iCachePosY) iCachePosY = std::make_unique<WatchMap>();
    // Must be read before onY is moved from, since the relay choice below still depends on it.
    bool hasY = static_cast<bool>(onY);
    iCachePosX->Set(id, std::move(onX));
    if (hasY) iCachePosY->Set(id, std::move(onY));
    else iCachePosY->Remove(id);
    if (parent) {
      WatchCallback relayX = Relay(self, [this] { return iCachePosX.get(); });
      WatchCallback relayY = hasY ? Relay(self, [this] { return iCachePosY.get(); }) : nullptr;
      parent->WatchChangePos(id, relayX, relayY);
    }
    return;
  }
  // Without an X callback both axes are unregistered, even if a Y callback was passed.
  if (iCachePosX) iCachePosX->Remove(id);
  if (iCachePosY) iCachePosY->Remove(id);
  if (parent) parent->WatchChangePos(id, nullptr, nullptr);
  if (iCachePosX && iCachePosX->empty()) iCachePosX.reset();
}

void WatchState::WatchVisible(platform::Object& self, SSprite* parent, const platform::SValue& id,
                              WatchCallback onVisible, bool watchStage, bool onStage,
                              const std::function<void(bool)>& subscribeStage) {
  if (onVisible) {
    if (!iCacheVisible) iCacheVisible = std::make_unique<WatchMap>();
    iCacheVisible->Set(id, std::move(onVisible));
    // The parent is told not to watch the stage; only the object asked directly does that.
    if (parent) parent->WatchVisible(id, Relay(self, [this] { return iCacheVisible.get(); }), false);
    if (watchStage) {
      if (!iCacheStage) iCacheStage = std::make_unique<std::vector<platform::SValue>>();
      if (std::find(iCacheStage->begin(), iCacheStage->end(), id) == iCacheStage->end()) iCacheStage->push_back(id);
      isWatchStage = onStage;
      subscribeStage(true);
    }
    return;
  }
  if (iCacheVisible) iCacheVisible->Remove(id);
  if (parent) parent->WatchVisible(id, nullptr, false);
  if (iCacheVisible && iCacheVisible->empty()) iCacheVisible.reset();
  if (iCacheStage) {
    std::erase(*iCacheStage, id);
    // The stage handlers stay on until the last id that needed them is removed.
    if (iCacheStage->empty()) {
      iCacheStage.reset();
      subscribeStage(false);
    }
  }
}

}  // namespace SDK::CORE
