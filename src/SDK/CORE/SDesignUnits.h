#pragma once
// The design-unit layer shared by every drawable of the framework: position, scale, size
// and rotation in design units over the display list's pixels, globals, pointer offset,
// watchers, pixel rounding, user data and the Free/dispose protocol. A drawable derives
// from SDesignUnits<its display-list base> and supplies its own offsets through the hooks.
#include <memory>
#include <utility>

#include "SDK/CORE/IDisplay.h"
#include "SDK/CORE/SWatchers.h"
#include "platform/Events.h"
#include "platform/classic/Node.h"
#include "platform/gpu/DisplayObject.h"

namespace SDK::CORE {

template <class Base>
class SDesignUnits : public Base, public IDisplay, public IDispose {
 public:
  template <class... Args>
  explicit SDesignUnits(bool roundPos, Args&&... args) : Base(std::forward<Args>(args)...), iIsRoundPos(roundPos) {}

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
  double _mouseX() const override { return Base::_mouseX(); }
  double _mouseY() const override { return Base::_mouseY(); }
  double _alpha() const override { return this->alpha(); }
  void _alpha(double v) override { this->alpha(v); }
  double _rotation() const override;
  void _rotation(double v) override;
  bool visible() const override { return Base::visible(); }
  // Runs the visibility watchers, also when called through the display-list type.
  void visible(bool v) override;
  SRect _scrollRect() const override { return Base::_scrollRect(); }
  void _scrollRect(SRect r) override { Base::_scrollRect(std::move(r)); }
  double _globalX() const override;
  void _globalX(double v) override;
  double _globalY() const override;
  void _globalY(double v) override;
  double _globalRealX() const override;
  void _globalRealX(double v) override;
  double _globalRealY() const override;
  void _globalRealY(double v) override;
  double x() const override { return Base::x(); }
  void x(double v) override { Base::x(v); }
  double y() const override { return Base::y(); }
  void y(double v) override { Base::y(v); }
  SSprite* _parent() const override;
  bool _globalVisible() const override;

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
  // Pixels of the drawable's own origin that the design position skips (before scaling).
  virtual double OffsetPxX() const { return 0; }
  virtual double OffsetPxY() const { return 0; }
  // Pixels of border on each side that the design size leaves out (before scaling).
  virtual double BorderPxX() const { return 0; }
  virtual double BorderPxY() const { return 0; }
  // Display scale per unit of _scale.
  virtual double UnitScale() const { return 1; }
  virtual void OnRotated() {}
  // What the drawable holds of its own, released before the watchers and the display list.
  virtual void ReleaseOwned() {}

  double iX = 0, iY = 0, iScale = 1;
  bool isRunDispose = false;
  platform::SValue iUserData;
  WatchState iWatch;
  bool iIsRoundPos;

 private:
  void SubscribeStage(bool on);
  platform::ListenerId iStageAdded = 0, iStageRemoved = 0;
};

// Rules shared by containers and images.
double GlobalXOf(const IDisplay& o);
double GlobalYOf(const IDisplay& o);
double GlobalRealXOf(const IDisplay& o);
double GlobalRealYOf(const IDisplay& o);
bool GlobalVisibleOf(const platform::gpu::DisplayObject& o, const WatchState& w);
bool GlobalVisibleOf(const platform::classic::Node& o, const WatchState& w);
// Display x or y for a design coordinate, truncated toward zero when rounding is on.
double DisplayPos(double designUnits, bool round, double offsetPixels = 0);
// The pointer's offset from the object's origin, in design units.
double PointerOffsetX(const platform::gpu::DisplayObject& o);
double PointerOffsetY(const platform::gpu::DisplayObject& o);

}  // namespace SDK::CORE
