/*
 * Walks display trees to measure, empty, switch or search them. The downward walks take a copy of
 * each child list and use dynamic_cast to find the containers to descend into; a null parent ends
 * them at once. getBoundSprite goes the other way, from a node up to the root.
 */
#include "SDK/DISPLAY/SSpriteUtil.h"

#include <algorithm>

#include "SDK/DISPLAY/SBitmapUtil.h"

namespace SDK::DISPLAY {

using platform::classic::Clip;
using platform::classic::Container;
using platform::classic::Node;

platform::Rect SSpriteUtil::getBoundSprite(Node& d) {
  platform::Rect b = SBitmapUtil::BoundsOf(d);
  // The bounds' corners taken to the stage through d and every parent (scale, then position).
  double xs[2] = {b.x, b.right()}, ys[2] = {b.y, b.bottom()};
  for (const Node* n = &d; n; n = n->parent())
    for (int i = 0; i < 2; ++i) {
      xs[i] = n->x() + xs[i] * n->scaleX();
      ys[i] = n->y() + ys[i] * n->scaleY();
    }
  // A negative scale swaps the two ends, hence the min. The size uses only d's own scale, while
  // the position has passed through every parent's.
  return {std::min(xs[0], xs[1]) - d.x(), std::min(ys[0], ys[1]) - d.y(), std::abs(b.width * d.scaleX()),
          std::abs(b.height * d.scaleY())};
}

void SSpriteUtil::RemoveAllDisplay(Container* aParent, bool aRemoveParent) {
  if (!aParent) return;
  auto children = aParent->children();  // listed first: removing must not disturb the walk
  for (auto& c : children) {
    // A container is emptied and then detaches itself at the end of its own call; the copied list
    // keeps it alive meanwhile.
    if (auto* sub = dynamic_cast<Container*>(c.get()))
      RemoveAllDisplay(sub, true);
    else
      aParent->removeChild(c.get());
  }
  if (aRemoveParent && aParent->parent()) aParent->parent()->removeChild(aParent);
}

void SSpriteUtil::MouseEnableAll(Container* aParent, bool aEnable) {
  if (!aParent) return;
  auto children = aParent->children();
  for (auto& c : children) {
    c->mouseEnabled = aEnable;
    if (auto* sub = dynamic_cast<Container*>(c.get())) {
      sub->mouseChildren = aEnable;
      MouseEnableAll(sub, aEnable);
    }
  }
}

namespace {

bool IsMultiFrame(const Container* c) {
  auto* clip = dynamic_cast<const Clip*>(c);
  // A clip with a single frame does not count, but its children are still searched.
  return clip && clip->totalFrames() > 1;
}

bool Listed(const std::vector<platform::SRef<Clip>>& list, const Node* n) {
  return std::any_of(list.begin(), list.end(), [&](auto& c) { return c.get() == n; });
}

}  // namespace

void SSpriteUtil::CollectFrameClips(std::vector<platform::SRef<Clip>>& a_list, Container* a_parent, bool aNeedParent) {
  if (!a_parent) return;
  auto children = a_parent->children();
  for (auto& c : children) {
    auto* sub = dynamic_cast<Container*>(c.get());
    if (!sub) continue;
    // A clip reached twice (listed by an earlier call) is not listed again.
    if (IsMultiFrame(sub) && !Listed(a_list, sub)) a_list.push_back(std::static_pointer_cast<Clip>(c));
    // False, because sub itself has just been considered above.
    CollectFrameClips(a_list, sub, false);
  }
  if (aNeedParent && IsMultiFrame(a_parent) && !Listed(a_list, a_parent))
    a_list.push_back(static_cast<Clip*>(a_parent)->Self<Clip>());
}

}  // namespace SDK::DISPLAY
