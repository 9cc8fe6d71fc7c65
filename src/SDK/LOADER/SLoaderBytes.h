#pragma once
#include "SDK/LOADER/SLoaderBase.h"

namespace SDK::LOADER {

// Raw files, whole and unchanged.
class SLoaderBytes : public SLoaderBase {
 public:
  using SLoaderBase::SLoaderBase;
  void Load(const std::string& aID, const std::string& aPath) override;
  const Bytes& byteArray() const { return iBytes; }

 private:
  Bytes iBytes;
};

}  // namespace SDK::LOADER
