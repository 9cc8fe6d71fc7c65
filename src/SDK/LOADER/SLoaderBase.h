#pragma once
// Base of the file loaders of the loading queue: the two callbacks and the embed map that is
// consulted before any file is read. Internal to the loading package.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "SDK/LOADER/SAssetLibrary.h"
#include "platform/Bitmap.h"
#include "platform/Xml.h"

namespace SDK::LOADER {

// A sound as the loader hands it on: the encoded file; the sound registry decodes it.
struct SSoundFile {
  std::string path;
  Bytes bytes;
};

// What an embed map holds and what a task yields.
using SLoadedData = std::variant<std::monostate, Bytes, platform::SRef<platform::Bitmap>, platform::XmlDoc,
                                 platform::SRef<SAssetLibrary>, std::shared_ptr<SSoundFile>>;
using SEmbedMap = std::map<std::string, SLoadedData>;

class SLoaderBase {
 public:
  SLoaderBase(std::function<void()> aComplete, std::function<void()> aError, SEmbedMap* aEmbed);
  virtual ~SLoaderBase() = default;
  virtual void Load(const std::string& aID, const std::string& aPath) = 0;
  int _loadedBytes() const { return iLoadedBytes; }
  virtual void Free();

 protected:
  // The entry under the id, else under the path, else none.
  SLoadedData GetEmbedData(const std::string& aID, const std::string& aPath) const;
  virtual void ClearLoader() {}
  // Reads a packaged file, counting its bytes; null with the failure text in `error`.
  Bytes Request(const std::string& aPath, std::string& error);
  void ReportComplete();
  void ReportError();

  std::function<void()> iComplete, iError;
  SEmbedMap* iEmbed;
  SEmbedMap iOwnEmbed;
  int iLoadedBytes = 0;
};

}  // namespace SDK::LOADER
