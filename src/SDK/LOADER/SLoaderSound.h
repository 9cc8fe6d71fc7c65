/*
 * Declares the loader that turns an id and a path into a shared sound file.
 */
#pragma once
#include "SDK/LOADER/SLoaderBase.h"

namespace SDK::LOADER {

// Sound files, handed on encoded.
class SLoaderSound : public SLoaderBase {
 public:
  using SLoaderBase::SLoaderBase;
  void Load(const std::string& aID, const std::string& aPath) override;
  // Null before the first successful load and again after Free.
  const std::shared_ptr<SSoundFile>& GetSound() const { return iSound; }
  void Free() override;

 private:
  std::shared_ptr<SSoundFile> iSound;
};

}  // namespace SDK::LOADER
