/*
 * Runs loading tasks one after another and reports each through a shared pair of callbacks. Load
 * queues a task, StartNext moves it into iCurrent and gives it to the loader for its type, and the
 * loader's report comes back through OnComplete or OnError, which call the owner and then start
 * the next task. The getters answer for iCurrent, so results should be taken inside the callback,
 * before another task replaces it. The embed maps are static and thus shared by all queues.
 */
#include "SDK/LOADER/SLoaderAssets.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "SDK/DEBUG/SLoger.h"
#include "SDK/LOADER/SLoaderBytes.h"
#include "SDK/LOADER/SLoaderMovie.h"
#include "SDK/LOADER/SLoaderSound.h"
#include "SDK/LOADER/SLoaderXML.h"
#include "SDK/LOADER/SResource.h"

namespace SDK::LOADER {

using SDK::DEBUG::SLoger;

SEmbedMap SLoaderAssets::LIST_EMBED_MOVIE, SLoaderAssets::LIST_EMBED_XML, SLoaderAssets::LIST_EMBED_SOUND,
    SLoaderAssets::LIST_EMBED_BYTES;

SLoaderAssets::SLoaderAssets(std::function<void()> aComplete, std::function<void()> aError)
    : iComplete(std::move(aComplete)), iError(std::move(aError)) {
  // The loaders may report after this queue is gone (a callback that frees it).
  std::weak_ptr<bool> alive = iAlive;
  // The weak pointer expires with the queue's flag, so a late report does not touch a destroyed
  // object.
  auto onDone = [this, alive] {
    if (alive.lock()) OnComplete();
  };
  auto onFail = [this, alive] {
    if (alive.lock()) OnError();
  };
  iXML = std::make_unique<SLoaderXML>(onDone, onFail, &LIST_EMBED_XML);
  iMovie = std::make_unique<SLoaderMovie>(onDone, onFail, &LIST_EMBED_MOVIE);
  iSound = std::make_unique<SLoaderSound>(onDone, onFail, &LIST_EMBED_SOUND);
  iBytes = std::make_unique<SLoaderBytes>(onDone, onFail, &LIST_EMBED_BYTES);
}

// OnComplete and OnError may be running further up the stack with their own copy of this flag; the
// false tells them that the queue is gone.
SLoaderAssets::~SLoaderAssets() { *iAlive = false; }

std::string SLoaderAssets::TypeFileByExt(const std::string& aPath) {
  // The last three characters are compared without looking for a dot. "photo.PNG" gives the
  // picture type, while "photo.jpeg" ends in "peg" and gives "". The bytes type is not returned
  // for any ending, so callers must name it themselves.
  std::string ext = aPath.size() >= 3 ? aPath.substr(aPath.size() - 3) : aPath;
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (ext == "zip") return FILE_MOVIE;
  if (ext == "png" || ext == "jpg") return FILE_PICTURE;
  if (ext == "mp3") return FILE_SOUND;
  if (ext == "xml") return FILE_XML;
  return "";
}

SEmbedMap* SLoaderAssets::MapOf(const std::string& aType) {
  // Pictures share the movie map because the same loader handles both.
  if (aType == FILE_MOVIE || aType == FILE_PICTURE) return &LIST_EMBED_MOVIE;
  if (aType == FILE_XML) return &LIST_EMBED_XML;
  if (aType == FILE_SOUND) return &LIST_EMBED_SOUND;
  if (aType == FILE_BYTES) return &LIST_EMBED_BYTES;
  return nullptr;
}

void SLoaderAssets::AddEmbedFiles(const std::string& aType, const std::string& aKey, SLoadedData aData) {
  if (auto* m = MapOf(aType)) (*m)[aKey] = std::move(aData);
}

void SLoaderAssets::RemoveEmbedData(const std::string& aType, const std::string& aKey) {
  if (auto* m = MapOf(aType)) m->erase(aKey);
}

void SLoaderAssets::Load(const std::string& aType, const std::string& aID, const std::string& aPath,
                         bool aNeedAddResource, bool aNeedClear, bool aCheckPolicy) {
  if (iFreed) return;
  iPending.push_back({aType, aID, aPath, aNeedAddResource, aNeedClear, aCheckPolicy});
  // A task added from a completion callback waits for the tasks already pending.
  if (!iInFlight && iPending.size() == 1) StartNext();
}

void SLoaderAssets::StartNext() {
  if (iFreed || iInFlight || iPending.empty()) return;
  // Data set through _data lasts until the next task starts.
  iOverride.reset();
  iCurrent = iPending.front();
  iPending.pop_front();
  SLoger::LOG("SLoaderAssets.Load -> id = " + iCurrent.iID + ", path = " + iCurrent.iPath + ", type = " +
              iCurrent.iType);
  // This is set before the loader is called, because the loader may finish inside that call and
  // OnComplete then clears it.
  iInFlight = true;
  if (iCurrent.iPath.empty()) {
    OnError();
    return;
  }
  const std::string& t = iCurrent.iType;
  if (t == FILE_MOVIE || t == FILE_PICTURE) iMovie->Load(iCurrent.iID, iCurrent.iPath);
  else if (t == FILE_XML) iXML->Load(iCurrent.iID, iCurrent.iPath);
  else if (t == FILE_SOUND) iSound->Load(iCurrent.iID, iCurrent.iPath);
  else if (t == FILE_BYTES) iBytes->Load(iCurrent.iID, iCurrent.iPath);
  else {
    // No loader was started, so no report would come to clear the flag.
    iInFlight = false;
    throw std::invalid_argument("SLoaderAssets.Load -> type [" + t + "] not found");
  }
}

void SLoaderAssets::OnComplete() {
  iInFlight = false;
  SLoger::LOG("  SLoaderAssets.Complete -> id = " + iCurrent.iID + ", path = " + iCurrent.iPath +
              ", needClear = " + (iCurrent.iNeedClear ? "true" : "false"));
  // Registration comes before the callback, so the owner can already find the resource there.
  // Sounds and bytes are not registered and have to be fetched with the getters.
  if (iCurrent.iNeedAddResource) {
    if (auto* res = SResource::instance()) {
      const std::string& t = iCurrent.iType;
      if (t == FILE_MOVIE) res->AddMovieFile(iCurrent.iID, iMovie->GetMovie(), iCurrent.iNeedClear);
      else if (t == FILE_PICTURE)
        res->AddPictureFile(iCurrent.iID, GetPictureFile(), false, iCurrent.iNeedClear, iCurrent.iPath);
      else if (t == FILE_XML) res->AddXMLFile(iCurrent.iID, iXML->GetXMLFile(), iCurrent.iNeedClear);
    }
  }
  // The callback may delete this queue, so the flag is held by a local copy and checked before any
  // member is used again. The function is copied too, since Free called from inside it clears
  // iComplete while it is still running.
  auto keep = iAlive;
  if (auto f = iComplete) f();
  if (*keep) AfterTask();
}

void SLoaderAssets::OnError() {
  iInFlight = false;
  SLoger::ERROR("  SLoaderAssets.Error -> id = " + iCurrent.iID + ", path = " + iCurrent.iPath);
  auto keep = iAlive;
  if (auto f = iError) f();
  if (*keep) AfterTask();
}

void SLoaderAssets::AfterTask() {
  // The callback may have started a task itself; in that case its own report carries the queue on.
  if (!iInFlight) StartNext();
}

bool SLoaderAssets::TypeIs(const std::string& aType, const char* getter) {
  if (iCurrent.iType == aType) return true;
  SLoger::WARNING(std::string("SLoaderAssets.") + getter + " -> now loaded type = " + iCurrent.iType);
  return false;
}

platform::XmlDoc SLoaderAssets::GetXMLFile() { return TypeIs(FILE_XML, "GetXMLFile") ? iXML->GetXMLFile() : nullptr; }
platform::SRef<SAssetLibrary> SLoaderAssets::GetMovieFile() {
  return TypeIs(FILE_MOVIE, "GetMovieFile") ? iMovie->GetMovie() : nullptr;
}
std::shared_ptr<SSoundFile> SLoaderAssets::GetSoundFile() {
  return TypeIs(FILE_SOUND, "GetSoundFile") ? iSound->GetSound() : nullptr;
}
Bytes SLoaderAssets::GetByteArray() { return TypeIs(FILE_BYTES, "GetByteArray") ? iBytes->byteArray() : nullptr; }

// Gives the first bitmap among the loaded members. A library without one yields a transparent 1 by
// 1 bitmap and a warning, whereas a current task of another type yields null.
platform::SRef<platform::Bitmap> SLoaderAssets::GetPictureFile() {
  if (!TypeIs(FILE_PICTURE, "GetPictureFile")) return nullptr;
  if (auto& lib = iMovie->GetMovie())
    for (auto& m : lib->members())
      if (m->kind == SAssetLibrary::Kind::Bitmap && m->bitmap) return m->bitmap;
  SLoger::WARNING("SLoaderAssets.GetPictureFile -> loaded file is not bitmap -> " + iCurrent.iPath);
  return platform::Bitmap::Make(1, 1, true, 0);
}

SLoadedData SLoaderAssets::_data() {
  // Replacement data wins whatever the current type is.
  if (iOverride) return *iOverride;
  const std::string& t = iCurrent.iType;
  if (t == FILE_MOVIE) return GetMovieFile();
  if (t == FILE_PICTURE) return GetPictureFile();
  if (t == FILE_SOUND) return GetSoundFile();
  if (t == FILE_XML) return GetXMLFile();
  if (t == FILE_BYTES) return GetByteArray();
  return {};
}

int SLoaderAssets::_loadedBytes() const {
  return iXML->_loadedBytes() + iMovie->_loadedBytes() + iSound->_loadedBytes() + iBytes->_loadedBytes();
}

void SLoaderAssets::Free() {
  // The flag and the callbacks go first, so that a report made while the loaders are being freed
  // neither reaches the owner nor starts another task. The queue cannot be used again afterwards:
  // Load returns without queuing.
  iFreed = true;
  iComplete = nullptr;
  iError = nullptr;
  iPending.clear();
  iXML->Free();
  iMovie->Free();
  iSound->Free();
  iBytes->Free();
}

}  // namespace SDK::LOADER
