/*
 * Draws library members as bitmaps at a chosen density, hands them on to become textures, and
 * keeps the filed results by id. GetTexture tries the cache, then finds the raw member, draws it
 * in MakeScreen and passes the bitmap to MakeTexture, which a subclass has to override because the
 * base version throws. GetTexture does not write to the cache itself; entries come in through
 * File, which also deals with the textures a replaced entry leaves behind. Drawing reads iScale
 * and the size rules, so both must be set before an id is drawn.
 */
#include "SDK/LOADER/SBitmapAssetsBase.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "SDK/CORE/SBitmap.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/DISPLAY/SBitmapUtil.h"

namespace SDK::LOADER {

using SDK::DEBUG::SLoger;

double SBitmapAssetsBase::TEXTURE_OFFSET = 2;

SBitmapAssetsBase::SBitmapAssetsBase(platform::SRef<SAssetLibrary> aAsset, std::string aResID, std::string aPath,
                                     bool aNeedClear)
    : iAsset(std::move(aAsset)), iResID(std::move(aResID)), iPath(std::move(aPath)), iNeedClear(aNeedClear) {
  SLoger::LOG("SBitmapAssetsBase.constructor -> resID = " + iResID + ", path = " + iPath +
              ", clear = " + (iNeedClear ? "true" : "false"));
}

// Without an asset only the cache can answer. With one the cache is not consulted: a given path
// must equal iPath, and then the id must be that path itself or name a member.
bool SBitmapAssetsBase::HasResource(const std::string& aID, const std::string& aPath, bool aWholeWords,
                                    bool aOnlyRaw) const {
  if (!iAsset) {
    if (aOnlyRaw) return false;
    auto it = iCache.find(aID);
    if (it != iCache.end() && (aPath.empty() || it->second->path() == aPath)) return true;
    if (aWholeWords) return false;
    // With aWholeWords false an id also matches by its beginning, so "btn" finds an entry
    // "btn_over". An empty id matches the first entry whose path fits.
    for (auto& [id, item] : iCache)
      if (id.compare(0, aID.size(), aID) == 0 && (aPath.empty() || item->path() == aPath)) return true;
    return false;
  }
  if (!aPath.empty() && aPath != iPath) return false;
  if (!aPath.empty() && aID == iPath) return true;
  return bool(GetRaw(aID));
}

SRawAsset SBitmapAssetsBase::GetRaw(const std::string& aID) const {
  if (!iAsset) return {};
  // The library's own path stands for the whole library: the result tests true although its member
  // is null, so callers must check member separately.
  if (aID == iPath) return {iAsset, nullptr};
  // Members are flat: a member path of more than one segment names nothing here.
  if (aID.find('.') != std::string::npos) return {};
  const SAssetLibrary::Member* m = iAsset->Find(aID);
  if (!m) return {};
  return {iAsset, m};
}

std::shared_ptr<SDK::CORE::STexture> SBitmapAssetsBase::MakeTexture(const std::string&,
                                                                    const platform::SRef<platform::Bitmap>&, bool, bool,
                                                                    const std::string&, std::optional<platform::Point>) {
  throw std::logic_error("override this method");
}

std::vector<std::shared_ptr<SDK::CORE::STexture>> SBitmapAssetsBase::GetTextures(const std::string&,
                                                                                 const std::string&) {
  throw std::logic_error("override this method");
}

const SResItem* SBitmapAssetsBase::Entry(const std::string& aID) const {
  auto it = iCache.find(aID);
  return it == iCache.end() ? nullptr : it->second.get();
}

std::shared_ptr<SDK::CORE::STexture> SBitmapAssetsBase::GetTexture(const std::string& aID, const std::string& aPath) {
  auto it = iCache.find(aID);
  if (it != iCache.end() && (aPath.empty() || it->second->path() == aPath) && !it->second->iTextures.empty())
    return it->second->iTextures[0];
  // Only raw members count here, as the cache has already been tried; a library without an asset
  // therefore ends at the error below. So does a request for the library's own path, because its
  // null member makes MakeScreen return nothing.
  if (HasResource(aID, aPath, true, true)) {
    SRawAsset raw = GetRaw(aID);
    platform::Point dp{0, 0};
    auto pics = MakeScreen(raw.member, aID, false, dp);
    if (!pics.empty()) return MakeTexture(aID, pics[0], true, true, iPath, dp);
  }
  SLoger::ERROR("SBitmapAssets.GetTexture -> texture (" + aID + ") not found");
  return nullptr;
}

void SBitmapAssetsBase::DisableClear(const std::string& aID) {
  auto it = iCache.find(aID);
  if (it != iCache.end()) it->second->iNeedClear = false;
}

std::optional<platform::Rect> SBitmapAssetsBase::GetRulesScreen(const std::string& aID) const {
  auto it = iRulesScreen.find(aID);
  if (it == iRulesScreen.end()) return std::nullopt;
  return it->second;
}

double SBitmapAssetsBase::Density() const {
  // A NaN scale comes through std::min unchanged and is caught by the next test, which also turns
  // zero and negative scales into 1.
  double s = std::min(iScale, SDK::CORE::SBitmap::MAX_SCALE_BITMAPDATA);
  return std::isfinite(s) && s > 0 ? s : 1;
}

std::vector<platform::SRef<platform::Bitmap>> SBitmapAssetsBase::MakeScreen(const SAssetLibrary::Member* aItem,
                                                                            const std::string& aID, bool,
                                                                            platform::Point& dp) const {
  std::vector<platform::SRef<platform::Bitmap>> out;
  if (!aItem) return out;
  const double s = Density();
  auto r = GetRulesScreen(aID);
  platform::SRef<platform::Bitmap> bmp;
  if (aItem->kind == SAssetLibrary::Kind::Bitmap && aItem->bitmap) {
    // A picture keeps its own pixels at density 1; no border.
    bmp = s == 1 ? aItem->bitmap : SDK::DISPLAY::SBitmapUtil::ScaleBitmapData(*aItem->bitmap, s, true);
    // A size rule fixes the canvas: the picture is copied to the top left corner of a transparent
    // bitmap of that size, so a larger picture is cut and a smaller one is padded.
    if (bmp && r) {
      auto sized = platform::Bitmap::Make(int(r->width), int(r->height), true, 0);
      if (sized) sized->copyPixels(*bmp, bmp->rect(), {0, 0});
      bmp = sized;
    }
    dp = {0, 0};
  } else if (aItem->kind == SAssetLibrary::Kind::Drawing && aItem->drawing &&
             (aItem->drawing->width() == 0 || aItem->drawing->height() == 0)) {
    // A drawing of no size draws nothing: one transparent pixel, without a border.
    bmp = platform::Bitmap::Make(1, 1, true, 0);
    dp = {0, 0};
  } else if (aItem->kind == SAssetLibrary::Kind::Drawing && aItem->drawing) {
    bmp = aItem->drawing->RasterizeFramed(s, TEXTURE_OFFSET, r ? int(r->width) : 0, r ? int(r->height) : 0);
    // The border grows with the density: an offset of 2 at density 1.5 gives the point (3, 3).
    dp = {TEXTURE_OFFSET * s, TEXTURE_OFFSET * s};
  }
  if (!bmp) {
    SLoger::ERROR("SBitmapAssets.MakeScreen -> [" + aID + "] draws nothing");
    return out;
  }
  out.push_back(bmp);
  return out;
}

void SBitmapAssetsBase::File(const std::string& aID, std::shared_ptr<SResItem> aItem) {
  auto it = iCache.find(aID);
  if (it != iCache.end()) {
    // This runs before the entry is replaced, while the old texture list still exists. Textures
    // that the new entry shares are skipped, since disposing them would break it. A use count of 1
    // means the old entry is the sole owner, so the texture can go at once.
    for (auto& old : it->second->iTextures) {
      if (!old || std::find(aItem->iTextures.begin(), aItem->iTextures.end(), old) != aItem->iTextures.end())
        continue;
      // Images made from the old entry may still show it until their window goes.
      if (old.use_count() == 1) old->dispose();
      else iRetired.push_back(old);
    }
    it->second = std::move(aItem);
  } else {
    iCache.emplace(aID, std::move(aItem));
  }
}

}  // namespace SDK::LOADER
