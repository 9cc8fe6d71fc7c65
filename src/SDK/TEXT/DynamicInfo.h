#pragma once
// The result of one generation: the glyph sheet, its font description and the face name.
#include <memory>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Xml.h"

namespace SDK::TEXT {

class GlyphSheet;

struct DynamicInfo {
  DynamicInfo() = default;
  DynamicInfo(platform::SRef<platform::Bitmap> aBitmapData, platform::XmlDoc aXML, std::string aFontName)
      : bitmapData(std::move(aBitmapData)), xml(std::move(aXML)), font(std::move(aFontName)) {}
  platform::SRef<platform::Bitmap> bitmapData;
  platform::XmlDoc xml;
  std::string font;
  // A generated sheet not drawn yet (bitmapData then stays empty): the union draws it
  // straight into its atlas page.
  std::shared_ptr<const GlyphSheet> sheet;
};

}  // namespace SDK::TEXT
