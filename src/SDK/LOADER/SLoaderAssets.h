#pragma once
// The file-loading queue: tasks run one at a time in order, through one loader per kind of
// file; results may be registered in the resource registry. Data put into the embed maps is
// used in place of a file and completes inside the call that started the task.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "SDK/LOADER/SLoaderBase.h"

namespace SDK::LOADER {

class SLoaderXML;
class SLoaderMovie;
class SLoaderSound;
class SLoaderBytes;

class SLoaderAssets {
 public:
  inline static const std::string FILE_XML = "xml";
  inline static const std::string FILE_MOVIE = "movie";
  inline static const std::string FILE_PICTURE = "pic";
  inline static const std::string FILE_SOUND = "sound";
  inline static const std::string FILE_BYTES = "bytes";

  static SEmbedMap LIST_EMBED_MOVIE, LIST_EMBED_XML, LIST_EMBED_SOUND, LIST_EMBED_BYTES;

  SLoaderAssets(std::function<void()> aComplete, std::function<void()> aError);
  ~SLoaderAssets();

  static std::string TypeFileByExt(const std::string& aPath);
  static void AddEmbedFiles(const std::string& aType, const std::string& aKey, SLoadedData aData);
  static void RemoveEmbedData(const std::string& aType, const std::string& aKey);

  // Throws for a type outside the five.
  void Load(const std::string& aType, const std::string& aID, const std::string& aPath, bool aNeedAddResource,
            bool aNeedClear, bool aCheckPolicy = false);

  const std::string& _id() const { return iCurrent.iID; }
  const std::string& _type() const { return iCurrent.iType; }
  const std::string& _path() const { return iCurrent.iPath; }
  SLoadedData _data();
  void _data(SLoadedData aData) { iOverride = std::move(aData); }
  int _loadedBytes() const;

  platform::XmlDoc GetXMLFile();
  platform::SRef<SAssetLibrary> GetMovieFile();
  platform::SRef<platform::Bitmap> GetPictureFile();
  std::shared_ptr<SSoundFile> GetSoundFile();
  Bytes GetByteArray();

  bool running() const { return iInFlight || !iPending.empty(); }
  void Free();

 private:
  struct QTaskItem {
    std::string iType, iID, iPath;
    bool iNeedAddResource = false, iNeedClear = false, iCheckPolicy = false;
  };
  void StartNext();
  void OnComplete();
  void OnError();
  void AfterTask();
  bool TypeIs(const std::string& aType, const char* getter);
  static SEmbedMap* MapOf(const std::string& aType);

  std::function<void()> iComplete, iError;
  std::unique_ptr<SLoaderXML> iXML;
  std::unique_ptr<SLoaderMovie> iMovie;
  std::unique_ptr<SLoaderSound> iSound;
  std::unique_ptr<SLoaderBytes> iBytes;
  std::deque<QTaskItem> iPending;
  QTaskItem iCurrent;
  bool iInFlight = false;
  bool iFreed = false;
  std::optional<SLoadedData> iOverride;
  std::shared_ptr<bool> iAlive = std::make_shared<bool>(true);
};

}  // namespace SDK::LOADER
