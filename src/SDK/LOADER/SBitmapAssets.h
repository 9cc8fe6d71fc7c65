/*
 * Adds to the base registry the calls that create, look up and release textures, with each result
 * list filed under an id so that later lookups can reuse it.
 */
#pragma once
#include "SDK/LOADER/SBitmapAssetsBase.h"

namespace SDK::LOADER {

// Every library object of the registry: texture creation, frame lists, ready-made textures
// and the two release passes.
class SBitmapAssets : public SBitmapAssetsBase {
 public:
  using SBitmapAssetsBase::SBitmapAssetsBase;

  // Returns an empty list and logs an error if nothing matches. An empty path matches any entry.
  std::vector<std::shared_ptr<SDK::CORE::STexture>> GetTextures(const std::string& aID,
                                                                const std::string& aPath = "") override;
  // Returns null, and files nothing, when the picture is null.
  std::shared_ptr<SDK::CORE::STexture> MakeTexture(const std::string& aID, const platform::SRef<platform::Bitmap>& aPic,
                                                   bool aNeedClear, bool aDisableScale, const std::string& aPath,
                                                   std::optional<platform::Point> dp) override;
  std::vector<std::shared_ptr<SDK::CORE::STexture>> MakeTextures(
      const std::string& aID, const std::vector<platform::SRef<platform::Bitmap>>& aPics, bool aNeedClear,
      bool aDisableScale, const std::string& aPath, std::optional<platform::Point> dp);
  std::vector<std::shared_ptr<SDK::CORE::STexture>> SaveTextures(
      const std::string& aID, std::vector<std::shared_ptr<SDK::CORE::STexture>> aTextures, bool aNeedClear);
  // Drops the entries marked for clearing, and the retired textures.
  void Clear();
  // Drops the entries made while texture creation was switched off.
  void ClearTemporary();

 private:
  std::shared_ptr<SDK::CORE::STexture> NewTexture(platform::SRef<platform::Bitmap> aPic, bool aDisableScale,
                                                  const std::string& aPath, std::optional<platform::Point> dp) const;
  // Disposes of a texture once no remaining entry holds it.
  void Release(bool (*which)(const SResItem&));
};

}  // namespace SDK::LOADER
