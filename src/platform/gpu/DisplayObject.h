#pragma once
// The GPU display list: a retained tree of containers and images in screen pixels.
// Transforms, bounds and hit tests are plain math, so the tree works without a renderer.
#include <optional>
#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/Geometry.h"
#include "platform/Object.h"
#include "platform/SceneStamp.h"

namespace platform::gpu {

class Container;
class QuadBatch;
class Stage;

inline const std::string ADDED_TO_STAGE = "addedToStage";
inline const std::string REMOVED_FROM_STAGE = "removedFromStage";
inline const std::string TOUCH = "touch";

class DisplayObject : public Object, public EventDispatcher {
  S_CLASS(DisplayObject, Object, "")

  double x() const { return iX; }
  void x(double v) { iX = v; MarkSceneChanged(); }
  double y() const { return iY; }
  void y(double v) { iY = v; MarkSceneChanged(); }
  double scaleX() const { return iScaleX; }
  void scaleX(double v) { iScaleX = v; MarkSceneChanged(); }
  double scaleY() const { return iScaleY; }
  void scaleY(double v) { iScaleY = v; MarkSceneChanged(); }
  // Radians.
  double rotation() const { return iRotation; }
  void rotation(double v);
  double alpha() const { return iAlpha; }
  void alpha(double v) { iAlpha = v < 0 ? 0 : (v > 1 ? 1 : v); MarkSceneChanged(); }
  bool visible() const { return iVisible; }
  // Virtual so that drawables with visibility watchers hear every change.
  virtual void visible(bool v) { iVisible = v; MarkSceneChanged(); }
  bool touchable() const { return iTouchable; }
  void touchable(bool v) { iTouchable = v; }
  const std::string& name() const { return iName; }
  void name(const std::string& n) { iName = n; }

  // Size of the bounds in the parent's coordinates; setting it changes the scale.
  double width() const;
  void width(double v);
  double height() const;
  void height(double v);

  Container* parent() const { return iParent; }
  // The stage when the object is connected to it, else null.
  Stage* stage() const;
  DisplayObject* base();  // topmost ancestor (or this)

  Matrix transformationMatrix() const;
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
  // the renderer itself.
  virtual void draw(QuadBatch&) const {}
  virtual bool isContainer() const { return false; }

 protected:
  friend class Container;
  virtual void onStageChanged(bool added);  // raises added/removed-to-stage
  Container* iParent = nullptr;
  bool iDisposed = false;

 private:
  double iX = 0, iY = 0, iScaleX = 1, iScaleY = 1, iRotation = 0, iAlpha = 1;
  bool iVisible = true, iTouchable = true;
  std::string iName;
};

}  // namespace platform::gpu
