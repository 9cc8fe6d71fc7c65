#include "SDK/DISPLAY/SSpriteUtil.h"

#include "SDK/DISPLAY/SBitmapUtil.h"

namespace SDK::DISPLAY {

using platform::classic::Container;
using platform::classic::Node;

platform::Rect SSpriteUtil::getBoundSprite(Node& d) {
  platform::Rect b = SBitmapUtil::BoundsOf(d);
  double gx = 0, gy = 0;
  for (const Node* n = &d; n; n = n->parent()) {
    gx += n->x();
    gy += n->y();
  }
  return {gx + b.x - d.x(), gy + b.y - d.y(), b.width, b.height};
}

void SSpriteUtil::RemoveAllDisplay(Container* aParent, bool aRemoveParent) {
  if (!aParent) return;
  auto children = aParent->children();  // listed first: removing must not disturb the walk
  for (auto& c : children) {
    if (auto* sub = dynamic_cast<Container*>(c.get()))
      RemoveAllDisplay(sub, true);
    else
      aParent->removeChild(c.get());
  }
  if (aRemoveParent && aParent->parent()) aParent->parent()->removeChild(aParent);
}

}  // namespace SDK::DISPLAY
