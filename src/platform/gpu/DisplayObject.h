#pragma once
// The GPU display list: a retained tree of containers and images in screen pixels.
// Transforms, bounds and hit tests are plain math, so the tree works without a renderer.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/Geometry.h"
#include "platform/Object.h"
#include "platform/SceneStamp.h"
#include "platform/gpu/Filter.h"
#include "platform/gpu/ScenePool.h"

namespace platform::gpu {

class Container;
class QuadBatch;
class Stage;

inline const std::string ADDED_TO_STAGE = "addedToStage";
inline const std::string REMOVED_FROM_STAGE = "removedFromStage";
inline const std::string TOUCH = "touch";

class DisplayObject : public Object, public EventDispatcher {
  S_CLASS(DisplayObject, Object, "")

  // Create<T>() keeps display objects close together, in huge pages.
  using Allocator = SceneAllocator<DisplayObject>;

  double x() const { return iX; }
  void x(double v) { iX = v; changed(); }
  double y() const { return iY; }
  void y(double v) { iY = v; changed(); }
  double scaleX() const { return iScaleX; }
  void scaleX(double v) { iScaleX = v; changed(); }
  double scaleY() const { return iScaleY; }
  void scaleY(double v) { iScaleY = v; changed(); }
  // Radians.
  double rotation() const { return iRotation; }
  void rotation(double v);
  double alpha() const { return iAlpha; }
  // Held to 0..1; what is not a number counts as 0, so that the renderer's byte is defined.
  void alpha(double v) { iAlpha = v > 0 ? (v < 1 ? v : 1) : 0; changed(); }
  bool visible() const { return iVisible; }
  // Virtual so that drawables with visibility watchers hear every change.
  virtual void visible(bool v) { iVisible = v; changed(); }
  bool touchable() const { return iTouchable; }
  void touchable(bool v) { iTouchable = v; }
  const std::string& name() const { return iName; }
  void name(const std::string& n) { iName = n; }
  // The filter over this object and its children, or null.
  const SRef<Filter>& filter() const { return iFilter; }
  void filter(SRef<Filter> f) { iFilter = std::move(f); changed(); }

  // Size of the bounds in the parent's coordinates; setting it changes the scale.
  double width() const;
  void width(double v);
  double height() const;
  void height(double v);

  Container* parent() const { return iParent; }
  // The stage when the object is connected to it, else null.
  Stage* stage() const;
  DisplayObject* base();  // topmost ancestor (or this)

  Matrix transformationMatrix() const {
    if (iRotation == 0) return {iScaleX, 0, 0, iScaleY, iX, iY};
    const double c = std::cos(iRotation), s = std::sin(iRotation);
    return {c * iScaleX, s * iScaleX, -s * iScaleY, c * iScaleY, iX, iY};
  }
  // Transform from this object's coordinates into those of `targetSpace` (null: the stage).
  Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
  // Bounds in `targetSpace` coordinates (null: the stage).
  virtual Rect getBounds(const DisplayObject* targetSpace) const = 0;
  Point localToGlobal(Point local) const;
  Point globalToLocal(Point global) const;

  // The topmost touchable visible object under `local` (in this object's coordinates).
  virtual DisplayObject* hitTest(Point local);

  void removeFromParent(bool dispose = false);

  // Releases the object: its listeners go, a container releases its children.
  virtual void dispose();
  bool isDisposed() const { return iDisposed; }

  // Dispatches to this object and, for a bubbling event, to its ancestors in turn.
  void dispatchEvent(Event& e) override;

  // Calls the listeners of each object of `chain` in turn (targets of a touch and their
  // ancestors), stopping when a listener stops the event.
  static void DispatchChain(Event& e, const std::vector<SRef<DisplayObject>>& chain);

  // Hands the object's own geometry to the renderer; a container's children are drawn by
  // the renderer itself. What a kind hands over may depend only on its own state, and every
  // change of that state calls changed(): the renderer keeps the geometry of unchanged objects.
  virtual void draw(QuadBatch&) const {}
  virtual bool isContainer() const { return false; }
  // True for an Image, whose one quad the renderer can place without the virtual hand-over.
  bool isImage() const { return iIsImage; }

  // The change stamps of the scene the object belongs to: its stage's, or those that trees on
  // no stage share.
  SceneStamps& sceneStamps() const { return *iStamps; }
  // Scene stamps of the object's last change (transform, alpha, visibility, what it draws, a
  // container's children, clip or flattening), and of the last change of the object or
  // anything below it.
  uint64_t changedAt() const { return iChangedAt; }
  uint64_t subtreeChangedAt() const { return iSubtreeChangedAt; }
  // The number the renderer files the object under while it is drawn; the renderer's cache
  // itself is the renderer's.
  uint32_t drawSlot() const { return iDrawSlot; }
  void drawSlot(uint32_t s) const { iDrawSlot = s; }
  // Asks the processor for the cache line a change writes of the object, and for the next one,
  // which a frame reads besides (it also holds the first fields of an Image).
  void prefetchPlace() const { __builtin_prefetch(&iUp); }
  void prefetch() const {
    __builtin_prefetch(&iUp);
    __builtin_prefetch(reinterpret_cast<const char*>(&iUp) + 64);
  }

 protected:
  friend class Container;
  virtual void onStageChanged(bool added);  // raises added/removed-to-stage
  // The object was moved to another scene's stamps: what a kind keeps stamped follows.
  virtual void sceneMoved() {}
  // Marks the object changed, and its ancestors as holding a change. Only the first change
  // since the last drawn frame climbs: it lists the object with its parent, and so on up to
  // the first ancestor marked since that frame, above which the way was marked then.
  void changed() {
    SceneStamps& s = *iStamps;
    const uint64_t t = s.Mark();
    const bool first = iSubtreeChangedAt <= s.drawn;
    iChangedAt = iSubtreeChangedAt = t;
    if (first && iUp) markAncestors(t);
  }
  Container* iParent = nullptr;
  bool iDisposed = false;
  // Moves the object and its subtree to `stamps`, every one of them changed there (stamps of
  // another scene say nothing in this one).
  void moveToScene(SceneStamps& stamps);
  // Where trees on no stage keep their stamps.
  inline static SceneStamps sLooseStamps;

 private:
  void markAncestors(uint64_t t);
  // What neither a change nor a frame reads.
  bool iTouchable = true;
  std::string iName;
  SRef<Filter> iFilter;
  // What a change writes and reads, in one cache line: the parent (kept here for changed()),
  // the scene's stamps and the object's, and the place.
  alignas(64) Container* iUp = nullptr;
  SceneStamps* iStamps = &sLooseStamps;
  uint64_t iChangedAt = iStamps->Mark(), iSubtreeChangedAt = iChangedAt;
  double iX = 0, iY = 0, iScaleX = 1, iScaleY = 1;
  // What a frame reads besides, in the next line, which a drawable kind's first fields share.
  double iRotation = 0, iAlpha = 1;
  mutable uint32_t iDrawSlot = 0;
  bool iVisible = true;

 protected:
  bool iIsImage = false;
};

}  // namespace platform::gpu
