#pragma once
// The one owner of cairo handles and the one way to draw into a bitmap with cairo, for the
// classic layer, the display helpers and the atlas builder. Bitmaps and cairo's ARGB32 are
// both premultiplied 32-bit ARGB in native byte order, so cairo draws into a bitmap in place.
#include <cairo.h>

#include <memory>

#include "platform/Bitmap.h"

namespace platform::classic {

struct CairoDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoDeleter>;
using CairoPtr = std::unique_ptr<cairo_t, CairoDeleter>;

// A surface over a bitmap's pixels; the bitmap must outlive it.
inline CairoSurfacePtr SurfaceOver(Bitmap& b) {
  return CairoSurfacePtr(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(b.data()),
                                                             CAIRO_FORMAT_ARGB32, b.width(), b.height(),
                                                             b.width() * 4));
}
// A read-only source over a bitmap's pixels, to paint it somewhere else.
inline CairoSurfacePtr Source(const Bitmap& b) { return SurfaceOver(const_cast<Bitmap&>(b)); }

// A cairo context drawing straight into a bitmap; the bitmap counts as changed once the
// canvas goes.
struct CairoCanvas {
  explicit CairoCanvas(Bitmap& b) : bmp(b), surface(SurfaceOver(b)), context(cairo_create(surface.get())), cr(context.get()) {}
  ~CairoCanvas() {
    context.reset();
    cairo_surface_flush(surface.get());
    bmp.touch();
  }
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  Bitmap& bmp;
  CairoSurfacePtr surface;
  CairoPtr context;
  cairo_t* cr;
};

}  // namespace platform::classic
