#pragma once
// The start-up pass that keeps atlas pages of "save_sd" windows in private storage: it reads
// the stored pages, builds and saves those missing or outdated, reads them back, and points
// the window's descriptor node at them.
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "SDK/GAME/SFileSystem.h"
#include "platform/Bitmap.h"
#include "platform/Xml.h"

namespace SDK::LOADER {

class SAtlasBuilder;
class SLoaderAssets;

struct QPath {
  std::string iPath, iID, iTypeFile, iTypeRes;
};

struct QFile {
  std::string type;  // "text" or "bytes"
  std::string path;
  SDK::GAME::SFileData data;
};

struct QAtlasItem {
  pugi::xml_node iResInfo;
  std::string iUI;
  std::shared_ptr<SAtlasBuilder> builder;
  std::string folder;
  bool isLoadComplete = false;
  bool isAtlasExists = false;
  std::vector<platform::XmlDoc> listLoadAtlasXml;
  std::vector<std::string> listLoadAtlasText;

  // Reads the stored pages through the file system (none: nothing is read).
  void StartLoadingAtlas(SDK::GAME::SFileSystem* aFiles);
  // Rewrites the res node to load the kept pages; unchanged without any.
  void GenerateNewResourceXML();
};

class SAtlasGenerate : public std::enable_shared_from_this<SAtlasGenerate> {
 public:
  static constexpr int STATE_NONE = 0, STATE_UI = 1, STATE_RES = 2, STATE_LOAD_TEXTURES_FIRST = 3,
                       STATE_LOAD_TEXTURES_SECOND = 4;
  static constexpr int TIME_WAIT_LOAD_ATLAS = 200;
  inline static const std::string TEMP_RES_ID = "TEMP_RES_ID";

  SAtlasGenerate(platform::XmlDoc aResXML, std::function<void()> aComplete, bool aBuildFlag);
  ~SAtlasGenerate();
  void StartAnalise();
  int state() const { return iState; }

  // Puts the pass in the resource manager's start-up and lets set loading read stored pages
  // through the mobile shell's file system.
  static void Install();
  // The file system the pass uses: the mobile shell's, or one given by tests.
  static SDK::GAME::SFileSystem* FileSystem();
  static void SetFileSystemForTests(SDK::GAME::SFileSystem* aFiles) { sFilesForTests = aFiles; }

  // The description text with the pixels' checksum that later readings verify.
  static std::string StampDescription(const std::string& aText, const SDK::GAME::ByteArray& aPixels);
  // The page's pixels in the stored "bytes" form: A, R, G, B per pixel, straight alpha.
  static SDK::GAME::ByteArray PagePixels(const platform::Bitmap& aPage);

 private:
  void LoadNext();
  void OnFileLoaded(bool ok);
  void CollectUI();
  void LoadAllArt();
  void ReadStoredPages();
  void DecideNext();
  void OnBuilt(QAtlasItem& aItem, SAtlasBuilder& aBuilder);
  void SaveFiles();
  void AfterSaving();
  void End();

  platform::XmlDoc iResXML;
  std::function<void()> iComplete;
  bool iBuildFlag = false;
  std::unique_ptr<SLoaderAssets> iLoader;
  int iState = STATE_NONE;
  std::vector<QPath> iListFiles;
  std::vector<QAtlasItem> iListAtlas;
  size_t iDecide = 0;
  bool iAnyBuilt = false;
  std::vector<QFile> iSave;
  std::vector<std::string> iDelete;
  bool iEnded = false;
  bool iInLoad = false, iAgain = false;
  static SDK::GAME::SFileSystem* sFilesForTests;
};

}  // namespace SDK::LOADER
