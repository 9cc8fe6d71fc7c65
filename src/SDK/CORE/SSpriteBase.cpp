/*
 * Turns the touches of the display list into mouse-style events and keeps one listener per event
 * type. Pointer types share a single touch subscription whose handler, OnTouch, works out which of
 * the registered types apply and runs their listeners through Call. Other types are subscribed
 * directly with the container. The code also tests points and clips in scaled units, and Free and
 * dispose lead into each other so that either one releases the object.
 */
#include "SDK/CORE/SSpriteBase.h"

#include <algorithm>
#include <cmath>

#include "SDK/CORE/SApplication.h"
#include "SDK/CORE/SDesignUnits.h"
#include "platform/Platform.h"

namespace SDK::CORE {

using platform::gpu::TouchEvent;
using platform::gpu::TouchPhase;

platform::Point SSpriteBase::sHelperPoint;
platform::Rect SSpriteBase::sHelperRect;

double SSpriteBase::_mouseX() const { return PointerOffsetX(*this); }
double SSpriteBase::_mouseY() const { return PointerOffsetY(*this); }

// For a pointer type the returned id is that of the shared touch subscription, so several types
// can return the same one. The subscription is made with the first pointer type and dropped when
// the last is removed.
platform::ListenerId SSpriteBase::addEventListener(const std::string& type, platform::Listener listener) {
  if (iListEvent.count(type)) return 0;
  ListenerEntry entry{std::move(listener), 0};
  if (SEventName::IsPointerType(type)) {
    iListMouseEvent.push_back(type);
    iListEvent[type] = std::move(entry);
    if (!iTouchHandler) {
      iTouchHandler = Container::addEventListener(platform::gpu::TOUCH, platform::WeakCallback(this, [](SSpriteBase* self, platform::Event& e) {
                                                    if (auto* te = dynamic_cast<TouchEvent*>(&e)) self->OnTouch(*te);
                                                  }));
    }
    return iTouchHandler;
  }
  // The container gets a copy of the listener, because the entry itself is moved into the map
  // below.
  entry.platformId = Container::addEventListener(type, entry.fn);
  platform::ListenerId id = entry.platformId;
  iListEvent[type] = std::move(entry);
  return id;
}

// The id is ignored, since the type alone identifies the listener.
void SSpriteBase::removeEventListener(const std::string& type, platform::ListenerId) {
  auto it = iListEvent.find(type);
  platform::ListenerId platformId = it != iListEvent.end() ? it->second.platformId : 0;
  if (it != iListEvent.end()) iListEvent.erase(it);
  if (SEventName::IsPointerType(type)) {
    std::erase(iListMouseEvent, type);
    if (iListMouseEvent.empty() && iTouchHandler) {
      Container::removeEventListener(platform::gpu::TOUCH, iTouchHandler);
      iTouchHandler = 0;
    }
  } else if (platformId) {
    Container::removeEventListener(type, platformId);
  }
}

void SSpriteBase::Call(const std::string& type, platform::Event& e) {
  auto it = iListEvent.find(type);
  if (it == iListEvent.end() || !it->second.fn) return;
  auto fn = it->second.fn;  // the listener may remove itself
  fn(e);
}

void SSpriteBase::OnTouch(TouchEvent& e) {
  // Work on a copy: a listener may register or remove types while we go.
  auto types = iListMouseEvent;
  for (const auto& type : types) {
    // A listener called in an earlier pass may have disposed this object, so the remaining types
    // are dropped.
    if (isDispose) return;
    if (type == SEventName::MOUSE_DOWN) {
      if (e.getTouch(this, TouchPhase::Began)) Call(type, e);
    } else if (type == SEventName::MOUSE_UP) {
      // The roll-out of a release belongs to the release itself.
      if (e.getTouch(this, TouchPhase::Ended)) {
        Call(type, e);
        // With no hovering touch left after the release, nothing is over the object any more, so
        // the roll state is cleared here.
        if (!e.getTouch(this, TouchPhase::Hover) && iRollOver) {
          iRollOver = false;
          Call(SEventName::ROLL_OUT, e);
        }
      }
    } else if (type == SEventName::MOUSE_MOVE) {
      if (e.getTouch(this, TouchPhase::Hover) || e.getTouch(this, TouchPhase::Moved)) Call(type, e);
    } else if (type == SEventName::MOUSE_CLICK) {
      if (e.getTouch(this, TouchPhase::Began)) {
        iClickDown = true;
      } else if (const auto* t = e.getTouch(this, TouchPhase::Ended); t && iClickDown) {
        // A click needs both a press and a release on this object. The flag is cleared even if the
        // release lies outside the bounds, so that press cannot produce a later click.
        iClickDown = false;
        platform::Point p = t->getLocation(this);
        if (getBounds(this).contains(p.x, p.y)) Call(type, e);
      }
    } else if (type == SEventName::ROLL_OVER || type == SEventName::ROLL_OUT) {
      RollAnalysis(e, type);
    }
  }
}

// Works out whether the pointer is over the object and reports only changes. No touch on this
// object means out, a press means over, and a move, hover or release is decided by the bounds.
void SSpriteBase::RollAnalysis(TouchEvent& e, const std::string&) {
  const auto* t = e.getTouch(this);
  bool over;
  if (!t) {
    over = false;
  } else if (t->phase == TouchPhase::Began) {
    over = true;
  } else if (t->phase == TouchPhase::Moved || t->phase == TouchPhase::Hover || t->phase == TouchPhase::Ended) {
    platform::Point p = t->getLocation(this);
    platform::Rect b = parent() ? getBounds(parent()) : getBounds(this);
    if (parent()) {
      b.x -= x();
      b.y -= y();
    }
    over = b.contains(p.x, p.y);
  } else {
    return;
  }
  // With both roll types registered, OnTouch comes here twice per touch event. The first call
  // stores and reports the change, and the second finds equal states and returns.
  if (over == iRollOver) return;
  iRollOver = over;
  SEvent roll(over ? SEventName::ROLL_OVER : SEventName::ROLL_OUT, over);
  roll.target = this;
  Call(roll.type, roll);
}

// Brings the point into local units by undoing the offset, rotation and scale in that order, then
// compares it with the local bounds. Without rotation and at scale 2, a point 30 pixels right of
// the object's origin is tested at 15.
bool SSpriteBase::hitTestPoint(double px, double py, bool) {
  px += SApplication::X * SApplication::SCALE;
  py += SApplication::Y * SApplication::SCALE;
  sHelperPoint = localToGlobal({0, 0});
  double dx = px - sHelperPoint.x, dy = py - sHelperPoint.y;
  double r = rotation();
  double c = std::cos(r), s = std::sin(r);
  double u = dx * c + dy * s, v = -dx * s + dy * c;
  sHelperRect = getBounds(this);
  double sx = scaleX(), sy = scaleY();
  // A zero scale has no inverse, and nothing is visible to hit.
  if (sx == 0 || sy == 0) return false;
  return sHelperRect.contains(u / sx, v / sy);
}

// An empty value removes the clip. Otherwise design units become pixels, so at SCALE 2 an x of 10
// clips at 20.
void SSpriteBase::_scrollRect(SRect r) {
  iScrollRect = r;
  if (!r) {
    clipRect(std::nullopt);
    return;
  }
  double s = SApplication::SCALE;
  clipRect(platform::Rect{r->x * s, r->y * s, r->width * s, r->height * s});
}

void SSpriteBase::Free() {
  isFree = true;
  if (!isDispose) dispose();
}

// Each of the two flags is set before the other method is called, which ends the mutual recursion.
// Calling dispose directly therefore still runs an overridden Free.
void SSpriteBase::dispose() {
  if (!isDispose) {
    isDispose = true;
    auto listeners = std::move(iListEvent);
    iListEvent.clear();
    for (auto& [type, entry] : listeners)
      if (entry.platformId) Container::removeEventListener(type, entry.platformId);
    iListMouseEvent.clear();
    iTouchHandler = 0;
    // Releases the subtree and drops every subscription, the touch handler's included.
    Container::dispose();
  }
  if (!isFree) Free();
}

}  // namespace SDK::CORE
