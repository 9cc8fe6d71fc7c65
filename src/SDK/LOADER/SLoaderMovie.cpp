/*
 * Turns an embedded object or a packaged file into an asset library. A ready library or bitmap
 * from the embed map skips decoding, while embedded bytes and read files both go through Decode.
 * Success ends in Completed and failure in ReportError.
 */
#include "SDK/LOADER/SLoaderMovie.h"

#include <exception>

#include "SDK/DEBUG/SLoger.h"

namespace SDK::LOADER {

using SDK::DEBUG::SLoger;

void SLoaderMovie::Load(const std::string& aID, const std::string& aPath) {
  iID = aID;
  iPath = aPath;
  iMovie.reset();
  SLoadedData e = GetEmbedData(aID, aPath);
  if (auto* lib = std::get_if<platform::SRef<SAssetLibrary>>(&e); lib && *lib) {
    iMovie = *lib;
    Completed();
    return;
  }
  if (auto* bmp = std::get_if<platform::SRef<platform::Bitmap>>(&e); bmp && *bmp) {
    iMovie = SAssetLibrary::FromPicture(*bmp, aPath);
    Completed();
    return;
  }
  Bytes bytes;
  // Embedded bytes replace the file read alone; they are still undecoded. An entry of another type
  // counts as no entry.
  if (auto* b = std::get_if<Bytes>(&e); b && *b) bytes = *b;
  if (!bytes) {
    std::string error;
    bytes = Request(aPath, error);
    if (!bytes) {
      SLoger::ERROR("SLoaderMovie.OnLoadError -> " + error);
      ReportError();
      return;
    }
  }
  Decode(bytes);
}

void SLoaderMovie::Decode(const Bytes& aBytes) {
  // The size test comes first, so a shorter file is not indexed and is tried as a picture.
  const bool zip = aBytes->size() >= 4 && (*aBytes)[0] == 'P' && (*aBytes)[1] == 'K';
  std::string error;
  if (zip) {
    iMovie = SAssetLibrary::FromZip(aBytes, &error);
  } else if (auto pic = platform::Bitmap::LoadFromMemory(aBytes->data(), aBytes->size())) {
    iMovie = SAssetLibrary::FromPicture(pic, iPath);
  } else {
    error = "neither a library nor a picture";
  }
  // Catches a failed library read as well as unrecognised data.
  if (!iMovie) {
    SLoger::ERROR("SLoaderMovie.OnLoadError -> [" + iPath + "] " + error);
    ReportError();
    return;
  }
  Completed();
}

void SLoaderMovie::Completed() {
  SLoger::LOG("SLoaderMovie.OnLoadComplete");
  ClearLoader();
  // What the callback throws stops here, whether the task was read or served from memory.
  try {
    if (auto f = iComplete) f();
  } catch (const std::exception& ex) {
    SLoger::ERROR(std::string("SLoaderMovie.OnLoadComplete -> call func is throw error -> ") + ex.what());
    SLoger::ERROR("id = " + iID + ", path = " + iPath);
  }
}

}  // namespace SDK::LOADER
