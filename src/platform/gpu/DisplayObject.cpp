/*
 * Places display objects in their tree and keeps their change stamps, sizes and event dispatch
 * consistent. Setters write a field, then call changed(), whose first mark since the last drawn
 * frame climbs through markAncestors(). Sizes, bounds and point conversion all rest on
 * getTransformationMatrix(), which composes local matrices along iParent. Stamps compare only
 * within one scene, so moveToScene() stamps a whole subtree afresh.
 */
#include "platform/gpu/DisplayObject.h"

#include <cmath>
#include <vector>

#include "platform/gpu/Container.h"
#include "platform/gpu/Stage.h"

namespace platform::gpu {

void DisplayObject::rotation(double v) {
  // Normalise to (-pi, pi] in one step, whatever the size; a non-finite angle is none.
  constexpr double PI = 3.14159265358979323846;
  if (!std::isfinite(v)) v = 0;
  if (!(v > -PI && v <= PI)) {
    // Whole turns counted in an integer are exact enough below 1e9; beyond, the exact remainder.
    if (v > -1e9 && v < 1e9) {
      // The cast truncates toward zero, so the signed half makes it round to the nearest turn: 7
      // gives int(1.61) = 1 turn and leaves about 0.717.
      v -= 2 * PI * double(int64_t(v * (0.5 / PI) + (v >= 0 ? 0.5 : -0.5)));
    } else {
      v = std::remainder(v, 2 * PI);
    }
    // Both branches can end on -pi, which lies outside the range: 3 pi loses two turns, becomes
    // -pi and is stored as pi.
    if (v <= -PI) v += 2 * PI;
    if (v > PI) v -= 2 * PI;
  }
  iRotation = v;
  changed();
}

void DisplayObject::markAncestors(uint64_t t) {
  DisplayObject* c = this;
  for (Container* p = iUp; p; c = p, p = p->DisplayObject::iUp) {
    DisplayObject& up = *p;
    // Read before the new stamp overwrites it; otherwise no ancestor would look unmarked and the
    // climb would end at the parent.
    const bool first = up.iSubtreeChangedAt <= iStamps->drawn;
    up.iSubtreeChangedAt = t;
    // An ancestor that was already marked still has to list this child, so the early return comes
    // after.
    p->listChangedChild(c);
    if (!first) return;
  }
}

void DisplayObject::moveToScene(SceneStamps& stamps) {
  // Iterative, as trees may be deep; the stamps are set before any event could run.
  std::vector<DisplayObject*> todo{this};
  while (!todo.empty()) {
    DisplayObject* o = todo.back();
    todo.pop_back();
    o->iStamps = &stamps;
    o->iChangedAt = o->iSubtreeChangedAt = stamps.Mark();
    // Runs after the stamps are set, because an Image copies changedAt() here.
    o->sceneMoved();
    if (o->isContainer())
      for (auto& c : static_cast<Container*>(o)->children()) todo.push_back(c.get());
  }
}

Stage* DisplayObject::stage() const {
  const DisplayObject* o = this;
  while (o->iParent) o = o->iParent;
  return const_cast<Stage*>(dynamic_cast<const Stage*>(o));
}

DisplayObject* DisplayObject::base() {
  DisplayObject* o = this;
  while (o->iParent) o = o->iParent;
  return o;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
  if (targetSpace == this) return {};
  if (targetSpace == iParent && iParent) return transformationMatrix();
  // This object up to its topmost ancestor.
  Matrix toBase;
  const DisplayObject* o = this;
  while (o) {
    // Tested before multiplying, so the target's own matrix stays out of the result.
    if (o == targetSpace) return toBase;
    toBase = toBase.then(o->transformationMatrix());
    o = o->iParent;
  }
  if (!targetSpace) return toBase;
  // Target up to its topmost ancestor, inverted.
  Matrix targetToBase;
  for (const DisplayObject* t = targetSpace; t; t = t->iParent) targetToBase = targetToBase.then(t->transformationMatrix());
  // With unscaled, unrotated objects, one at 110 from the base seen from a target at 30 lands at
  // 80.
  return toBase.then(targetToBase.inverted());
}

double DisplayObject::width() const { return getBounds(iParent).width; }
double DisplayObject::height() const { return getBounds(iParent).height; }

void DisplayObject::width(double v) {
  double actual;
  if (std::isnan(iScaleX) || std::abs(iScaleX) < 1e-8) {
    iScaleX = 1;
    actual = width();
  } else {
    // Width at scale 1: a width of 100 at scale 2 gives 50, so asking for 150 sets the scale to 3.
    // An object with no extent keeps its scale.
    actual = std::abs(width() / iScaleX);
  }
  if (actual != 0) iScaleX = v / actual;
  changed();
}

void DisplayObject::height(double v) {
  double actual;
  if (std::isnan(iScaleY) || std::abs(iScaleY) < 1e-8) {
    iScaleY = 1;
    actual = height();
  } else {
    actual = std::abs(height() / iScaleY);
  }
  if (actual != 0) iScaleY = v / actual;
  changed();
}

Point DisplayObject::localToGlobal(Point local) const { return getTransformationMatrix(nullptr).apply(local); }
Point DisplayObject::globalToLocal(Point global) const {
  return getTransformationMatrix(nullptr).inverted().apply(global);
}

DisplayObject* DisplayObject::hitTest(Point local) {
  if (!iVisible || !iTouchable) return nullptr;
  return getBounds(this).contains(local.x, local.y) ? this : nullptr;
}

void DisplayObject::removeFromParent(bool dispose) {
  if (iParent) iParent->removeChild(this, dispose);
  else if (dispose) this->dispose();
}

void DisplayObject::dispose() {
  iDisposed = true;
  removeEventListeners();
}

void DisplayObject::dispatchEvent(Event& e) {
  // A target set beforehand is kept.
  if (!e.target) e.target = this;
  if (!e.bubbles) {
    invokeListeners(e);
    return;
  }
  // The chain is fixed before any listener runs; each link is held while it is called.
  std::vector<SRef<DisplayObject>> chain;
  for (DisplayObject* o = this; o; o = o->iParent) chain.push_back(o->Self<DisplayObject>());
  DispatchChain(e, chain);
}

void DisplayObject::DispatchChain(Event& e, const std::vector<SRef<DisplayObject>>& chain) {
  for (auto& link : chain) {
    link->invokeListeners(e);
    if (e.stopped) break;
  }
}

void DisplayObject::onStageChanged(bool added) {
  dispatchEventWith(added ? ADDED_TO_STAGE : REMOVED_FROM_STAGE);
}

}  // namespace platform::gpu
