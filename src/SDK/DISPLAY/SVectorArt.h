#pragma once
// Vector art (SVG) rasterised at any scale. Only the document's bytes are kept between
// drawings: a parsed document takes several times its size, and most art is drawn once per
// screen that loads it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"

namespace SDK::DISPLAY {

class SVectorArt {
 public:
  // Null, with a warning logged, when the document cannot be read; a document without a size
  // (no width, height or view box) is logged too and kept at 0 x 0.
  static std::shared_ptr<SVectorArt> FromData(const void* data, size_t size, const std::string& name = "svg");
  // The same, sharing bytes that are kept anyway (a library's member file).
  using Bytes = std::shared_ptr<const std::vector<uint8_t>>;
  static std::shared_ptr<SVectorArt> FromData(Bytes bytes, const std::string& name = "svg");
  static std::shared_ptr<SVectorArt> FromFile(const std::string& path);
  ~SVectorArt();

  // Size of the drawing at scale 1, in pixels.
  double width() const { return iWidth; }
  double height() const { return iHeight; }

  // The drawing at `scale` pixels per unit: ceil(width x scale) by ceil(height x scale),
  // at least 1 x 1, transparent around the art. Null when a side would exceed the bitmap
  // limit or the scale is not a positive finite number.
  platform::SRef<platform::Bitmap> Rasterize(double scale) const;
  // The drawing inside a transparent border of `border` units on every side:
  // trunc((width + 2 border) x scale) by trunc((height + 2 border) x scale), or exactly
  // outW x outH when both are given. Null as for Rasterize.
  platform::SRef<platform::Bitmap> RasterizeFramed(double scale, double border, int outW = 0, int outH = 0) const;

  // One call for art that is drawn once.
  static platform::SRef<platform::Bitmap> Rasterize(const void* data, size_t size, double scale);

 private:
  struct Handle;
  SVectorArt(Bytes bytes, double w, double hgt, std::string name);
  platform::SRef<platform::Bitmap> Draw(double fw, double fh, double scale, double offset) const;
  Bytes iBytes;
  double iWidth, iHeight;
  std::string iName;
};

}  // namespace SDK::DISPLAY
