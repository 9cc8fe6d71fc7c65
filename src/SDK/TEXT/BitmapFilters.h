#pragma once
// Glow and drop shadow for glyph sheets. The blur is a separable box blur on prefix sums, so
// its cost does not depend on the radius; fractional sizes weigh the two edge samples.
#include <vector>

#include "platform/Bitmap.h"
#include "platform/classic/Filters.h"
#include "platform/Geometry.h"

namespace SDK::TEXT {

using platform::classic::BitmapFilter;
using platform::classic::DropShadowFilter;
using platform::classic::FilterList;
using platform::classic::GlowFilter;

// How far a blur of this size and quality reaches beyond the shape, in whole pixels.
int BlurReach(double blur, int quality);
// The area the filter draws into when applied to content covering `r`.
platform::Rect FilterArea(const BitmapFilter& f, const platform::Rect& r);
// The union of `r` and the areas of the filters applied in turn, each measured where the
// area of the filter before it lies.
platform::Rect FilteredBounds(const FilterList& filters, const platform::Rect& r);

// Blurs one 8-bit-in-float plane in place: `quality` box passes of width blurX, then blurY.
void BoxBlur(std::vector<float>& plane, int width, int height, double blurX, double blurY, int quality);

// Applies the filter to `bmp` (premultiplied), whose content lies within `content` with room
// for the filter's reach; nothing outside `area` (default: the whole bitmap) is touched.
// Returns the bounds of the content afterwards.
platform::Rect ApplyFilter(const BitmapFilter& f, platform::Bitmap& bmp, const platform::Rect& content,
                           const platform::Rect* area = nullptr);

}  // namespace SDK::TEXT
