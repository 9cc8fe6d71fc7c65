#include "SDK/CORE/SBitmap.h"

#include <cmath>

#include "SDK/CORE/SApplication.h"
#include "SDK/CORE/SSprite.h"

namespace SDK::CORE {

double SBitmap::MAX_SCALE_BITMAPDATA = 3.5;
bool SBitmap::ROUND_POS = false;
bool SBitmap::DEBUG_WARNING_POS = false;
std::map<std::string, double> SBitmap::sRulesScale;

namespace {
constexpr double DEG = 0.017453292519943295;
constexpr double PI = 3.14159265358979323846;
}  // namespace

SBitmap::SBitmap(std::shared_ptr<STexture> texture, std::string id, const std::string& pixelSnapping, bool smoothing)
    : SBitmapBase(std::move(texture), pixelSnapping, smoothing), iID(std::move(id)), iIsRoundPos(ROUND_POS) {
  iScaleBD = SApplication::SCALE > MAX_SCALE_BITMAPDATA ? SApplication::SCALE / MAX_SCALE_BITMAPDATA : 1;
  if (auto it = sRulesScale.find(iID); it != sRulesScale.end()) iScaleBD *= it->second;
  ResetOffset();
}

void SBitmap::Construct() {
  SBitmapBase::Construct();
  _scale(1);
}

void SBitmap::ResetOffset() {
  if (iTexture && iTexture->dp) {
    iPx = iTexture->dp->x;
    iPy = iTexture->dp->y;
  } else {
    iPx = iPy = 0;
  }
  iDx = iPx;
  iDy = iPy;
  iDistP = std::sqrt(iPx * iPx + iPy * iPy);
  iUgolP = PI - std::atan2(iPy, iPx);
}

void SBitmap::TurnOffset() {
  double a = iUgolP - rotation();
  iDx = -iDistP * std::cos(a);
  iDy = iDistP * std::sin(a);
}

void SBitmap::_x(double v) {
  iX = v;
  double px = v * SApplication::SCALE;
  if (iDx != 0) px -= iDx * scaleX();
  Image::x(iIsRoundPos ? std::trunc(px) : px);
  iWatch.NotifyX();
}

void SBitmap::_y(double v) {
  iY = v;
  double py = v * SApplication::SCALE;
  if (iDy != 0) py -= iDy * scaleY();
  Image::y(iIsRoundPos ? std::trunc(py) : py);
  iWatch.NotifyY();
}

void SBitmap::_scale(double v) {
  iScale = v;
  scaleX(v * iScaleBD);
  scaleY(v * iScaleBD);
  if (iDx != 0) _x(_x());
  if (iDy != 0) _y(_y());
}

double SBitmap::_width() const { return (Image::width() - 2 * iPx * scaleX()) / SApplication::SCALE; }
void SBitmap::_width(double v) { Image::width(v * SApplication::SCALE + 2 * iPx * scaleX()); }
double SBitmap::_height() const { return (Image::height() - 2 * iPy * scaleY()) / SApplication::SCALE; }
void SBitmap::_height(double v) { Image::height(v * SApplication::SCALE + 2 * iPy * scaleY()); }

double SBitmap::_rotation() const { return rotation() / DEG; }

void SBitmap::_rotation(double v) {
  rotation(v * DEG);
  if (iDistP != 0) {
    TurnOffset();
    _x(_x());
    _y(_y());
  }
}

void SBitmap::visible(bool v) {
  Image::visible(v);
  iWatch.NotifyVisible();
}

void SBitmap::_scrollRect(SRect r) {
  SBitmapBase::_scrollRect(r);
  if (!iTexture || !iTexture->dp) return;
  if (r) {
    iDx = iDy = iPx = iPy = iDistP = iUgolP = 0;
  } else {
    ResetOffset();
    _rotation(_rotation());
    _x(_x());
    _y(_y());
  }
}

double SBitmap::_globalX() const { return GlobalXOf(*this); }
void SBitmap::_globalX(double v) { _x(_x() + (v - _globalX())); }
double SBitmap::_globalY() const { return GlobalYOf(*this); }
void SBitmap::_globalY(double v) { _y(_y() + (v - _globalY())); }
double SBitmap::_globalRealX() const { return GlobalRealXOf(*this); }
void SBitmap::_globalRealX(double v) { Image::x(Image::x() + (v - _globalRealX())); }
double SBitmap::_globalRealY() const { return GlobalRealYOf(*this); }
void SBitmap::_globalRealY(double v) { Image::y(Image::y() + (v - _globalRealY())); }
SSprite* SBitmap::_parent() const { return dynamic_cast<SSprite*>(parent()); }
bool SBitmap::_globalVisible() const { return GlobalVisibleOf(*this, iWatch); }

platform::SRef<SBitmap> SBitmap::Clone(bool full) {
  auto c = platform::Create<SBitmap>(iTexture, iID);
  if (full) {
    c->_x(_x());
    c->_y(_y());
    c->_scale(_scale());
  }
  return c;
}

void SBitmap::_texture(std::shared_ptr<STexture> t) {
  iTexture = std::move(t);
  texture(iTexture && iTexture->texture ? iTexture->texture : sEmptyTexture());
  _x(_x());
  _y(_y());
}

void SBitmap::toRoundPos() {
  Image::x(std::trunc(Image::x()));
  Image::y(std::trunc(Image::y()));
}

void SBitmap::isRoundPos(bool v) {
  if (v == iIsRoundPos) return;
  iIsRoundPos = v;
  _x(_x());
  _y(_y());
}

void SBitmap::WatchChangePos(const platform::SValue& id, WatchCallback onX, WatchCallback onY) {
  iWatch.WatchChangePos(*this, _parent(), id, std::move(onX), std::move(onY));
}

void SBitmap::WatchVisible(const platform::SValue& id, WatchCallback onVisible, bool watchStage) {
  iWatch.WatchVisible(*this, _parent(), id, std::move(onVisible), watchStage, stage() != nullptr,
                      [this](bool on) { SubscribeStage(on); });
}

void SBitmap::SubscribeStage(bool on) {
  // Images subscribe to the display list directly.
  if (on) {
    if (!iStageAdded)
      iStageAdded = Image::addEventListener(platform::gpu::ADDED_TO_STAGE, platform::WeakCallback(this, [](SBitmap* s, platform::Event&) {
                                              s->iWatch.OnStage(true);
                                            }));
    if (!iStageRemoved)
      iStageRemoved = Image::addEventListener(platform::gpu::REMOVED_FROM_STAGE, platform::WeakCallback(this, [](SBitmap* s, platform::Event&) {
                                                s->iWatch.OnStage(false);
                                              }));
  } else {
    if (iStageAdded) Image::removeEventListener(platform::gpu::ADDED_TO_STAGE, iStageAdded);
    if (iStageRemoved) Image::removeEventListener(platform::gpu::REMOVED_FROM_STAGE, iStageRemoved);
    iStageAdded = iStageRemoved = 0;
  }
}

void SBitmap::Free() {
  isRunDispose = true;
  SBitmapBase::Free();
}

void SBitmap::dispose() {
  if (isDispose) return;
  isRunDispose = true;
  if (iWatch.iCacheStage) SubscribeStage(false);
  iUserData = {};
  iWatch.Clear();
  iTexture.reset();
  SBitmapBase::dispose();
}

}  // namespace SDK::CORE
