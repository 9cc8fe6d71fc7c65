/*
 * Keeps listeners in one list in order of registration and calls those whose type matches an
 * event. Adding and removing both end in onListenersChanged, called after the list is updated, so
 * an override sees the new state. dispatchEvent sets the target and hands over to invokeListeners.
 */
#include "platform/Events.h"

#include <algorithm>

namespace platform {

namespace {
// Shared by all dispatchers, so an id is not tied to one of them.
ListenerId sNextId = 1;
}

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener) {
  ListenerId id = sNextId++;
  iEntries.push_back(std::make_shared<Entry>(Entry{type, id, std::move(listener)}));
  onListenersChanged(type);
  return id;
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerId id) {
  auto it = std::find_if(iEntries.begin(), iEntries.end(),
                         [&](const auto& e) { return e->id == id && e->type == type; });
  if (it == iEntries.end()) return;
  iEntries.erase(it);
  onListenersChanged(type);
}

void EventDispatcher::removeEventListeners(const std::string& type) {
  // Types are copied before the erase, which destroys the entries; a type appears once per removed
  // listener.
  std::vector<std::string> types;
  for (auto& e : iEntries)
    if (type.empty() || e->type == type) types.push_back(e->type);
  std::erase_if(iEntries, [&](const auto& e) { return type.empty() || e->type == type; });
  for (auto& t : types) onListenersChanged(t);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  return std::any_of(iEntries.begin(), iEntries.end(), [&](const auto& e) { return e->type == type; });
}

void EventDispatcher::invokeListeners(Event& e) {
  // Shared entries keep a function alive while it runs, even if it unregisters itself, as the loop
  // in SThread does.
  std::vector<std::shared_ptr<Entry>> snapshot;
  for (auto& entry : iEntries)
    if (entry->type == e.type) snapshot.push_back(entry);
  e.currentTarget = this;
  for (auto& entry : snapshot) entry->fn(e);
}

void EventDispatcher::dispatchEvent(Event& e) {
  // A target already set is kept.
  if (!e.target) e.target = this;
  invokeListeners(e);
}

void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles) {
  Event e(type, bubbles);
  dispatchEvent(e);
}

}  // namespace platform
