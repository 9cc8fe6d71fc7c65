#pragma once
// A texture atlas: a page texture and its description, one SubTexture element per region
// (name, x, y, width, height in whole pixels). Regions are checked against the page before
// anything is made from them.
#include <string>
#include <vector>

#include "platform/Xml.h"
#include "platform/gpu/Texture.h"

namespace platform::gpu {

struct AtlasRegion {
  std::string name;
  Rect rect;  // whole pixels, inside the page
};

// The regions of a description, in document order. A region whose numbers are missing,
// not whole and finite, or outside a page of `pageWidth` x `pageHeight` is left out and its
// problem added to `errors`.
std::vector<AtlasRegion> ReadAtlasRegions(const pugi::xml_node& root, int pageWidth, int pageHeight,
                                          std::vector<std::string>* errors = nullptr);
// The first region named `name`; false when there is none or it is malformed.
bool FindAtlasRegion(const pugi::xml_node& root, const std::string& name, int pageWidth, int pageHeight,
                     AtlasRegion& out, std::string* error = nullptr);

class TextureAtlas {
 public:
  // Null when the page or the description is missing or no region is usable.
  static SRef<TextureAtlas> Make(const SRef<Texture>& page, const XmlDoc& description,
                                 std::vector<std::string>* errors = nullptr);
  const std::vector<std::string>& names() const { return iNames; }
  SRef<Texture> getTexture(const std::string& name) const;
  const SRef<Texture>& page() const { return iPage; }

 private:
  SRef<Texture> iPage;
  std::vector<std::string> iNames;
  std::vector<SRef<Texture>> iTextures;
};

}  // namespace platform::gpu
