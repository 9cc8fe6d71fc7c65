/*
 * Matches touches to an object by walking from each touch's target up through its parents, so a
 * container also gets the touches of its descendants.
 */
#include "platform/gpu/Touch.h"

#include "platform/gpu/Container.h"

namespace platform::gpu {

bool Touch::isTouching(const DisplayObject* obj) const {
  for (const DisplayObject* o = target.get(); o; o = o->parent())
    if (o == obj) return true;
  return false;
}

const Touch* TouchEvent::getTouch(const DisplayObject* obj, std::optional<TouchPhase> phase) const {
  // The returned pointer leads into the event's own list and must not outlive it.
  for (auto& t : touches)
    if ((!phase || t.phase == *phase) && t.isTouching(obj)) return &t;
  return nullptr;
}

std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject* obj, std::optional<TouchPhase> phase) const {
  std::vector<const Touch*> r;
  for (auto& t : touches)
    if ((!phase || t.phase == *phase) && t.isTouching(obj)) r.push_back(&t);
  return r;
}

}  // namespace platform::gpu
