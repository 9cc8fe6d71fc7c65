#pragma once
// Turns a typeface into a bitmap font at run time: every character drawn with its filters
// into one glyph sheet, and a font description in the BMFont XML vocabulary.
#include <string>
#include <vector>

#include "textureAtlas/BitmapFilters.h"
#include "textureAtlas/DynamicInfo.h"
#include "textureAtlas/TextureItem.h"

namespace textureAtlas {

class DynamicAtlas {
 public:
  static constexpr int DEFAULT_CANVAS_WIDTH = 640;

  // The usual atlas page side; sheets that do not fit it get a larger page.
  static constexpr int BASE_PAGE_SIDE = 2048;
  // Largest side of an atlas page: the renderer's largest texture as the running platform
  // reports it, within the bitmap limit; BASE_PAGE_SIDE when no platform or renderer says.
  static int maxPageSide();

  static DynamicInfo bitmapFontFromString(const std::string& chars, const std::string& fontFamily, int fontSize = 12,
                                          bool bold = false, bool italic = false, double charMarginX = 0,
                                          const std::string& fontCustomID = "", double xoffset = 0,
                                          double yoffset = 0, bool aNeedRegisterFont = true, double lineHeight = 0,
                                          const FilterList* filters = nullptr);

  // Places items in rows of `rowWidth`, 1 pixel apart; returns the extent (right, bottom).
  static std::pair<int, int> layoutChildren(std::vector<TextureItem>& items, int rowWidth = DEFAULT_CANVAS_WIDTH);
  // The row width that makes the items fit a page: 640 while that fits the usual page, else
  // as wide as the smallest page (2048, 4096, ... up to maxPageSide()) that holds them, less
  // its border. 0 when none does.
  static int fittingRowWidth(std::vector<TextureItem>& items);

  static std::string appendIntToString(int num, int numOfPlaces);
  static bool isEmbedded(const std::string& fontFamily);

  // Code units of a UTF-8 text, in order.
  static std::vector<uint32_t> CodeUnits(const std::string& utf8);
};

}  // namespace textureAtlas
