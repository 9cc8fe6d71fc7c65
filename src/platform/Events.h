#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class EventDispatcher;

struct Event {
  explicit Event(std::string aType, bool aBubbles = false) : type(std::move(aType)), bubbles(aBubbles) {}
  virtual ~Event() = default;
  std::string type;
  bool bubbles = false;
  EventDispatcher* target = nullptr;
  EventDispatcher* currentTarget = nullptr;
  bool stopped = false;
  void stopPropagation() { stopped = true; }
};

using Listener = std::function<void(Event&)>;
using ListenerId = int;

// Ordered listener lists per event type. Dispatch works on a snapshot, so listeners added
// or removed during a dispatch take effect from the next one.
class EventDispatcher {
 public:
  virtual ~EventDispatcher() = default;
  virtual ListenerId addEventListener(const std::string& type, Listener listener);
  virtual void removeEventListener(const std::string& type, ListenerId id);
  void removeEventListeners(const std::string& type = {});
  bool hasEventListener(const std::string& type) const;
  virtual void dispatchEvent(Event& e);
  void dispatchEventWith(const std::string& type, bool bubbles = false);

 protected:
  // Calls this dispatcher's own listeners of e.type.
  void invokeListeners(Event& e);
  virtual void onListenersChanged(const std::string& /*type*/) {}

 private:
  struct Entry {
    std::string type;
    ListenerId id;
    Listener fn;
  };
  std::vector<std::shared_ptr<Entry>> iEntries;
};

}  // namespace platform
