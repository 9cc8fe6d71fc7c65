/*
 * Declares a picture that feeds its texture's border and density factor into the hooks of
 * SDesignUnits, which does the actual positioning and sizing. The static settings are read while a
 * picture is being constructed, so they must be set before the pictures they are meant to affect.
 */
#pragma once
#include <map>
#include <string>

#include "SDK/CORE/SBitmapBase.h"
#include "SDK/CORE/SDesignUnits.h"

namespace SDK::CORE {

// A picture in design units. It undoes the texture density cap and the transparent border
// of its texture, so that _x and _y name the picture's own corner.
class SBitmap : public SDesignUnits<SBitmapBase> {
  S_CLASS(SBitmap, SBitmapBase, "SDK.CORE")

  static double MAX_SCALE_BITMAPDATA;
  static bool ROUND_POS;
  static bool DEBUG_WARNING_POS;
  // Extra factors by picture id. Adding an id again replaces its factor, and pictures that already
  // exist keep the one they were built with.
  static std::map<std::string, double> sRulesScale;
  static void AddScaleRules(const std::string& id, double scale) { sRulesScale[id] = scale; }

  SBitmap(std::shared_ptr<STexture> texture, std::string id, const std::string& pixelSnapping = "auto",
          bool smoothing = false);

  void _scrollRect(SRect r) override;
  SRect _scrollRect() const override { return SBitmapBase::_scrollRect(); }

  virtual platform::SRef<SBitmap> Clone(bool full = false);
  void _mouseEnabled(bool v) { touchable(v); }
  const std::shared_ptr<STexture>& _texture() const { return iTexture; }
  void _texture(std::shared_ptr<STexture> t);
  const std::string& _id() const { return iID; }

  double scaleBD() const { return iScaleBD; }

 protected:
  void Construct() override;
  void ResetOffset();
  void TurnOffset();

  // Positions use the offset turned with the picture, while the border hooks below return the
  // unturned values, since size is measured along the picture's own axes.
  double OffsetPxX() const override { return iDx; }
  double OffsetPxY() const override { return iDy; }
  double BorderPxX() const override { return iPx; }
  double BorderPxY() const override { return iPy; }
  // The display scale is _scale times this factor, so callers still see a _scale of 1 on a picture
  // whose texture density was reduced.
  double UnitScale() const override { return iScaleBD; }
  void OnRotated() override;
  void ReleaseOwned() override { iTexture.reset(); }

  double iScaleBD = 1;
  std::string iID;
  // iPx and iPy are the border in texture pixels, iDistP and iUgolP its polar form, and iDx and
  // iDy the same border at the current rotation.
  double iPx = 0, iPy = 0, iDistP = 0, iUgolP = 0, iDx = 0, iDy = 0;
};

}  // namespace SDK::CORE
