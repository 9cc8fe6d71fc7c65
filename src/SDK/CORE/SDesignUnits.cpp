/*
 * Converts between design units and display pixels for the three kinds of drawable base. A
 * position setter stores the design value, derives the pixels from it with SCALE and the
 * drawable's offset hooks, and then notifies the watchers. The stored value is the source for
 * every later recalculation, so writing pixels directly lasts only until the next position update.
 * Disposal drops the stage listeners, owned data and watchers before the base is torn down.
 */
#include "SDK/CORE/SDesignUnits.h"

#include <cmath>

#include "SDK/CORE/SApplication.h"
#include "SDK/CORE/SBitmapBase.h"
#include "SDK/CORE/SClassicBase.h"
#include "SDK/CORE/SSprite.h"
#include "SDK/CORE/SSpriteBase.h"
#include "platform/Platform.h"
#include "platform/gpu/Stage.h"

namespace SDK::CORE {

namespace {
constexpr double DEG = 0.017453292519943295;
// An offset of 0 stays 0 whatever the scale (an infinite scale would make it NaN).
inline double Scaled(double px, double scale) { return px != 0 ? px * scale : 0; }
}  // namespace

double DisplayPos(double designUnits, bool round, double offsetPixels) {
  // The offset is already in pixels and is taken off after scaling. At a SCALE of 1.5, 11 units
  // with an offset of 4 give 12.5, or 12 when rounded; -12.5 would become -12.
  double v = designUnits * SApplication::SCALE - offsetPixels;
  return round ? std::trunc(v) : v;
}

double PointerOffsetX(const platform::gpu::DisplayObject& o) {
  // Both points are global pixels, so the result runs along the global axes even when the object
  // is rotated.
  return (platform::Platform::Pointer().x - o.localToGlobal({0, 0}).x) / SApplication::SCALE;
}
double PointerOffsetY(const platform::gpu::DisplayObject& o) {
  return (platform::Platform::Pointer().y - o.localToGlobal({0, 0}).y) / SApplication::SCALE;
}

double GlobalXOf(const IDisplay& o) {
  // Adds plain offsets up the chain of SSprite parents without applying a parent's scale or
  // rotation. A parent of another type counts as none and ends the sum.
  SSprite* p = o._parent();
  return p ? p->_globalX() + o._x() : o._x();
}
double GlobalYOf(const IDisplay& o) {
  SSprite* p = o._parent();
  return p ? p->_globalY() + o._y() : o._y();
}
double GlobalRealXOf(const IDisplay& o) {
  // The same sum over display positions, so the result is in pixels and includes rounding and
  // border offsets.
  SSprite* p = o._parent();
  return p ? p->_globalRealX() + o.x() : o.x();
}
double GlobalRealYOf(const IDisplay& o) {
  SSprite* p = o._parent();
  return p ? p->_globalRealY() + o.y() : o.y();
}

bool GlobalVisibleOf(const platform::gpu::DisplayObject& o, const WatchState& w) {
  if (!o.stage()) return false;
  // While the stage is being watched, the watcher's own state must also say that the object is on
  // it.
  if (w.iCacheStage && !w.isWatchStage) return false;
  const platform::gpu::DisplayObject* p = o.parent();
  if (!p) return false;
  if (!o.visible() || !p->visible()) return false;
  // The walk succeeds only by reaching a Stage. A hidden ancestor, or a chain that ends in
  // something else, gives false.
  for (; p; p = p->parent()) {
    if (dynamic_cast<const platform::gpu::Stage*>(p)) return true;
    if (!p->visible()) return false;
    if (!p->parent()) return false;
  }
  return false;
}

bool GlobalVisibleOf(const platform::classic::Node& o, const WatchState& w) {
  if (!o.stage()) return false;
  if (w.iCacheStage && !w.isWatchStage) return false;
  // Starts at the node itself, so one hidden node anywhere from here to the root gives false.
  for (const platform::classic::Node* n = &o; n; n = n->parent())
    if (!n->visible()) return false;
  return true;
}

template <class Base>
void SDesignUnits<Base>::_x(double v) {
  // The design value is stored first and the watchers run last, so a callback that reads the
  // position sees the new one in both units.
  iX = v;
  Base::x(DisplayPos(v, iIsRoundPos, Scaled(OffsetPxX(), this->scaleX())));
  iWatch.NotifyX();
}

template <class Base>
void SDesignUnits<Base>::_y(double v) {
  iY = v;
  Base::y(DisplayPos(v, iIsRoundPos, Scaled(OffsetPxY(), this->scaleY())));
  iWatch.NotifyY();
}

template <class Base>
void SDesignUnits<Base>::_scale(double v) {
  iScale = v;
  // The display scale must change before the positions are set again, because they multiply the
  // offset by it. With a SCALE of 2, _x of 10 and an offset of 4, the display x is 16 at scale 1
  // and 12 at scale 2. This also notifies the position watchers.
  double s = v * UnitScale();
  this->scaleX(s);
  this->scaleY(s);
  // A border offset follows the new scale.
  if (OffsetPxX() != 0) _x(_x());
  if (OffsetPxY() != 0) _y(_y());
}

template <class Base>
double SDesignUnits<Base>::_width() const {
  // The border lies on both sides, hence the factor of 2. At a SCALE of 2, a base width of 110
  // with a scaled border of 5 gives (110 - 10) / 2 = 50, and the setter below turns 50 back into
  // 110.
  return (Base::width() - 2 * Scaled(BorderPxX(), this->scaleX())) / SApplication::SCALE;
}
template <class Base>
void SDesignUnits<Base>::_width(double v) {
  Base::width(v * SApplication::SCALE + 2 * Scaled(BorderPxX(), this->scaleX()));
}
template <class Base>
double SDesignUnits<Base>::_height() const {
  return (Base::height() - 2 * Scaled(BorderPxY(), this->scaleY())) / SApplication::SCALE;
}
template <class Base>
void SDesignUnits<Base>::_height(double v) {
  Base::height(v * SApplication::SCALE + 2 * Scaled(BorderPxY(), this->scaleY()));
}

template <class Base>
double SDesignUnits<Base>::_rotation() const {
  return this->rotation() / DEG;
}
template <class Base>
void SDesignUnits<Base>::_rotation(double v) {
  // Takes degrees and stores radians, so 90 becomes about 1.571. OnRotated must follow, since
  // SBitmap turns its border offset there from the new angle.
  this->rotation(v * DEG);
  OnRotated();
}

template <class Base>
void SDesignUnits<Base>::visible(bool v) {
  Base::visible(v);
  iWatch.NotifyVisible();
}

template <class Base>
double SDesignUnits<Base>::_globalX() const {
  return GlobalXOf(*this);
}
template <class Base>
void SDesignUnits<Base>::_globalX(double v) {
  // Moves by the difference, so the parent's position need not be known. With _x at 20 in a parent
  // at 100, asking for 150 gives 20 + (150 - 120) = 50.
  _x(_x() + (v - _globalX()));
}
template <class Base>
double SDesignUnits<Base>::_globalY() const {
  return GlobalYOf(*this);
}
template <class Base>
void SDesignUnits<Base>::_globalY(double v) {
  _y(_y() + (v - _globalY()));
}
template <class Base>
double SDesignUnits<Base>::_globalRealX() const {
  return GlobalRealXOf(*this);
}
template <class Base>
void SDesignUnits<Base>::_globalRealX(double v) {
  // Writes the display position only: _x keeps its old value and no watcher is notified.
  Base::x(Base::x() + (v - _globalRealX()));
}
template <class Base>
double SDesignUnits<Base>::_globalRealY() const {
  return GlobalRealYOf(*this);
}
template <class Base>
void SDesignUnits<Base>::_globalRealY(double v) {
  Base::y(Base::y() + (v - _globalRealY()));
}

template <class Base>
SSprite* SDesignUnits<Base>::_parent() const {
  return dynamic_cast<SSprite*>(this->parent());
}
template <class Base>
bool SDesignUnits<Base>::_globalVisible() const {
  return GlobalVisibleOf(*this, iWatch);
}

template <class Base>
void SDesignUnits<Base>::toRoundPos() {
  // Cuts the current pixels once. _x and _y keep their fractions, so the next position update
  // brings them back unless isRoundPos is on.
  Base::x(std::trunc(Base::x()));
  Base::y(std::trunc(Base::y()));
}

template <class Base>
void SDesignUnits<Base>::isRoundPos(bool v) {
  if (v == iIsRoundPos) return;
  iIsRoundPos = v;
  // Recomputes from the unrounded design values, so turning rounding off restores the lost
  // fraction: 10.25 units at a SCALE of 2 go from 20 back to 20.5.
  _x(_x());
  _y(_y());
}

template <class Base>
void SDesignUnits<Base>::WatchChangePos(const platform::SValue& id, WatchCallback onX, WatchCallback onY) {
  iWatch.WatchChangePos(*this, _parent(), id, std::move(onX), std::move(onY));
}

template <class Base>
void SDesignUnits<Base>::WatchVisible(const platform::SValue& id, WatchCallback onVisible, bool watchStage) {
  // The watch state receives the current stage status and a callback, through which it can switch
  // the stage listeners on or off.
  iWatch.WatchVisible(*this, _parent(), id, std::move(onVisible), watchStage, this->stage() != nullptr,
                      [this](bool on) { SubscribeStage(on); });
}

template <class Base>
void SDesignUnits<Base>::SubscribeStage(bool on) {
  // Through the drawable's own subscription: containers keep one listener per type,
  // images subscribe to the display list directly.
  using Self = SDesignUnits<Base>;
  if (on) {
    // A nonzero id means that the listener is in place, so a repeated call does not add a second
    // one.
    if (!iStageAdded)
      iStageAdded = this->addEventListener(platform::gpu::ADDED_TO_STAGE, platform::WeakCallback(this, [](Self* s, platform::Event&) {
                                             s->iWatch.OnStage(true);
                                           }));
    if (!iStageRemoved)
      iStageRemoved = this->addEventListener(platform::gpu::REMOVED_FROM_STAGE, platform::WeakCallback(this, [](Self* s, platform::Event&) {
                                               s->iWatch.OnStage(false);
                                             }));
  } else {
    this->removeEventListener(platform::gpu::ADDED_TO_STAGE, iStageAdded);
    this->removeEventListener(platform::gpu::REMOVED_FROM_STAGE, iStageRemoved);
    // Clearing the ids allows a later call to subscribe again.
    iStageAdded = iStageRemoved = 0;
  }
}

template <class Base>
void SDesignUnits<Base>::Free() {
  // Set before the base runs, so code called during the release can already see through
  // _isRunDispose that the object is going away.
  isRunDispose = true;
  Base::Free();
}

template <class Base>
void SDesignUnits<Base>::dispose() {
  // Base::dispose sets this flag, so a second call ends here and nothing is released twice.
  if (this->isDispose) return;
  isRunDispose = true;
  // Needs the watch state, so it must come before iWatch.Clear.
  if (iWatch.iCacheStage) SubscribeStage(false);
  ReleaseOwned();
  iUserData = {};
  // Watchers are dropped before the base is disposed, so the teardown does not call back into
  // them.
  iWatch.Clear();
  Base::dispose();
}

// The member bodies are visible only in this source file, so each base needs its instantiation
// here; a new base without one would fail to link.
template class SDesignUnits<SSpriteBase>;
template class SDesignUnits<SBitmapBase>;
template class SDesignUnits<SClassicBase>;

}  // namespace SDK::CORE
