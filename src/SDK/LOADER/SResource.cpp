/*
 * Keeps the bitmap libraries and the XML, movie and raw files that the program looks up by id, and
 * passes loading requests to the manager. A lookup walks the library list from the front and takes
 * the first library that has the resource. Loose, masked and temporary pictures go into one
 * picture library made at initialisation, while atlas pages get libraries of their own. Clear
 * flags decide what a sweep removes, and a lookup made with aNeedClear false exempts its id from
 * clearing. Initialize must run before the registry is used, and only once.
 */
#include "SDK/LOADER/SResource.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "SDK/CORE/SApplication.h"
#include "SDK/CORE/SFrameClip.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/DISPLAY/SBitmapUtil.h"
#include "SDK/LOADER/SBuilderUI.h"
#include "SDK/LOADER/SLoaderResource.h"
#include "SDK/LOADER/SManagerResource.h"

namespace SDK::CORE {
IResourceRegistry* IResourceRegistry::sCurrent = nullptr;

void IResourceRegistry::Initialize(const Sizes& s) {
  SDK::LOADER::SResource::Initialize(s.resWidth, s.resHeight, s.appWidth, s.appHeight, s.scale);
}
}  // namespace SDK::CORE

namespace SDK::LOADER {

using SDK::DEBUG::SLoger;

std::unique_ptr<SResource> SResource::sInstance;

void SResource::Initialize(double aResWidth, double aResHeight, int aAppWidth, int aAppHeight, double aScale) {
  if (sInstance) throw std::runtime_error("SResource.constructor -> sInstance is exists");
  // Rasterised pictures, masks and atlas pages are large and short-lived: keep freed bitmap
  // memory for the next one instead of mapping (and faulting in) fresh pages each time.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  auto r = std::make_unique<SResource>();
  // The smaller ratio makes the design area fit on both axes. A 1000x500 design in a 2000x1500
  // window gives min(2, 3) = 2, and with aScale 1.5 iScale becomes 3. A ratio or scale that is not
  // finite and positive counts as 1.
  double ratio = std::min(aAppWidth / aResWidth, aAppHeight / aResHeight);
  r->iScaleRes = std::isfinite(ratio) && ratio > 0 ? ratio : 1;
  r->iScale = (std::isfinite(aScale) && aScale > 0 ? aScale : 1) * r->iScaleRes;
  sInstance = std::move(r);
  sCurrent = sInstance.get();
  sInstance->iManagerResource = std::make_unique<SManagerResource>(*sInstance);
  // Comes after iScale is set, because AddResource hands that value to the library.
  sInstance->iPictureAssets = sInstance->AddBitmapLibrary(nullptr, PICTURE_ASSETS, PICTURE_ASSETS, false);
}

void SResource::Initialize(double aResWidth, double aResHeight) {
  using SDK::CORE::SApplication;
  Initialize(aResWidth, aResHeight, SApplication::WIDTH, SApplication::HEIGHT, SApplication::SCALE);
}

// Brings the shared state back to its start, so that Initialize can run again without throwing.
void SResource::ResetForTests() {
  sInstance.reset();
  sCurrent = nullptr;
  IS_NEED_CREATE_TEXTURE = true;
  SLoaderResource::ResetSharedForTests();
}

SResource::SResource() = default;
SResource::~SResource() {
  // If another registry has become current in the meantime, it stays current.
  if (sCurrent == this) sCurrent = nullptr;
}

std::shared_ptr<SBitmapAssets> SResource::AddBitmapLibrary(const platform::SRef<SAssetLibrary>& ld,
                                                           const std::string& aResID, const std::string& aPath,
                                                           bool aNeedClear) {
  SLoger::LOG("SResource.AddBitmapLibrary -> resID = " + aResID + ", path = " + aPath +
              ", needClear = " + (aNeedClear ? "true" : "false"));
  auto lib = std::make_shared<SBitmapAssets>(ld, aResID, aPath, aNeedClear);
  AddResource(lib);
  return lib;
}

void SResource::AddResource(const std::shared_ptr<SBitmapAssets>& a_asset) {
  if (!a_asset) return;
  a_asset->_scale(iScale);
  // New libraries go to the front, so with the same id in two of them the one added later answers.
  // Adding A and then B gives the search order B, A.
  iListLibrary.insert(iListLibrary.begin(), a_asset);
}

std::shared_ptr<SDK::CORE::STexture> SResource::GetTexture(const std::string& aID, const std::string& aPath) {
  for (auto& lib : iListLibrary)
    if (lib->HasResource(aID, aPath)) return lib->GetTexture(aID, aPath);
  SLoger::ERROR("SResource.GetTexture -> resouce [" + aID + "] not found");
  return nullptr;
}

// Wraps the texture found in a new bitmap object; a missing texture gives null, already logged by
// GetTexture.
platform::SRef<SDK::CORE::SBitmap> SResource::GetBitmap(const std::string& aID, bool aNeedClear,
                                                         const std::string& aPath) {
  auto tex = GetTexture(aID, aPath);
  if (!tex) return nullptr;
  auto img = platform::Create<SDK::CORE::SBitmap>(tex, aID);
  // The id is exempted in every library, not just the one that answered, and without regard to
  // aPath.
  if (!aNeedClear)
    for (auto& lib : iListLibrary) lib->DisableClear(aID);
  return img;
}

std::vector<std::shared_ptr<SDK::CORE::STexture>> SResource::GetFrameTextures(const std::string& aID, bool aNeedClear,
                                                                              const std::string& aPath) {
  for (auto& lib : iListLibrary) {
    // The first library that has the id answers, even if another has frames under it too. Unlike
    // in GetTexture, a miss is not logged and gives an empty list.
    if (!lib->HasResource(aID, aPath)) continue;
    auto frames = lib->GetTextures(aID, aPath);
    if (!aNeedClear)
      for (auto& l : iListLibrary) l->DisableClear(aID);
    return frames;
  }
  return {};
}

platform::SRef<SDK::CORE::SFrameClip> SResource::GetFrameClip(const std::string& aID, bool aNeedClear,
                                                               const std::string& aPath, bool aPlaying) {
  auto frames = GetFrameTextures(aID, aNeedClear, aPath);
  if (frames.empty()) return nullptr;
  // The frames move into a shared, constant list that the clip can hold without copying them.
  auto list = std::make_shared<const std::vector<std::shared_ptr<SDK::CORE::STexture>>>(std::move(frames));
  return platform::Create<SDK::CORE::SFrameClip>(list, 1, aID, aPlaying);
}

SRawAsset SResource::GetRawFromLibrary(const std::string& aID, const std::string& aPath) {
  for (auto& lib : iListLibrary)
    if (lib->HasResource(aID, aPath, true, true)) return lib->GetRaw(aID);
  // A miss gives a default-constructed asset and no log entry.
  return {};
}

platform::SRef<SDK::CORE::SBitmap> SResource::ApplyMask(const std::string& srcID, const std::string& maskID,
                                                         bool aNeedClear, bool invert, const std::string& aPath) {
  const std::string key = "$mask_" + srcID + "_" + maskID;
  // A masked image made before (or its atlas region) answers; a miss is logged as any lookup's.
  SLoger::TRACE_PAUSE = true;
  platform::SRef<SDK::CORE::SBitmap> found = GetBitmap(key, aNeedClear);
  SLoger::TRACE_PAUSE = false;
  if (found) return found;
  // Both inputs are fetched with aNeedClear true, which leaves their clear flags as they are; the
  // caller's choice applies only to the masked result.
  auto src = GetBitmap(srcID, true, aPath);
  auto mask = GetBitmap(maskID, true, aPath);
  auto srcBd = src ? src->_texture()->bitmapData() : nullptr;
  auto maskBd = mask ? mask->_texture()->bitmapData() : nullptr;
  if (!srcBd || !maskBd) {
    SLoger::ERROR("SResource.ApplyMask -> bitmapData not found [" + srcID + "], [" + maskID + "]");
    return nullptr;
  }
  auto masked = SDK::DISPLAY::SBitmapUtil::applyMask(*srcBd, *maskBd, invert);
  // The result is filed without scaling and with the source texture's dp, so that it can stand
  // where the source did.
  AddPictureFile(key, masked, true, aNeedClear, aPath, src->_texture()->dp);
  return GetBitmap(key, aNeedClear, aPath);
}

void SResource::AddPictureFile(const std::string& aPicID, const platform::SRef<platform::Bitmap>& aPic,
                               bool aDisableScale, bool aNeedClear, const std::string& aPath,
                               std::optional<platform::Point> dp) {
  if (!aPic) {
    SLoger::WARNING("SResource.AddPictureFile -> no picture for [" + aPicID + "]");
    return;
  }
  // The picture library is used directly, without a search. ClearResource and ClearTemporary keep
  // it listed even when it is empty, so pictures filed here can be found by the lookups.
  iPictureAssets->MakeTexture(aPicID, aPic, aNeedClear, aDisableScale, aPath, dp);
}

platform::SRef<SDK::CORE::SBitmap> SResource::MakeBitmap(const platform::SRef<platform::Bitmap>& bd, bool aNeedClear,
                                                          const std::string& aPath, std::optional<platform::Point> dp) {
  // Each call takes a fresh number, so pictures do not overwrite one another: a counter at 4 gives
  // "pic_5". With a null picture nothing is filed, and the lookup then logs an error and returns
  // null.
  ++iTemporaryCounter;
  std::string id = "pic_" + std::to_string(iTemporaryCounter);
  AddPictureFile(id, bd, true, aNeedClear, aPath, dp);
  return GetBitmap(id, aNeedClear);
}

// Builds a library from one page picture and its XML description. The library is registered last,
// so a missing page, a malformed description or a page with nothing usable leaves the registry as
// it was.
bool SResource::AddAtlasPage(const platform::SRef<platform::Bitmap>& aPage, const std::string& aDescription,
                             bool aNeedClear, const std::string& aPath) {
  if (!aPage) {
    SLoger::WARNING("SResource.AddAtlasPage -> no page picture [" + aPath + "]");
    return false;
  }
  platform::XmlDoc xml = platform::ParseXml(aDescription);
  if (!xml || !xml->document_element()) {
    SLoger::WARNING("SResource.AddAtlasPage -> malformed description [" + aPath + "]");
    return false;
  }
  auto lib = std::make_shared<SBitmapAssets>(nullptr, "atlas:" + aPath, aPath, true);
  lib->isAtlasLibrary(true);
  // Collects the clip frames of this page alone, so a clip is not joined with frames from another
  // page. Frames 0, 1 and 3 would be filed as 0 and 1.
  SLoaderResource::ClipMap clips;
  if (!SLoaderResource::AddAtlas(aPage, xml, *lib, aNeedClear, clips, aPath)) return false;
  SLoaderResource::SaveClips(*lib, clips, aNeedClear);
  AddResource(lib);
  return true;
}

bool SResource::IsExistLibrary(const std::string& aResID, bool aIsAtlasLibrary) const {
  return std::any_of(iListLibrary.begin(), iListLibrary.end(), [&](const auto& lib) {
    // With aIsAtlasLibrary false, a library of either kind matches; the flag narrows the search
    // but does not reverse it.
    return lib->_resID() == aResID && (!aIsAtlasLibrary || lib->isAtlasLibrary());
  });
}

void SResource::SetScale(double aScale) {
  // A scale that is not finite and positive is ignored, and the old one stays. Otherwise it is
  // multiplied by the fit ratio, so 1.5 with a ratio of 2 gives 3, and passed on to the libraries
  // already registered.
  if (!std::isfinite(aScale) || aScale <= 0) return;
  iScale = aScale * iScaleRes;
  for (auto& lib : iListLibrary) lib->_scale(iScale);
}

void SResource::ClearFiles(std::map<std::string, QResItem>& map, const char* what) {
  for (auto it = map.begin(); it != map.end();) {
    if (it->second.iNeedClear) {
      // Logged before the erase, which destroys the key; erase then returns the next entry to
      // visit.
      SLoger::LOG(std::string("SResouce.ClearResource -> ") + what + " : " + it->first, true);
      it = map.erase(it);
    } else {
      ++it;
    }
  }
}

// Clears each library, drops those left empty, and then removes the XML, movie and raw files whose
// entries are marked for clearing.
void SResource::ClearResource() {
  SLoger::LOG("SResouce.ClearResource -> start", true);
  for (size_t i = 0; i < iListLibrary.size();) {
    // A shared copy, so the library outlives its erasure from the list.
    auto lib = iListLibrary[i];
    lib->Clear();
    if (lib != iPictureAssets && lib->IsEmptyAssets()) {
      SLoger::LOG("SResouce.ClearResource -> library : " + lib->_resID(), true);
      // The index stays put after an erase, because the next library moves into this slot:
      // removing A from A, B, C leaves B at 0.
      iListLibrary.erase(iListLibrary.begin() + long(i));
    } else {
      ++i;
    }
  }
  ClearFiles(iListXMLFiles, "xml");
  ClearFiles(iListMovieFile, "movie");
  ClearFiles(iListRawFiles, "raw");
  SLoger::LOG("SResouce.ClearResource -> finish", true);
}

// The same walk as in ClearResource, but it asks libraries only for their temporary content and
// leaves the XML, movie and raw files alone.
void SResource::ClearTemporary() {
  SLoger::LOG("SResouce.ClearTemporary -> start", true);
  for (size_t i = 0; i < iListLibrary.size();) {
    auto lib = iListLibrary[i];
    lib->ClearTemporary();
    if (lib != iPictureAssets && lib->IsEmptyAssets()) iListLibrary.erase(iListLibrary.begin() + long(i));
    else ++i;
  }
  SLoger::LOG("SResouce.ClearTemporary -> finish", true);
}

void SResource::AddXMLFile(const std::string& aID, const platform::XmlDoc& aXML, bool aNeedClear) {
  // An entry with the same id is replaced, its clear flag included; the movie and raw lists work
  // the same way.
  iListXMLFiles[aID] = {aID, aXML, aNeedClear};
}
void SResource::AddMovieFile(const std::string& aID, const platform::SRef<SAssetLibrary>& aMovie, bool aNeedClear) {
  iListMovieFile[aID] = {aID, aMovie, aNeedClear};
}
void SResource::AddRawFile(const std::string& aID, const Bytes& aRaw, bool aNeedClear) {
  // The entry stores its data as non-const, so the qualifier is cast away here and GetRawFile puts
  // it back. The bytes are shared, not copied.
  iListRawFiles[aID] = {aID, std::const_pointer_cast<std::vector<uint8_t>>(aRaw), aNeedClear};
}

template <class T>
std::shared_ptr<T> SResource::GetFile(std::map<std::string, QResItem>& map, const std::string& aID, const char* what) {
  auto it = map.find(aID);
  if (it == map.end()) {
    SLoger::ERROR(std::string("SResource.instance.") + what + " -> resouce [" + aID + "] not found");
    return nullptr;
  }
  // The cast is unchecked: T must be the type that the matching Add method stored. This holds
  // because each of the three maps is filled with a single type.
  return std::static_pointer_cast<T>(it->second.iData);
}

platform::XmlDoc SResource::GetXMLFile(const std::string& aID) {
  return GetFile<pugi::xml_document>(iListXMLFiles, aID, "GetXMLFile");
}
platform::SRef<SAssetLibrary> SResource::GetMovieFile(const std::string& aID) {
  return GetFile<SAssetLibrary>(iListMovieFile, aID, "GetMovieFile");
}
Bytes SResource::GetRawFile(const std::string& aID) {
  return GetFile<const std::vector<uint8_t>>(iListRawFiles, aID, "GetRawFile");
}

// The manager exists only after Initialize, so this call and the loading calls below depend on it.
void SResource::SetResourceXML(const std::string& aPath, const std::function<void()>& aFuncComplete,
                               bool aNeedCreateAtlas) {
  iManagerResource->Initialize(aPath, aFuncComplete, aNeedCreateAtlas);
}

void SResource::LoadResourceByID(const std::string& aResID, const std::function<void()>& aFuncComplete,
                                 const std::function<void()>& aFuncError, SDK::CORE::SWindow* aWnd) {
  // An installed iLoader takes over requests by id entirely, and the manager does not see them.
  // Requests by node go to the manager either way.
  if (iLoader) {
    iLoader(aResID, aFuncComplete, aFuncError, aWnd);
    return;
  }
  iManagerResource->LoadResourceByID(aResID, aFuncComplete, aFuncError, aWnd);
}

void SResource::LoadResourceByNode(const pugi::xml_node& aNodeXML, const std::function<void()>& aFuncComplete,
                                   const std::function<void()>& aFuncError, SDK::CORE::SWindow* aWnd) {
  iManagerResource->LoadResourceByNode(aNodeXML, aFuncComplete, aFuncError, aWnd);
}

double SResource::CalcProcLoaded(const std::string& aResID) const { return iManagerResource->CalcProcLoaded(aResID); }

void SResource::BuildUI(SDK::CORE::SWindow* aWnd, const platform::XmlDoc& aUI) { SBuilderUI::BuildUI(aWnd, aUI); }

}  // namespace SDK::LOADER
