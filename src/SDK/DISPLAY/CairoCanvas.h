#pragma once
// For the display helpers and the atlas builder: a cairo context drawing straight into a
// bitmap's pixels (both are premultiplied 32-bit ARGB in native byte order).
#include <cairo.h>

#include "platform/Bitmap.h"

namespace SDK::DISPLAY {

struct CairoCanvas {
  explicit CairoCanvas(platform::Bitmap& b)
      : bmp(b),
        surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(b.data()), CAIRO_FORMAT_ARGB32,
                                                    b.width(), b.height(), b.width() * 4)),
        cr(cairo_create(surface)) {}
  ~CairoCanvas() {
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    bmp.touch();
  }
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  // A read-only source over a bitmap's pixels; the caller destroys it.
  static cairo_surface_t* Source(const platform::Bitmap& b) {
    return cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(b.data())), CAIRO_FORMAT_ARGB32, b.width(), b.height(),
        b.width() * 4);
  }

  platform::Bitmap& bmp;
  cairo_surface_t* surface;
  cairo_t* cr;
};

}  // namespace SDK::DISPLAY
