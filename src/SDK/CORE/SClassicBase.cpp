/*
 * Gives classic containers a pointer position in design units and a rotated, clipped drawing of
 * their children. The clip is kept twice: as given, for callers, and in pixels, for draw.
 */
#include "SDK/CORE/SClassicBase.h"

#include <cairo.h>

#include "SDK/CORE/SApplication.h"
#include "platform/Platform.h"

namespace SDK::CORE {

double SClassicBase::GlobalPx(bool horizontal) const {
  double v = 0;
  // Adds the node's own position to those of all its ancestors; their rotation and clip shift are
  // not counted. At a SCALE of 2, a pointer at 300 over a node at 40 in a parent at 60 gives (300
  // - 100) / 2 = 100.
  for (const Node* n = this; n; n = n->parent()) v += horizontal ? n->x() : n->y();
  return v;
}

double SClassicBase::_mouseX() const { return (platform::Platform::Pointer().x - GlobalPx(true)) / SApplication::SCALE; }
double SClassicBase::_mouseY() const { return (platform::Platform::Pointer().y - GlobalPx(false)) / SApplication::SCALE; }

void SClassicBase::_scrollRect(SRect r) {
  iScrollRect = r;
  if (r) {
    const double s = SApplication::SCALE;
    iNativeScroll = platform::Rect{r->x * s, r->y * s, r->width * s, r->height * s};
  } else {
    iNativeScroll.reset();
  }
  invalidate();
}

void SClassicBase::draw(cairo_t* cr) {
  // Save and restore keep the rotation and clip from reaching whatever is drawn next.
  cairo_save(cr);
  if (iRotation != 0) cairo_rotate(cr, iRotation);
  if (iNativeScroll) {
    // The shift brings the clip's corner to the node's origin: content at x = 20 under a clip that
    // starts at 20 is drawn at 0. It follows the rotation, so the clip turns with the node.
    cairo_translate(cr, -iNativeScroll->x, -iNativeScroll->y);
    cairo_rectangle(cr, iNativeScroll->x, iNativeScroll->y, iNativeScroll->width, iNativeScroll->height);
    cairo_clip(cr);
  }
  Container::draw(cr);
  cairo_restore(cr);
}

}  // namespace SDK::CORE
