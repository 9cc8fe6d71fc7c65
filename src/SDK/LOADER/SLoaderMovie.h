#pragma once
#include "SDK/LOADER/SLoaderBase.h"

namespace SDK::LOADER {

// Asset libraries (zip archives) and pictures, as library objects.
class SLoaderMovie : public SLoaderBase {
 public:
  using SLoaderBase::SLoaderBase;
  void Load(const std::string& aID, const std::string& aPath) override;
  const platform::SRef<SAssetLibrary>& GetMovie() const { return iMovie; }

 private:
  void Decode(const Bytes& aBytes);
  // Logs, calls the complete callback and swallows what it throws.
  void Completed();
  platform::SRef<SAssetLibrary> iMovie;
  std::string iID, iPath;
};

}  // namespace SDK::LOADER
