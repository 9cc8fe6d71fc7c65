#include "platform/gpu/Container.h"

#include <algorithm>

namespace platform::gpu {

Container::~Container() {
  for (auto& child : iChildren) {
    child->iParent = nullptr;
    child->iUp = nullptr;
    // A stage's children that outlive it keep no stamps of it.
    if (child->iStamps != &sLooseStamps) child->moveToScene(sLooseStamps);
  }
}

DisplayObject* Container::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return iChildren[size_t(index)].get();
}

int Container::getChildIndex(const DisplayObject* child) const {
  for (size_t i = 0; i < iChildren.size(); ++i)
    if (iChildren[i].get() == child) return int(i);
  return -1;
}

bool Container::contains(const DisplayObject* obj) const {
  for (const DisplayObject* o = obj; o; o = o->parent())
    if (o == this) return true;
  return false;
}

DisplayObject* Container::addChild(const SRef<DisplayObject>& child) { return addChildAt(child, numChildren()); }

DisplayObject* Container::addChildAt(const SRef<DisplayObject>& child, int index) {
  if (!child || child.get() == this) return child.get();
  // A container cannot be put inside its own subtree.
  if (child->isContainer() && static_cast<Container*>(child.get())->contains(this)) return child.get();
  if (child->iParent == this) {
    setChildIndex(child.get(), std::min(index, numChildren() - 1));
    return child.get();
  }
  SRef<DisplayObject> keep = child;
  if (child->iParent) child->iParent->removeChild(child.get());
  index = std::clamp(index, 0, numChildren());
  iChildren.insert(iChildren.begin() + index, child);
  child->iParent = this;
  child->iUp = this;
  if (child->iStamps != iStamps) child->moveToScene(*iStamps);
  // Room for the first changed children now, not in the middle of a frame.
  if (iChangedKids.capacity() == 0) {
    iChangedKids.reserve(16);
    iLastKids.reserve(16);
  }
  changed();
  if (stage()) child->onStageChanged(true);
  return child.get();
}

void Container::removeChild(DisplayObject* child, bool dispose) {
  int i = getChildIndex(child);
  if (i >= 0) removeChildAt(i, dispose);
}

void Container::removeChildAt(int index, bool dispose) {
  if (index < 0 || index >= numChildren()) return;
  SRef<DisplayObject> child = iChildren[size_t(index)];
  bool onStage = stage() != nullptr;
  iChildren.erase(iChildren.begin() + index);
  // The lists hold children only (the renderer does not read them once the container changed).
  iChangedKids.clear();
  iLastKids.clear();
  iKidsOverflow = true;
  changed();
  // Changes made while it is told it left climb no more into this container's lists.
  child->iUp = nullptr;
  if (onStage) child->onStageChanged(false);
  child->iParent = nullptr;
  if (child->iStamps != &sLooseStamps) child->moveToScene(sLooseStamps);
  if (dispose) child->dispose();
}

void Container::removeChildren(bool dispose) {
  while (!iChildren.empty()) removeChildAt(numChildren() - 1, dispose);
}

void Container::setChildIndex(DisplayObject* child, int index) {
  int old = getChildIndex(child);
  if (old < 0) return;
  SRef<DisplayObject> keep = iChildren[size_t(old)];
  iChildren.erase(iChildren.begin() + old);
  index = std::clamp(index, 0, numChildren());
  iChildren.insert(iChildren.begin() + index, keep);
  changed();
}

Rect Container::getBounds(const DisplayObject* targetSpace) const {
  Matrix m = getTransformationMatrix(targetSpace);
  Rect result;
  bool any = false;
  for (auto& child : iChildren) {
    Rect b = child->getBounds(targetSpace);
    result = any ? result.united(b) : b;
    any = true;
  }
  if (!any) {
    Point p = m.apply(0, 0);
    result = {p.x, p.y, 0, 0};
  }
  if (iClipRect) {
    Rect clip = m.transformRect(*iClipRect);
    result = any ? result.intersection(clip) : Rect{clip.x, clip.y, 0, 0};
  }
  return result;
}

DisplayObject* Container::hitTest(Point local) {
  if (!visible() || !touchable()) return nullptr;
  if (iClipRect && !iClipRect->contains(local.x, local.y)) return nullptr;
  for (int i = numChildren() - 1; i >= 0; --i) {
    DisplayObject* child = iChildren[size_t(i)].get();
    Point p = child->transformationMatrix().inverted().apply(local);
    if (DisplayObject* hit = child->hitTest(p)) return hit;
  }
  return nullptr;
}

void Container::dispose() {
  // Children are released from the top down; the list is copied since a child's release
  // may change it.
  auto children = iChildren;
  for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->dispose();
  DisplayObject::dispose();
}

void Container::listChangedChild(DisplayObject* c) {
  const uint64_t drawn = sceneStamps().drawn;
  if (iKidsSince < drawn) {
    // A new frame; the last one's list tells which children are likely to change next.
    iLastKids.swap(iChangedKids);
    iChangedKids.clear();
    iKidsSince = drawn;
    iKidsOverflow = false;
  }
  const size_t n = iChangedKids.size();
  // Children that moved in the last frame mostly move again, in the same order: the one due a
  // few changes from now is asked for, so that its fields arrive while these are written.
  constexpr size_t kAhead = 16;
  if (n + kAhead < iLastKids.size()) iLastKids[n + kAhead]->prefetchPlace();
  // Past half the children the renderer walks them all, but the list goes on for the above.
  if (n >= 16 && n * 2 >= iChildren.size()) iKidsOverflow = true;
  iChangedKids.push_back(c);
}

void Container::sceneMoved() {
  // Stamps of the scene it comes from say nothing here: nothing is listed until a change.
  iChangedKids.clear();
  iLastKids.clear();
  iKidsSince = 0;
  iKidsOverflow = true;
}

void Container::onStageChanged(bool added) {
  DisplayObject::onStageChanged(added);
  auto children = iChildren;
  for (auto& c : children) c->onStageChanged(added);
}

}  // namespace platform::gpu
