#pragma once
#include <vector>

#include "platform/gpu/DisplayObject.h"

namespace platform::gpu {

class Container : public DisplayObject {
  S_CLASS(Container, DisplayObject, "")

  // Children that outlive the container are left without a parent.
  ~Container() override;

  int numChildren() const { return int(iChildren.size()); }
  const std::vector<SRef<DisplayObject>>& children() const { return iChildren; }
  DisplayObject* getChildAt(int index) const;
  int getChildIndex(const DisplayObject* child) const;  // -1 when not a child
  bool contains(const DisplayObject* obj) const;        // itself or a descendant

  // Adds (or moves to the top); returns the child.
  virtual DisplayObject* addChild(const SRef<DisplayObject>& child);
  DisplayObject* addChildAt(const SRef<DisplayObject>& child, int index);
  // Takes the child out; `dispose` also releases it.
  void removeChild(DisplayObject* child, bool dispose = false);
  void removeChildAt(int index, bool dispose = false);
  void removeChildren(bool dispose = false);
  void setChildIndex(DisplayObject* child, int index);

  // Clip rectangle in this container's own coordinates; nothing outside it is drawn or hit.
  const std::optional<Rect>& clipRect() const { return iClipRect; }
  void clipRect(std::optional<Rect> r) { iClipRect = r; changed(); }

  // A flattened container draws the subtree as it was when flattened, until unflattened.
  void flatten() { iFlattened = true; ++iFlattenGeneration; changed(); }
  void unflatten() { iFlattened = false; changed(); }
  bool isFlattened() const { return iFlattened; }
  unsigned flattenGeneration() const { return iFlattenGeneration; }

  // The children that changed, or hold a change, since the stamp changedChildrenSince() (at
  // or after the last drawn frame). Overflowed when they are too many to be worth visiting one
  // by one, or when the list may miss some (a child was taken out).
  const std::vector<DisplayObject*>& changedChildren() const { return iChangedKids; }
  uint64_t changedChildrenSince() const { return iKidsSince; }
  bool changedChildrenOverflowed() const { return iKidsOverflow; }

  Rect getBounds(const DisplayObject* targetSpace) const override;
  DisplayObject* hitTest(Point local) override;
  void dispose() override;
  bool isContainer() const override { return true; }

 protected:
  void onStageChanged(bool added) override;
  void sceneMoved() override;

 private:
  friend class DisplayObject;
  // `c` holds its first change since the last drawn frame, so it is not listed yet. Both lists
  // hold children only: taking one out empties them.
  void listChangedChild(DisplayObject* c);
  std::vector<SRef<DisplayObject>> iChildren;
  std::vector<DisplayObject*> iChangedKids, iLastKids;  // this frame's and the last one's
  uint64_t iKidsSince = 0;
  bool iKidsOverflow = true;  // nothing is listed before the first change
  std::optional<Rect> iClipRect;
  bool iFlattened = false;
  unsigned iFlattenGeneration = 0;
};

}  // namespace platform::gpu
