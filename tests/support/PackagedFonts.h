#pragma once
// The generated fonts of the packaged resource descriptor (tests/fixtures/fonts), drawn and
// packed into the font registry at the current SCALE, as the asset set's load would.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "SDK/TEXT/SFontManager.h"
#include "platform/Xml.h"
#include "platform/classic/TextField.h"

namespace testing_support {

inline const std::string kPackagedFontChars =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$%^*()-_+=.,/:;?";

inline platform::XmlDoc PackagedFontItems() {
  const char* src = std::getenv("TOLVARAN_SOURCE_DIR");
  std::ifstream in(std::string(src ? src : ".") + "/tests/fixtures/fonts/packaged_fonts.xml");
  return platform::ParseXml(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// Draws every packaged font item; the items document must outlive the fonts' filter lists,
// so it is handed back.
inline platform::XmlDoc DrawPackagedFonts(const std::string& aChars = kPackagedFontChars) {
  auto items = PackagedFontItems();
  auto& fm = SDK::TEXT::SFontManager::instance();
  for (auto f : items->child("fonts").children("font"))
    fm.GenerateFontFromString(aChars, "InternationalPlayboy", f.attribute("size").as_int(), false, false,
                              f.attribute("charMarginX").as_double(), f.attribute("name").value(), 0, 0, 0, f);
  return items;
}

// Draws every packaged font item and packs them, as the asset set's load does.
inline platform::XmlDoc GeneratePackagedFonts(const std::string& aChars = kPackagedFontChars) {
  auto items = DrawPackagedFonts(aChars);
  SDK::TEXT::SFontManager::instance().UnionBitmapFonts();
  return items;
}

// A classic text field showing `text` in a typeface at a pixel size, as fonts are drawn from.
inline platform::SRef<platform::classic::TextField> ClassicField(const std::string& font, double size, bool bold,
                                                                 const std::string& text) {
  auto field = platform::Create<platform::classic::TextField>();
  platform::classic::TextFormat format;
  format.font = font;
  format.size = size;
  format.bold = bold;
  field->setTextFormat(format);
  field->text(text);
  return field;
}

}  // namespace testing_support
