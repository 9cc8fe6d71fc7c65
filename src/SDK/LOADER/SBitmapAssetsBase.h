#pragma once
// One library of the registry's list: either over a loaded asset library, whose members it
// rasterises on first request, or texture-only (pictures, atlas pages). Every texture it
// makes is cached under its id with the two release marks.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SDK/CORE/STexture.h"
#include "SDK/LOADER/SAssetLibrary.h"
#include "platform/Geometry.h"

namespace SDK::LOADER {

// One cache entry.
struct SResItem {
  SResItem(std::string aID, std::vector<std::shared_ptr<SDK::CORE::STexture>> aTextures, bool aNeedClear)
      : iTextures(std::move(aTextures)), iNeedClear(aNeedClear), iID(std::move(aID)) {}
  const std::string& id() const { return iID; }
  // The path of the first texture, "" without texture.
  std::string path() const { return iTextures.empty() || !iTextures[0] ? "" : iTextures[0]->iPath; }

  std::vector<std::shared_ptr<SDK::CORE::STexture>> iTextures;
  bool iNeedClear;
  bool iTemporary = false;

 private:
  std::string iID;
};

// What a library holds under a member path: the member, or the whole library (member null).
struct SRawAsset {
  platform::SRef<SAssetLibrary> library;
  const SAssetLibrary::Member* member = nullptr;
  explicit operator bool() const { return bool(library); }
};

class SBitmapAssetsBase {
 public:
  static double TEXTURE_OFFSET;

  SBitmapAssetsBase(platform::SRef<SAssetLibrary> aAsset, std::string aResID, std::string aPath, bool aNeedClear);
  virtual ~SBitmapAssetsBase() = default;

  bool HasResource(const std::string& aID, const std::string& aPath, bool aWholeWords = true,
                   bool aOnlyRaw = false) const;
  SRawAsset GetRaw(const std::string& aID) const;
  virtual std::shared_ptr<SDK::CORE::STexture> MakeTexture(const std::string& aID,
                                                           const platform::SRef<platform::Bitmap>& aPic,
                                                           bool aNeedClear, bool aDisableScale,
                                                           const std::string& aPath,
                                                           std::optional<platform::Point> dp);
  std::shared_ptr<SDK::CORE::STexture> GetTexture(const std::string& aID, const std::string& aPath = "");
  virtual std::vector<std::shared_ptr<SDK::CORE::STexture>> GetTextures(const std::string& aID,
                                                                        const std::string& aPath = "");

  double _scale() const { return iScale; }
  void _scale(double v) { iScale = v; }
  bool IsEmptyAssets() const { return iNeedClear ? iCache.empty() : false; }
  void DisableClear(const std::string& aID);
  const std::string& _resID() const { return iResID; }
  const std::string& _path() const { return iPath; }
  bool isAtlasLibrary() const { return iIsAtlasLibrary; }
  void isAtlasLibrary(bool v) { iIsAtlasLibrary = v; }
  void AddRulesScreen(const std::string& aID, const platform::Rect& rect) { iRulesScreen[aID] = rect; }
  const platform::SRef<SAssetLibrary>& asset() const { return iAsset; }

  // Cache access for the release passes and tests.
  const SResItem* Entry(const std::string& aID) const;
  size_t size() const { return iCache.size(); }

 protected:
  // The rasteriser: the member's bitmaps at the library's density; `dp` receives the offset
  // point of a bordered drawing. Empty when the member draws nothing.
  std::vector<platform::SRef<platform::Bitmap>> MakeScreen(const SAssetLibrary::Member* aItem, const std::string& aID,
                                                           bool aMultyFrame, platform::Point& dp) const;
  std::optional<platform::Rect> GetRulesScreen(const std::string& aID) const;
  // Files an entry, replacing one of the same id; textures of the replaced entry that the new
  // one does not reuse are released (now, or at the next release pass while images show them).
  void File(const std::string& aID, std::shared_ptr<SResItem> aItem);
  double Density() const;

  platform::SRef<SAssetLibrary> iAsset;
  std::string iResID, iPath;
  bool iNeedClear;
  double iScale = 1;
  bool iIsAtlasLibrary = false;
  std::map<std::string, platform::Rect> iRulesScreen;
  std::map<std::string, std::shared_ptr<SResItem>> iCache;
  std::vector<std::shared_ptr<SDK::CORE::STexture>> iRetired;
};

}  // namespace SDK::LOADER
