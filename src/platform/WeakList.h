#pragma once
// Weakly held entries called in registration order. A walk works on a snapshot: an entry
// removed during the walk is not reached, one added during it waits for the next walk.
#include <memory>
#include <vector>

namespace platform {

template <class T>
class WeakList {
 public:
  // False when `item` is null or already listed.
  bool add(const std::shared_ptr<T>& item) {
    if (!item) return false;
    for (auto& e : iEntries)
      if (e->raw == item.get() && !e->ref.expired()) return false;
    iEntries.push_back(std::make_shared<Entry>(Entry{item, item.get(), false}));
    return true;
  }
  void remove(const T* item) {
    std::erase_if(iEntries, [item](const std::shared_ptr<Entry>& e) {
      if (e->raw != item) return false;
      e->removed = true;
      return true;
    });
  }
  // Calls `fn(T&)` on every live entry, holding it while it is called.
  template <class F>
  void forEach(F&& fn) {
    auto snapshot = iEntries;
    for (auto& e : snapshot) {
      if (e->removed) continue;
      if (auto item = e->ref.lock()) fn(*item);
    }
    std::erase_if(iEntries, [](const std::shared_ptr<Entry>& e) { return e->ref.expired(); });
  }
  template <class F>
  void forEachConst(F&& fn) const {
    for (auto& e : iEntries)
      if (auto item = e->ref.lock()) fn(static_cast<const T&>(*item));
  }
  size_t size() const {
    size_t n = 0;
    for (auto& e : iEntries) n += !e->ref.expired();
    return n;
  }

 private:
  struct Entry {
    std::weak_ptr<T> ref;
    const T* raw;
    bool removed;
  };
  std::vector<std::shared_ptr<Entry>> iEntries;
};

}  // namespace platform
