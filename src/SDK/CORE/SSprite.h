#pragma once
#include <memory>
#include <vector>

#include "SDK/CORE/IDisplay.h"
#include "SDK/CORE/SSpriteBase.h"
#include "SDK/CORE/SWatchers.h"

namespace SDK::CORE {

// The container in design units: base of layers, windows, controls and game objects.
class SSprite : public SSpriteBase, public IDisplay, public IDispose {
  S_CLASS(SSprite, SSpriteBase, "SDK.CORE")

  static bool ROUND_POS;
  static bool DEBUG_WARNING_POS;

  SSprite();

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
  double _mouseX() const override { return SSpriteBase::_mouseX(); }
  double _mouseY() const override { return SSpriteBase::_mouseY(); }
  double _alpha() const override { return alpha(); }
  void _alpha(double v) override { alpha(v); }
  double _rotation() const override;
  void _rotation(double v) override;
  bool visible() const override { return Container::visible(); }
  void visible(bool v) override;
  SRect _scrollRect() const override { return SSpriteBase::_scrollRect(); }
  void _scrollRect(SRect r) override { SSpriteBase::_scrollRect(std::move(r)); }
  double _globalX() const override;
  void _globalX(double v) override;
  double _globalY() const override;
  void _globalY(double v) override;
  double _globalRealX() const override;
  void _globalRealX(double v) override;
  double _globalRealY() const override;
  void _globalRealY(double v) override;
  double x() const override { return Container::x(); }
  void x(double v) override { Container::x(v); }
  double y() const override { return Container::y(); }
  void y(double v) override { Container::y(v); }
  SSprite* _parent() const override;
  bool _globalVisible() const override;

  virtual void _buttonMode(bool) {}

  void AddDispose(const std::shared_ptr<IDispose>& item);
  void RemoveFromDispose(const IDispose* item);

  const platform::SValue& _userData() const { return iUserData; }
  void _userData(platform::SValue v) { iUserData = std::move(v); }

  void toRoundPos();
  bool isRoundPos() const { return iIsRoundPos; }
  void isRoundPos(bool v);

  virtual void WatchChangePos(const platform::SValue& id, WatchCallback onX, WatchCallback onY = nullptr);
  virtual void WatchVisible(const platform::SValue& id, WatchCallback onVisible, bool watchStage = true);

  void Free() override;
  void dispose() override;
  bool _isRunDispose() const override { return isRunDispose; }

 protected:
  double iX = 0, iY = 0, iScale = 1;
  std::unique_ptr<std::vector<std::shared_ptr<IDispose>>> iListDispose;
  bool isRunDispose = false;
  platform::SValue iUserData;
  WatchState iWatch;
  bool iIsRoundPos;

 private:
  void SubscribeStage(bool on);
};

// Rules shared by containers and images.
double GlobalXOf(const IDisplay& o);
double GlobalYOf(const IDisplay& o);
double GlobalRealXOf(const IDisplay& o);
double GlobalRealYOf(const IDisplay& o);
bool GlobalVisibleOf(const platform::gpu::DisplayObject& o, const WatchState& w);
// Display x or y for a design coordinate, truncated toward zero when rounding is on.
double DisplayPos(double designUnits, bool round, double offsetPixels = 0);

}  // namespace SDK::CORE
