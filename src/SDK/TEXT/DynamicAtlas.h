#pragma once
// Turns a typeface into a bitmap font at run time: every character drawn with its filters
// into one glyph sheet, and a font description in the BMFont XML vocabulary. Also builds a
// texture atlas from the children of a classic container.
#include <string>
#include <vector>

#include "SDK/TEXT/BitmapFilters.h"
#include "SDK/TEXT/DynamicInfo.h"
#include "SDK/TEXT/TextureItem.h"
#include "platform/Object.h"
#include "platform/classic/Node.h"
#include "platform/classic/TextField.h"
#include "platform/gpu/TextureAtlas.h"
#include "platform/text/GlyphFace.h"

namespace SDK::TEXT {

// A glyph sheet measured and laid out, its pixels not drawn yet: it draws into any bitmap at
// any place, so that a sheet bound for an atlas page is drawn there and nowhere else.
class GlyphSheet {
 public:
  // One glyph (white coverage) in its cell; the ink's top-left lies at `inkX`, `inkY` in the cell.
  struct Glyph {
    platform::text::GlyphImage image;
    int inkX = 0, inkY = 0;
    int x = 0, y = 0, width = 0, height = 0;  // the cell on the sheet
  };
  GlyphSheet(std::vector<Glyph> glyphs, FilterList filters, int width, int height)
      : iGlyphs(std::move(glyphs)), iFilters(std::move(filters)), iWidth(width), iHeight(height) {}
  int width() const { return iWidth; }
  int height() const { return iHeight; }
  // Draws every glyph and its filters with the sheet's top-left at (x, y) of `target`, whose
  // pixels there must be transparent; nothing outside the glyphs' cells is touched.
  void drawInto(platform::Bitmap& target, int x, int y) const;

 private:
  std::vector<Glyph> iGlyphs;
  FilterList iFilters;
  int iWidth, iHeight;
};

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
  // The characters are the field's text; family, size, boldness and italics come from its
  // format, and its own filters come before `filters`. The field is left as it was.
  static DynamicInfo bitmapFontFromTextField(const platform::classic::TextField* tf, double charMarginX = 0,
                                             const std::string& fontCustomID = "", double xoffset = 0,
                                             double yoffset = 0, bool aNeedRegisterFont = true, double lineHeight = 0,
                                             const FilterList* filters = nullptr);
  // As the two above with nothing registered, the sheet laid out but not drawn (in `sheet`,
  // bitmapData empty): for sheets that go onto atlas pages.
  static DynamicInfo glyphSheetFromString(const std::string& chars, const std::string& fontFamily, int fontSize,
                                          bool bold, bool italic, double charMarginX, const std::string& fontCustomID,
                                          double xoffset, double yoffset, double lineHeight,
                                          const FilterList* filters);
  static DynamicInfo glyphSheetFromTextField(const platform::classic::TextField* tf, double charMarginX,
                                             const std::string& fontCustomID, double xoffset, double yoffset,
                                             double lineHeight, const FilterList* filters);

  // An atlas of the children of `container`, one item per child or per frame of a clip with
  // several frames (a timeline clip), named after the child + "_" + the frame index in five digits.
  // `scaleFactor` scales each child and the blur and distance of its filters (the children
  // keep the change); `checkBounds` gives every item of a child the union of its frames' boxes
  // as its frame. Null when there is nothing to draw.
  // `description`, when given, receives the atlas description the atlas was made from.
  static platform::SRef<platform::gpu::TextureAtlas> fromClipContainer(platform::classic::Container& container,
                                                                       double scaleFactor = 1, double margin = 0,
                                                                       bool preserveColor = true,
                                                                       bool checkBounds = false,
                                                                       platform::XmlDoc* description = nullptr);
  // The same for classes of classic objects made from their descriptors, each named after its
  // qualified class name.
  static platform::SRef<platform::gpu::TextureAtlas> fromClassVector(
      const std::vector<const platform::ClassInfo*>& assets, double scaleFactor = 1, double margin = 0,
      bool preserveColor = true, bool checkBounds = false);
  // The textures of the atlas whose names begin with the qualified name of the class.
  static std::vector<platform::SRef<platform::gpu::Texture>> getTexturesByClass(
      const platform::gpu::TextureAtlas& textureAtlas, const platform::ClassInfo& assetClass);

  // The box a clip is drawn in: its bounds in its parent's space (whole pixels outwards) with
  // `margin` on every side, grown by the reach of its filters.
  static platform::Rect getRealBounds(platform::classic::Node& clip, double margin = 0);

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

}  // namespace SDK::TEXT
