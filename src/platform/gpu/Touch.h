#pragma once
#include <vector>

#include "platform/Events.h"
#include "platform/gpu/DisplayObject.h"

namespace platform::gpu {

enum class TouchPhase { Began, Moved, Hover, Ended, Stationary };

struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Hover;
  double globalX = 0, globalY = 0;  // stage pixels
  // The object on which the touch began, kept until it ends; for a hover, the object under
  // the pointer. Held strongly while the touch is in flight.
  SRef<DisplayObject> target;

  // The position in the coordinates of `space`.
  Point getLocation(const DisplayObject* space) const { return space->globalToLocal({globalX, globalY}); }
  bool isTouching(const DisplayObject* obj) const;  // target is obj or a descendant of it
};

struct TouchEvent : Event {
  TouchEvent() : Event(TOUCH, true) {}
  std::vector<Touch> touches;
  // The first touch on `obj` (target `obj` or a descendant), in the given phase if any.
  const Touch* getTouch(const DisplayObject* obj, std::optional<TouchPhase> phase = std::nullopt) const;
  std::vector<const Touch*> getTouches(const DisplayObject* obj,
                                       std::optional<TouchPhase> phase = std::nullopt) const;
};

}  // namespace platform::gpu
