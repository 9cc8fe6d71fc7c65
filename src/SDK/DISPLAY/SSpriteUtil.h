#pragma once
#include <vector>

#include "platform/Geometry.h"
#include "platform/classic/Clip.h"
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
  // Sets the pointer flags of everything below `aParent`; its own flags stay.
  static void MouseEnableAll(platform::classic::Container* aParent, bool aEnable);
  // Appends every clip of more than one frame below `a_parent`, depth first, each before the
  // clips inside it, then `a_parent` itself when asked and it is such a clip; none twice.
  static void CollectFrameClips(std::vector<platform::SRef<platform::classic::Clip>>& a_list,
                                platform::classic::Container* a_parent, bool aNeedParent = true);
};

}  // namespace SDK::DISPLAY
