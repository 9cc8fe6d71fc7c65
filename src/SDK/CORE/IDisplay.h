#pragma once
#include <memory>
#include <string_view>

#include "platform/Geometry.h"

namespace SDK::CORE {

class SSprite;
using SRect = std::shared_ptr<platform::Rect>;

// Every visible object: position, size, scale, opacity, rotation, clip and global position
// in design units.
class IDisplay {
 public:
  virtual ~IDisplay() = default;

  virtual double _x() const = 0;
  virtual void _x(double v) = 0;
  virtual double _y() const = 0;
  virtual void _y(double v) = 0;
  virtual double _scale() const = 0;
  virtual void _scale(double v) = 0;
  virtual double _width() const = 0;
  virtual void _width(double v) = 0;
  virtual double _height() const = 0;
  virtual void _height(double v) = 0;
  virtual double _mouseX() const = 0;
  virtual double _mouseY() const = 0;
  virtual double _alpha() const = 0;
  virtual void _alpha(double v) = 0;
  virtual double _rotation() const = 0;
  virtual void _rotation(double v) = 0;
  virtual bool visible() const = 0;
  virtual void visible(bool v) = 0;
  virtual SRect _scrollRect() const = 0;
  virtual void _scrollRect(SRect r) = 0;
  virtual double _globalX() const = 0;
  virtual void _globalX(double v) = 0;
  virtual double _globalY() const = 0;
  virtual void _globalY(double v) = 0;
  virtual double _globalRealX() const = 0;
  virtual void _globalRealX(double v) = 0;
  virtual double _globalRealY() const = 0;
  virtual void _globalRealY(double v) = 0;
  virtual double x() const = 0;
  virtual void x(double v) = 0;
  virtual double y() const = 0;
  virtual void y(double v) = 0;
  virtual SSprite* _parent() const = 0;
  virtual bool _globalVisible() const = 0;

  // Accessor table by name ("_x", "_y", "_scale", "_alpha", "_rotation", "_width",
  // "_height"), so that overridden setters run. False for any other name.
  bool GetByName(std::string_view name, double& out) const;
  bool SetByName(std::string_view name, double value);
};

// Release contract: Free and dispose each run the whole release once.
class IDispose {
 public:
  virtual ~IDispose() = default;
  virtual void Free() = 0;
  virtual void dispose() = 0;
  virtual bool _isRunDispose() const = 0;
};

// An object stepped by the frame loop.
class IAnimate {
 public:
  virtual ~IAnimate() = default;
  virtual void OnEnterFrame() = 0;
};

}  // namespace SDK::CORE
