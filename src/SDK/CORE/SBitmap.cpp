/*
 * Places a picture by its visible corner although its texture may carry a border and be stored at
 * a reduced density. The constructor works out the density factor and the border offset, and
 * Construct then applies the factor to the display scale. Rotation, clipping and unclipping change
 * the offset, which the design-unit layer reads through the hooks whenever a position is set.
 */
#include "SDK/CORE/SBitmap.h"

#include <cmath>

#include "SDK/CORE/SApplication.h"

namespace SDK::CORE {

double SBitmap::MAX_SCALE_BITMAPDATA = 3.5;
bool SBitmap::ROUND_POS = false;
bool SBitmap::DEBUG_WARNING_POS = false;
std::map<std::string, double> SBitmap::sRulesScale;

namespace {
constexpr double PI = 3.14159265358979323846;
}  // namespace

SBitmap::SBitmap(std::shared_ptr<STexture> texture, std::string id, const std::string& pixelSnapping, bool smoothing)
    : SDesignUnits(ROUND_POS, std::move(texture), pixelSnapping, smoothing), iID(std::move(id)) {
  // With the cap at 3.5, a SCALE of 7 gives a factor of 2, while a SCALE of 2 stays at 1. A rule
  // for the id then multiplies this factor.
  iScaleBD = SApplication::SCALE > MAX_SCALE_BITMAPDATA ? SApplication::SCALE / MAX_SCALE_BITMAPDATA : 1;
  if (auto it = sRulesScale.find(iID); it != sRulesScale.end()) iScaleBD *= it->second;
  ResetOffset();
}

void SBitmap::Construct() {
  SDesignUnits::Construct();
  // The design scale is already 1; setting it again is what writes iScaleBD into the display
  // scale.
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

// Turns the border vector by the current rotation, always from the stored polar form, so errors do
// not add up. A border of (3, 4) has length 5 and at a quarter turn gives iDx = -4 and iDy = 3.
void SBitmap::TurnOffset() {
  double a = iUgolP - rotation();
  iDx = -iDistP * std::cos(a);
  iDy = iDistP * std::sin(a);
}

void SBitmap::OnRotated() {
  if (iDistP == 0) return;
  TurnOffset();
  // Setting a position to itself recomputes the display position with the turned offset.
  _x(_x());
  _y(_y());
}

void SBitmap::_scrollRect(SRect r) {
  SBitmapBase::_scrollRect(r);
  if (!iTexture || !iTexture->dp) return;
  if (r) {
    // The clipped region already starts past the border, so no offset remains. The zero iDistP
    // also makes OnRotated return early while the clip is set.
    iDx = iDy = iPx = iPy = iDistP = iUgolP = 0;
  } else {
    ResetOffset();
    // ResetOffset gives the offset for an unrotated picture, so the rotation is set again to turn
    // it.
    _rotation(_rotation());
    _x(_x());
    _y(_y());
  }
}

platform::SRef<SBitmap> SBitmap::Clone(bool full) {
  // The clone shares the texture and works out its own density factor from the id. A full clone
  // takes position and scale, but not rotation or clip.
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

}  // namespace SDK::CORE
