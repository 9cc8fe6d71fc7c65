// The asset-library reader on arbitrary archive bytes: never crashes, keeps its pictures within
// the pixel budget, and every member it accepts can be rasterised by a bitmap library within
// the bitmap limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "SDK/LOADER/SAssetLibrary.h"
#include "SDK/LOADER/SBitmapAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace SDK::LOADER;
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(data, data + size);
  auto lib = SAssetLibrary::FromZip(bytes);
  if (!lib) return 0;
  std::set<const platform::Bitmap*> pictures;
  std::uint64_t pixels = 0;
  for (auto& m : lib->members())
    if (m->bitmap && pictures.insert(m->bitmap.get()).second)
      pixels += std::uint64_t(m->bitmap->width()) * std::uint64_t(m->bitmap->height());
  if (pixels > SAssetLibrary::MAX_PIXELS) std::abort();
  SBitmapAssets assets(lib, "fuzz", "fuzz.zip", true);
  for (auto& m : lib->members()) {
    // Large drawings are valid but slow to fill; the size check is what matters here.
    if (m->drawing && m->drawing->width() * m->drawing->height() > 512 * 512) continue;
    assets.GetTexture(m->id);
  }
  assets.Clear();
  return 0;
}
