#pragma once
// A container of the classic layer seen through the members the design-unit layer builds on
// (size, rotation, pointer offset, clip, release), so that classic drawables share that
// layer with the gpu ones.
#include <optional>

#include "SDK/CORE/IDisplay.h"
#include "platform/classic/Node.h"

namespace SDK::CORE {

class SClassicBase : public platform::classic::Container {
  S_CLASS(SClassicBase, platform::classic::Container, "SDK.CORE")
 public:
  // Size in pixels; a drawable with a size of its own overrides both.
  virtual double width() const { return 0; }
  virtual void width(double) {}
  virtual double height() const { return 0; }
  virtual void height(double) {}
  // Radians, applied by the drawable's own drawing.
  double rotation() const { return iRotation; }
  void rotation(double v) {
    iRotation = v;
    invalidate();
  }
  // The pointer relative to the node, in design units.
  double _mouseX() const;
  double _mouseY() const;
  // The clip in design units; the node clips to it in pixels.
  SRect _scrollRect() const { return iScrollRect; }
  void _scrollRect(SRect r);
  const std::optional<platform::Rect>& nativeScrollRect() const { return iNativeScroll; }

  virtual void Free() { dispose(); }
  virtual void dispose() { isDispose = true; }
  bool IsReleased() const override { return isDispose; }

 protected:
  // Rotation and clip around the children's drawing.
  void draw(cairo_t* cr) override;
  bool isDispose = false;

 private:
  double GlobalPx(bool horizontal) const;
  double iRotation = 0;
  SRect iScrollRect;
  std::optional<platform::Rect> iNativeScroll;
};

}  // namespace SDK::CORE
