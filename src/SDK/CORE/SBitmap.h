#pragma once
#include <map>
#include <string>

#include "SDK/CORE/IDisplay.h"
#include "SDK/CORE/SBitmapBase.h"
#include "SDK/CORE/SWatchers.h"

namespace SDK::CORE {

// A picture in design units. It undoes the texture density cap and the transparent border
// of its texture, so that _x and _y name the picture's own corner.
class SBitmap : public SBitmapBase, public IDisplay, public IDispose {
  S_CLASS(SBitmap, SBitmapBase, "SDK.CORE")

  static double MAX_SCALE_BITMAPDATA;
  static bool ROUND_POS;
  static bool DEBUG_WARNING_POS;
  static std::map<std::string, double> sRulesScale;
  static void AddScaleRules(const std::string& id, double scale) { sRulesScale[id] = scale; }

  SBitmap(std::shared_ptr<STexture> texture, std::string id, const std::string& pixelSnapping = "auto",
          bool smoothing = false);

  double _x() const override { return iX; }
  void _x(double v) override;
  double _y() const override { return iY; }
  void _y(double v) override;
  double _scale() const override { return iScale; }
  void _scale(double v) override;
  double _width() const override;
  void _width(double v) override;
  double _height() const override;
  void _height(double v) override;
  double _mouseX() const override { return SBitmapBase::_mouseX(); }
  double _mouseY() const override { return SBitmapBase::_mouseY(); }
  double _alpha() const override { return alpha(); }
  void _alpha(double v) override { alpha(v); }
  double _rotation() const override;
  void _rotation(double v) override;
  bool visible() const override { return Image::visible(); }
  void visible(bool v) override;
  SRect _scrollRect() const override { return SBitmapBase::_scrollRect(); }
  void _scrollRect(SRect r) override;
  double _globalX() const override;
  void _globalX(double v) override;
  double _globalY() const override;
  void _globalY(double v) override;
  double _globalRealX() const override;
  void _globalRealX(double v) override;
  double _globalRealY() const override;
  void _globalRealY(double v) override;
  double x() const override { return Image::x(); }
  void x(double v) override { Image::x(v); }
  double y() const override { return Image::y(); }
  void y(double v) override { Image::y(v); }
  SSprite* _parent() const override;
  bool _globalVisible() const override;

  virtual platform::SRef<SBitmap> Clone(bool full = false);
  void _mouseEnabled(bool v) { touchable(v); }
  const std::shared_ptr<STexture>& _texture() const { return iTexture; }
  void _texture(std::shared_ptr<STexture> t);
  const std::string& _id() const { return iID; }

  const platform::SValue& _userData() const { return iUserData; }
  void _userData(platform::SValue v) { iUserData = std::move(v); }
  void toRoundPos();
  void isRoundPos(bool v);
  virtual void WatchChangePos(const platform::SValue& id, WatchCallback onX, WatchCallback onY = nullptr);
  virtual void WatchVisible(const platform::SValue& id, WatchCallback onVisible, bool watchStage = true);

  void Free() override;
  void dispose() override;
  bool _isRunDispose() const override { return isRunDispose; }

  double scaleBD() const { return iScaleBD; }

 protected:
  void Construct() override;
  void ResetOffset();
  void TurnOffset();

  double iX = 0, iY = 0, iScale = 1, iScaleBD = 1;
  std::string iID;
  double iPx = 0, iPy = 0, iDistP = 0, iUgolP = 0, iDx = 0, iDy = 0;
  bool isRunDispose = false;
  platform::SValue iUserData;
  WatchState iWatch;
  bool iIsRoundPos;

 private:
  void SubscribeStage(bool on);
  platform::ListenerId iStageAdded = 0, iStageRemoved = 0;
};

}  // namespace SDK::CORE
