// The atlas description reader on arbitrary documents: never crashes, and every region it
// keeps lies inside the page with whole, positive sides.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/gpu/TextureAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the page size, the rest is the description.
  int pageW = 1 + data[0] * 8, pageH = 1 + data[1] * 8;
  platform::XmlDoc doc = platform::ParseXml(std::string(reinterpret_cast<const char*>(data + 2), size - 2));
  if (!doc) return 0;
  std::vector<std::string> errors;
  auto regions = platform::gpu::ReadAtlasRegions(doc->document_element(), pageW, pageH, &errors);
  auto inside = [&](const platform::Rect& b) {
    bool whole = b.x == std::floor(b.x) && b.y == std::floor(b.y) && b.width == std::floor(b.width) &&
                 b.height == std::floor(b.height);
    return whole && b.x >= 0 && b.y >= 0 && b.width > 0 && b.height > 0 && b.right() <= pageW && b.bottom() <= pageH;
  };
  for (const auto& r : regions) {
    if (!inside(r.rect)) std::abort();
    platform::gpu::AtlasRegion found;
    if (platform::gpu::FindAtlasRegion(doc->document_element(), r.name, pageW, pageH, found) && !inside(found.rect))
      std::abort();
  }
  return 0;
}
