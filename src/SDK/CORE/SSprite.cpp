#include "SDK/CORE/SSprite.h"

#include <cmath>

#include "SDK/CORE/SApplication.h"
#include "platform/gpu/Stage.h"

namespace SDK::CORE {

bool SSprite::ROUND_POS = false;
bool SSprite::DEBUG_WARNING_POS = false;

namespace {
constexpr double DEG = 0.017453292519943295;
}

double DisplayPos(double designUnits, bool round, double offsetPixels) {
  double v = designUnits * SApplication::SCALE - offsetPixels;
  return round ? std::trunc(v) : v;
}

double GlobalXOf(const IDisplay& o) {
  SSprite* p = o._parent();
  return p ? p->_globalX() + o._x() : o._x();
}
double GlobalYOf(const IDisplay& o) {
  SSprite* p = o._parent();
  return p ? p->_globalY() + o._y() : o._y();
}
double GlobalRealXOf(const IDisplay& o) {
  SSprite* p = o._parent();
  return p ? p->_globalRealX() + o.x() : o.x();
}
double GlobalRealYOf(const IDisplay& o) {
  SSprite* p = o._parent();
  return p ? p->_globalRealY() + o.y() : o.y();
}

bool GlobalVisibleOf(const platform::gpu::DisplayObject& o, const WatchState& w) {
  if (!o.stage()) return false;
  if (w.iCacheStage && !w.isWatchStage) return false;
  const platform::gpu::DisplayObject* p = o.parent();
  if (!p) return false;
  if (!o.visible() || !p->visible()) return false;
  for (; p; p = p->parent()) {
    if (dynamic_cast<const platform::gpu::Stage*>(p)) return true;
    if (!p->visible()) return false;
    if (!p->parent()) return false;
  }
  return false;
}

SSprite::SSprite() : iIsRoundPos(ROUND_POS) {}

void SSprite::_x(double v) {
  iX = v;
  Container::x(DisplayPos(v, iIsRoundPos));
  iWatch.NotifyX();
}

void SSprite::_y(double v) {
  iY = v;
  Container::y(DisplayPos(v, iIsRoundPos));
  iWatch.NotifyY();
}

void SSprite::_scale(double v) {
  iScale = v;
  scaleX(v);
  scaleY(v);
}

double SSprite::_width() const { return Container::width() / SApplication::SCALE; }
void SSprite::_width(double v) { Container::width(v * SApplication::SCALE); }
double SSprite::_height() const { return Container::height() / SApplication::SCALE; }
void SSprite::_height(double v) { Container::height(v * SApplication::SCALE); }

double SSprite::_rotation() const { return rotation() / DEG; }
void SSprite::_rotation(double v) { rotation(v * DEG); }

void SSprite::visible(bool v) {
  Container::visible(v);
  iWatch.NotifyVisible();
}

double SSprite::_globalX() const { return GlobalXOf(*this); }
void SSprite::_globalX(double v) { _x(_x() + (v - _globalX())); }
double SSprite::_globalY() const { return GlobalYOf(*this); }
void SSprite::_globalY(double v) { _y(_y() + (v - _globalY())); }
double SSprite::_globalRealX() const { return GlobalRealXOf(*this); }
void SSprite::_globalRealX(double v) { Container::x(Container::x() + (v - _globalRealX())); }
double SSprite::_globalRealY() const { return GlobalRealYOf(*this); }
void SSprite::_globalRealY(double v) { Container::y(Container::y() + (v - _globalRealY())); }

SSprite* SSprite::_parent() const { return dynamic_cast<SSprite*>(parent()); }
bool SSprite::_globalVisible() const { return GlobalVisibleOf(*this, iWatch); }

void SSprite::AddDispose(const std::shared_ptr<IDispose>& item) {
  if (!item) return;
  if (!iListDispose) iListDispose = std::make_unique<std::vector<std::shared_ptr<IDispose>>>();
  iListDispose->push_back(item);
}

void SSprite::RemoveFromDispose(const IDispose* item) {
  if (!iListDispose) return;
  std::erase_if(*iListDispose, [item](const auto& p) { return p.get() == item; });
}

void SSprite::toRoundPos() {
  Container::x(std::trunc(Container::x()));
  Container::y(std::trunc(Container::y()));
}

void SSprite::isRoundPos(bool v) {
  if (v == iIsRoundPos) return;
  iIsRoundPos = v;
  _x(_x());
  _y(_y());
}

void SSprite::WatchChangePos(const platform::SValue& id, WatchCallback onX, WatchCallback onY) {
  iWatch.WatchChangePos(*this, _parent(), id, std::move(onX), std::move(onY));
}

void SSprite::WatchVisible(const platform::SValue& id, WatchCallback onVisible, bool watchStage) {
  iWatch.WatchVisible(*this, _parent(), id, std::move(onVisible), watchStage, stage() != nullptr,
                      [this](bool on) { SubscribeStage(on); });
}

void SSprite::SubscribeStage(bool on) {
  if (on) {
    // One listener per type: a second subscription is ignored.
    addEventListener(SEventName::ADDED_TO_STAGE, platform::WeakCallback(this, [](SSprite* s, platform::Event&) {
                       s->iWatch.OnStage(true);
                     }));
    addEventListener(SEventName::REMOVED_FROM_STAGE, platform::WeakCallback(this, [](SSprite* s, platform::Event&) {
                       s->iWatch.OnStage(false);
                     }));
  } else {
    removeEventListener(SEventName::ADDED_TO_STAGE);
    removeEventListener(SEventName::REMOVED_FROM_STAGE);
  }
}

void SSprite::Free() {
  isRunDispose = true;
  SSpriteBase::Free();
}

void SSprite::dispose() {
  if (isDispose) return;
  isRunDispose = true;
  if (iWatch.iCacheStage) SubscribeStage(false);
  if (iListDispose) {
    auto list = std::move(iListDispose);
    for (auto& item : *list)
      if (item && !item->_isRunDispose()) item->Free();
  }
  iUserData = {};
  iWatch.Clear();
  SSpriteBase::dispose();
}

}  // namespace SDK::CORE
