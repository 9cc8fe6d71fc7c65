#pragma once
#include <vector>

#include "platform/gpu/DisplayObject.h"

namespace platform::gpu {

class Container : public DisplayObject {
  S_CLASS(Container, DisplayObject, "")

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

  Rect getBounds(const DisplayObject* targetSpace) const override;
  DisplayObject* hitTest(Point local) override;
  void dispose() override;
  bool isContainer() const override { return true; }

 protected:
  void onStageChanged(bool added) override;

 private:
  std::vector<SRef<DisplayObject>> iChildren;
  std::optional<Rect> iClipRect;
  bool iFlattened = false;
  unsigned iFlattenGeneration = 0;
};

}  // namespace platform::gpu
