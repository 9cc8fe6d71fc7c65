#pragma once
#include "platform/Geometry.h"
#include "platform/classic/Node.h"

namespace SDK::DISPLAY {

// Walks over trees of the classic layer.
class SSpriteUtil {
 public:
  // Bounds of `d` on the stage relative to its own position, with its size.
  static platform::Rect getBoundSprite(platform::classic::Node& d);
  // Empties `aParent` and every container below it (those are also detached); with
  // `aRemoveParent`, `aParent` leaves its own parent too.
  static void RemoveAllDisplay(platform::classic::Container* aParent, bool aRemoveParent);
};

}  // namespace SDK::DISPLAY
