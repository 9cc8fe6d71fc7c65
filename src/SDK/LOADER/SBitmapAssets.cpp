/*
 * Turns bitmaps into textures, files them as entries under an id, hands them out again and
 * disposes of them. Lookups that find no ready entry build one from raw library data or from
 * entries whose ids share a prefix, and file it for the next request.
 * SResource::IS_NEED_CREATE_TEXTURE decides at creation whether a texture gets a GPU part and
 * whether its entry is temporary. Since several entries can hold the same texture, both release
 * passes go through Release, which checks for other holders.
 */
#include "SDK/LOADER/SBitmapAssets.h"

#include <algorithm>

#include "SDK/CORE/SBitmapBase.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/DISPLAY/SBitmapUtil.h"
#include "SDK/LOADER/SResource.h"

namespace SDK::LOADER {

using SDK::DEBUG::SLoger;

// The bitmap must not be null; both callers check first. If scaling yields nothing, the picture is
// used at its original size.
std::shared_ptr<SDK::CORE::STexture> SBitmapAssets::NewTexture(platform::SRef<platform::Bitmap> aPic, bool aDisableScale,
                                                               const std::string& aPath,
                                                               std::optional<platform::Point> dp) const {
  if (iScale != 1 && !aDisableScale) {
    if (auto scaled = SDK::DISPLAY::SBitmapUtil::ScaleBitmapData(*aPic, Density(), true)) aPic = scaled;
  }
  platform::SRef<platform::gpu::Texture> gpu;
  if (SResource::IS_NEED_CREATE_TEXTURE)
    gpu = SDK::CORE::STexture::GpuTexture(aPic);
  auto tex = std::make_shared<SDK::CORE::STexture>(gpu, aPic, aPath);
  tex->dp = dp;
  return tex;
}

std::shared_ptr<SDK::CORE::STexture> SBitmapAssets::MakeTexture(const std::string& aID,
                                                                const platform::SRef<platform::Bitmap>& aPic,
                                                                bool aNeedClear, bool aDisableScale,
                                                                const std::string& aPath,
                                                                std::optional<platform::Point> dp) {
  if (!aPic) {
    SLoger::ERROR("SBitmapAssets.MakeTexture -> id = " + aID + ", no picture");
    return nullptr;
  }
  auto tex = NewTexture(aPic, aDisableScale, aPath, dp);
  // The size is read from the texture, so the log shows it after any scaling.
  auto bd = tex->bitmapData();
  SLoger::LOG("SBitmapAssets.MakeTexture -> id = " + aID + ", size : " + std::to_string(bd->width()) + "x" +
              std::to_string(bd->height()));
  auto item = std::make_shared<SResItem>(aID, std::vector{tex}, aNeedClear);
  item->iTemporary = !SResource::IS_NEED_CREATE_TEXTURE;
  File(aID, item);
  return tex;
}

std::vector<std::shared_ptr<SDK::CORE::STexture>> SBitmapAssets::MakeTextures(
    const std::string& aID, const std::vector<platform::SRef<platform::Bitmap>>& aPics, bool aNeedClear,
    bool aDisableScale, const std::string& aPath, std::optional<platform::Point> dp) {
  std::vector<std::shared_ptr<SDK::CORE::STexture>> list;
  // Null pictures are left out and later ones move up: {a, null, c} gives two textures with c at
  // index 1. If none remain, an empty entry is still filed.
  for (auto& pic : aPics)
    if (pic) list.push_back(NewTexture(pic, aDisableScale, aPath, dp));
  std::string size = list.empty() ? "0x0"
                                  : std::to_string(list[0]->bitmapData()->width()) + "x" +
                                        std::to_string(list[0]->bitmapData()->height());
  SLoger::LOG("SBitmapAssets.MakeTextures -> id = " + aID + ", count = " + std::to_string(list.size()) +
              ", size : " + size);
  auto item = std::make_shared<SResItem>(aID, list, aNeedClear);
  item->iTemporary = !SResource::IS_NEED_CREATE_TEXTURE;
  File(aID, item);
  return list;
}

std::vector<std::shared_ptr<SDK::CORE::STexture>> SBitmapAssets::SaveTextures(
    const std::string& aID, std::vector<std::shared_ptr<SDK::CORE::STexture>> aTextures, bool aNeedClear) {
  std::string line = "  SBitmapAssets.SaveTextures -> " + aID + ", count = " + std::to_string(aTextures.size());
  if (!aTextures.empty() && aTextures[0]) line += ", path = " + aTextures[0]->iPath;
  SLoger::LOG(line);
  // Unlike the two Make methods, this doesn't set iTemporary from the texture switch. The list is
  // moved into the item, so the result has to be read from there.
  auto item = std::make_shared<SResItem>(aID, std::move(aTextures), aNeedClear);
  File(aID, item);
  return item->iTextures;
}

// Tries a filed entry first, then raw library data, then a frame list put together from longer
// ids. A given path must match, or a filed entry is passed over. An entry that holds no textures
// still counts as found.
std::vector<std::shared_ptr<SDK::CORE::STexture>> SBitmapAssets::GetTextures(const std::string& aID,
                                                                             const std::string& aPath) {
  auto it = iCache.find(aID);
  if (it != iCache.end() && (aPath.empty() || it->second->path() == aPath)) return it->second->iTextures;
  if (HasResource(aID, aPath, true, true)) {
    platform::Point dp{0, 0};
    auto pics = MakeScreen(GetRaw(aID).member, aID, true, dp);
    // Scaling is disabled here, so the textures keep the size of the pictures MakeScreen returned.
    if (!pics.empty()) return MakeTextures(aID, pics, true, true, iPath, dp);
  } else {
    std::vector<std::string> ids;
    for (auto& [id, item] : iCache)
      if (id.size() > aID.size() && id.compare(0, aID.size(), aID) == 0 && (aPath.empty() || item->path() == aPath) &&
          !item->iTextures.empty())
        ids.push_back(id);
    if (!ids.empty()) {
      // Ids are ordered as text, not by number: "run1", "run10", "run2". Frames play in order only
      // if their numbers are padded, as in "run01", "run02", "run10".
      std::sort(ids.begin(), ids.end());
      std::vector<std::shared_ptr<SDK::CORE::STexture>> frames;
      // Takes the first texture of each entry without copying it, so the new list and the single
      // entries share textures; Release has to allow for that.
      for (auto& id : ids) frames.push_back(iCache[id]->iTextures[0]);
      auto item = std::make_shared<SResItem>(aID, frames, true);
      item->iTemporary = !SResource::IS_NEED_CREATE_TEXTURE;
      File(aID, item);
      return frames;
    }
  }
  SLoger::ERROR("SBitmapAssets.GetTextures -> textures (" + aID + ") not found");
  return {};
}

void SBitmapAssets::Release(bool (*which)(const SResItem&)) {
  // Ids are gathered first, because erasing from the map while looping over it would invalidate
  // the iterator.
  std::vector<std::string> gone;
  for (auto& [id, item] : iCache)
    if (which(*item)) gone.push_back(id);
  for (auto& id : gone) {
    // This copy keeps the item alive after the erase. Erasing comes before the search for other
    // holders, or the entry would find itself. If "run" and "run1" share a texture and both go,
    // the first leaves it alone and the second disposes of it.
    auto item = iCache[id];
    iCache.erase(id);
    for (auto& t : item->iTextures) {
      if (!t) continue;
      // A texture filed under another id as well stays with that entry.
      bool shared = std::any_of(iCache.begin(), iCache.end(), [&](const auto& kv) {
        return std::find(kv.second->iTextures.begin(), kv.second->iTextures.end(), t) != kv.second->iTextures.end();
      });
      if (!shared) t->dispose();
    }
  }
}

// Entries filed with aNeedClear false survive. The retired list is emptied after disposal, so a
// second call doesn't dispose of the same textures again.
void SBitmapAssets::Clear() {
  Release([](const SResItem& i) { return i.iNeedClear; });
  for (auto& t : iRetired) t->dispose();
  iRetired.clear();
}

// Goes by the temporary mark alone, whatever aNeedClear was, and leaves the retired textures
// untouched.
void SBitmapAssets::ClearTemporary() {
  Release([](const SResItem& i) { return i.iTemporary; });
}

}  // namespace SDK::LOADER
