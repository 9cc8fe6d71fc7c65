#pragma once
// A bitmap font of the GPU display list: glyph regions of one texture, read from a font
// description in the BMFont XML vocabulary, and the registry of fonts by name that text
// fields draw with.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include <pugixml.hpp>

#include "platform/gpu/Texture.h"

namespace platform::gpu {

struct BitmapChar {
  uint32_t id = 0;
  SRef<Texture> texture;  // null for a glyph without pixels
  double xOffset = 0, yOffset = 0, xAdvance = 0;
  double width = 0, height = 0;
};

class BitmapFont {
 public:
  // Null when the texture is missing or the description has no usable char. Regions outside
  // the texture are left out.
  static SRef<BitmapFont> Make(const SRef<Texture>& texture, const pugi::xml_document& description);

  const std::string& name() const { return iName; }
  double size() const { return iSize; }
  double lineHeight() const { return iLineHeight; }
  const SRef<Texture>& texture() const { return iTexture; }
  // The first char of that id in the description, or null.
  const BitmapChar* getChar(uint32_t id) const;

  // Fonts by name, as text fields look them up.
  static void Register(const std::string& name, const SRef<BitmapFont>& font);
  static SRef<BitmapFont> Find(const std::string& name);
  // Supplies a font for names no registered font carries, at the pixel size asked for.
  using Fallback = std::function<SRef<BitmapFont>(const std::string& name, int pixelSize, bool bold)>;
  static void SetFallback(Fallback fallback);
  // The registered font of that name, else the fallback's, else null.
  static SRef<BitmapFont> Resolve(const std::string& name, int pixelSize, bool bold);
  static void ResetForTests();

 private:
  std::string iName;
  double iSize = 0, iLineHeight = 0;
  SRef<Texture> iTexture;
  std::unordered_map<uint32_t, BitmapChar> iChars;
};

}  // namespace platform::gpu
