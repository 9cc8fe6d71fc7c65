#pragma once
#include <cstdint>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"
#include "platform/classic/Node.h"

namespace SDK::DISPLAY {

// A classic object that knows its own bounds; others are measured by what they draw.
class IBounds {
 public:
  virtual ~IBounds() = default;
  virtual platform::Rect bounds() const = 0;
};

// Preparation of art for the display list. Every bitmap returned is new; inputs are unchanged.
class SBitmapUtil {
 public:
  // Colour of `aSrc`, alpha from the red channel of `aMask` (inverted with `aInv`); where the
  // mask does not reach, the result is opaque.
  static platform::SRef<platform::Bitmap> applyMask(const platform::Bitmap& aSrc, const platform::Bitmap& aMask,
                                                    bool aInv = false);

  // Draws a classic object through its bounds, a border of `b` pixels and `aScale`.
  static platform::SRef<platform::Bitmap> SpriteToBitmapData(platform::classic::Node* img, int b = 0,
                                                             platform::Point* p = nullptr, bool transparent = true,
                                                             uint32_t fillColor = 0, double aScale = 1,
                                                             const platform::Point* distPoint = nullptr,
                                                             const platform::Rect* rectImage = nullptr);

  // A copy at `aScale`, its sides rounded up; `aRounded` stretches the picture to fill them.
  // A scale that leaves no pixel gives a 1 x 1 transparent bitmap; one beyond the bitmap
  // limit gives null.
  static platform::SRef<platform::Bitmap> ScaleBitmapData(const platform::Bitmap& src, double aScale,
                                                          bool aSmoothing = true, bool aRounded = false);

  // One opaque 1 x 1 square per pixel, in the pixel's colour.
  static platform::SRef<platform::classic::Node> BitmapToSprite(const platform::Bitmap& src);

  // Bounds of a classic object in its own coordinates (empty when it draws nothing).
  static platform::Rect BoundsOf(platform::classic::Node& img);
};

}  // namespace SDK::DISPLAY
