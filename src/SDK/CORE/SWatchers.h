#pragma once
// Position and visibility watchers shared by containers and images: callbacks keyed by a
// watcher id (objects by identity, texts and numbers by value).
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Object.h"

namespace SDK::CORE {

using WatchCallback = std::function<void(const platform::SValue& id)>;

class WatchMap {
 public:
  void Set(const platform::SValue& id, WatchCallback cb) {
    for (auto& e : iEntries)
      if (e.first == id) {
        e.second = std::move(cb);
        return;
      }
    iEntries.emplace_back(id, std::move(cb));
  }
  void Remove(const platform::SValue& id) {
    std::erase_if(iEntries, [&](const auto& e) { return e.first == id; });
  }
  bool empty() const { return iEntries.empty(); }
  const WatchCallback* Find(const platform::SValue& id) const {
    for (auto& e : iEntries)
      if (e.first == id) return &e.second;
    return nullptr;
  }
  // Calls every callback with its id, over a copy: callbacks may change the map.
  void NotifyAll() const {
    auto copy = iEntries;
    for (auto& [id, cb] : copy)
      if (cb) cb(id);
  }
  // Calls the callback of one id, if any.
  void Notify(const platform::SValue& id) const {
    if (const auto* cb = Find(id); cb && *cb) {
      auto copy = *cb;
      copy(id);
    }
  }

 private:
  std::vector<std::pair<platform::SValue, WatchCallback>> iEntries;
};

}  // namespace SDK::CORE

namespace SDK::CORE {

class IDisplay;
class SSprite;

// The watcher state of one display object (container or image) and the rules that relay
// registrations up the ancestor chain.
class WatchState {
 public:
  std::unique_ptr<WatchMap> iCachePosX, iCachePosY, iCacheVisible;
  std::unique_ptr<std::vector<platform::SValue>> iCacheStage;
  bool isWatchStage = false;

  // `self` is the owner; its weak reference keeps relays from reaching a dead object.
  void WatchChangePos(platform::Object& self, SSprite* parent, const platform::SValue& id, WatchCallback onX,
                      WatchCallback onY);
  // `subscribeStage(true/false)` turns the owner's stage handlers on or off; `onStage` says
  // whether the owner is on the stage now.
  void WatchVisible(platform::Object& self, SSprite* parent, const platform::SValue& id, WatchCallback onVisible,
                    bool watchStage, bool onStage, const std::function<void(bool)>& subscribeStage);
  void NotifyX() const {
    if (iCachePosX) iCachePosX->NotifyAll();
  }
  void NotifyY() const {
    if (iCachePosY) iCachePosY->NotifyAll();
  }
  void NotifyVisible() const {
    if (iCacheVisible) iCacheVisible->NotifyAll();
  }
  void OnStage(bool added) {
    isWatchStage = added;
    NotifyVisible();
  }
  void Clear() {
    iCachePosX.reset();
    iCachePosY.reset();
    iCacheVisible.reset();
    iCacheStage.reset();
  }
};

}  // namespace SDK::CORE
