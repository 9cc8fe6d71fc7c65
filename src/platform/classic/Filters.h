#pragma once
// Glow and drop shadow that a classic object carries. They are applied where the object is
// drawn into a bitmap (glyph sheets, clip atlases); the on-screen layer draws no filters.
#include <cstdint>
#include <variant>
#include <vector>

namespace platform::classic {

struct GlowFilter {
  uint32_t color = 0xFF0000;
  double alpha = 1, blurX = 6, blurY = 6, strength = 2;
  int quality = 1;
  bool inner = false, knockout = false;
};

struct DropShadowFilter {
  double distance = 4, angle = 45;
  uint32_t color = 0x000000;
  double alpha = 1, blurX = 4, blurY = 4, strength = 1;
  int quality = 1;
  bool inner = false, knockout = false, hideObject = false;
};

using BitmapFilter = std::variant<GlowFilter, DropShadowFilter>;
using FilterList = std::vector<BitmapFilter>;

}  // namespace platform::classic
