#pragma once
// Loads one resource set: its UI layout (edited and localised copy), its items' files one by
// one through its own queue, then reads them into their registries in a fixed order of item
// types, cuts the set's atlas pages, builds an in-memory atlas where the set asks for one,
// makes its fonts and reports.
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SDK/LOADER/SBitmapAssets.h"
#include "SDK/LOADER/SLoaderBase.h"
#include "platform/Xml.h"
#include "platform/classic/Node.h"

namespace SDK::CORE {
class SWindow;
}

namespace SDK::LOADER {

class SLoaderAssets;
class SAtlasBuilder;

// Where a set's contents go outside the registry. Empty hooks drop what they would carry.
struct SResourceHandOver {
  std::function<void(const platform::XmlDoc& aXML, const std::string& aLanguage)> strings;
  std::function<void(const std::shared_ptr<SSoundFile>& aSound, const std::string& aID, const std::string& aGroup,
                     double aMaxVolume)>
      sound;
  struct GeneratedFont {
    std::string chars, name, fontCustomID;
    int fontSize = 12;
    bool bold = false, italic = false;
    int charMarginX = 0;
    double xoffset = 0, yoffset = 0, lineHeight = 0;
    pugi::xml_node item;     // the descriptor item, with its filter children
    std::string marginsX;    // "" for none
    SRawAsset textField;     // set when the font is drawn from a library text field
    bool fromTextField = false;
  };
  std::function<void(const GeneratedFont&)> generateFont;
  std::function<void(const std::string& aName, const platform::SRef<platform::Bitmap>& aPic,
                     const platform::XmlDoc& aXML)>
      addFonts;
  std::function<void()> unionFonts;
  // Bytes of a file in private storage (null when it is missing); none when the shell keeps
  // no stored files, and the path is then fetched like any other.
  std::function<std::optional<Bytes>(const std::string& aPath)> readStored;
  // The language code put in place of "[language]".
  std::function<std::string()> language;

  // Strings to the string table, sounds to the sound registry, fonts to the font registry, the
  // current language code.
  static SResourceHandOver Defaults();
};

// One file (or a font placeholder) of one descriptor item.
struct QTaskLoader {
  QTaskLoader(pugi::xml_node aNodeXML, std::string aPath, std::string aTypeFile, std::string aTaskType,
              std::string aMarker, bool aClear);
  pugi::xml_node iNodeXML;
  std::string iPath, iTypeFile, iTaskType, iMarker;
  SLoadedData iData;
  bool clear;
  bool skipError;
  std::string id;
  bool iStorageSD;
  std::string iImageFormat;
  bool needLoaded = true;
};

class SLoaderResource : public std::enable_shared_from_this<SLoaderResource> {
 public:
  inline static const std::string ITEM_BITMAP_LIBRARY = "bitmapLibrary";
  inline static const std::string ITEM_SOUND_LIBRARY = "soundLibrary";
  inline static const std::string ITEM_SOUND_FILES = "soundFile";
  inline static const std::string ITEM_LOCALIZED = "strings";
  inline static const std::string ITEM_XML_FILES = "xmlFile";
  inline static const std::string ITEM_IMAGE_FILES = "picFile";
  inline static const std::string ITEM_MOVIE_FILES = "movieFile";
  inline static const std::string ITEM_RAW_FILES = "rawFile";
  inline static const std::string ITEM_ATLAS_FILES = "atlas";
  inline static const std::string ITEM_BITMAP_FONT = "bitmapFont";
  static constexpr int STATE_UI = 0;
  static constexpr int STATE_RESOURCE = 1;
  static constexpr int TIME_THREAD_CALC = 100;
  static constexpr int TIME_THREAD_PAUSE = 3;

  static SResourceHandOver& HandOver();

  // `aOwner` keeps the element's document alive.
  static std::shared_ptr<SLoaderResource> Make(platform::XmlDoc aOwner, pugi::xml_node aNodeXML,
                                               std::function<void()> aFuncComplete, std::function<void()> aFuncError,
                                               SDK::CORE::SWindow* aWndUI);
  ~SLoaderResource();

  void StartLoading();
  double procLoaded() const;
  const platform::XmlDoc& uiXML() const { return iUI; }
  const std::string& _resID() const { return iResID; }
  void Free();

  // Clip frames of one atlas reading: clip id -> frames by number, and the page scale.
  struct Clip {
    std::map<int, std::shared_ptr<SDK::CORE::STexture>> frames;
    double scale = 1;
  };
  using ClipMap = std::map<std::string, Clip>;
  // Cuts one atlas page into textures of `aLib`; false when nothing on it is usable.
  static bool AddAtlas(const platform::SRef<platform::Bitmap>& aPic, const platform::XmlDoc& aXML, SBitmapAssets& aLib,
                       bool aClear, ClipMap& aClips, const std::string& aPath);
  // Files each clip's frames, from 0 as long as they follow without gap, under the clip id.
  static void SaveClips(SBitmapAssets& aLib, const ClipMap& aClips, bool aClear);

  // The records shared by every loader for the run.
  static std::set<std::string> sListResLoaded;
  static std::map<std::string, platform::XmlDoc> sListNodeXML;  // the element as the document's child
  static std::map<std::string, platform::XmlDoc> sListUiXML;
  static std::map<std::string, std::vector<std::string>> sListEmbedXML, sListEmbedPic;
  static std::set<std::string> sListModifyRes;
  static void ResetSharedForTests();

  // The load-once key of an item: MD5 of its serialised text.
  static std::string ItemKey(const pugi::xml_node& aItem);

 private:
  SLoaderResource(platform::XmlDoc aOwner, pugi::xml_node aNodeXML, std::function<void()> aFuncComplete,
                  std::function<void()> aFuncError, SDK::CORE::SWindow* aWndUI);

  void LoadingResource(platform::XmlDoc aLayout);
  void ModifyUI();
  bool CheckRestoreResXML();
  void InitTaskLoading();
  void LoadingNextFile();
  void LoadStep();
  void OnQueueComplete();
  void OnQueueError();
  void Fail();
  void ReadAllFiles();
  void AddSoundLibrary(const platform::SRef<SAssetLibrary>& aLib, const platform::XmlDoc& aList);
  void ReadAtlas();
  void ReadAtlasImageByID(size_t j);
  void ReadAtlasImageByEnd();
  void AnaliseAtlasGenerate();
  void OnCreateAtlasFiles(SAtlasBuilder& aBuilder);
  void ReadFonts();
  void Complete();
  std::string Lang(const std::string& aText) const;
  std::vector<QTaskLoader*> TasksOf(const std::string& aType);
  std::string Mode() const;
  void ReplaceNode(const pugi::xml_node& aSource);

  platform::XmlDoc iOwner;
  pugi::xml_node iNodeXML;
  std::string iResID;
  platform::XmlDoc iUI;
  std::unique_ptr<SLoaderAssets> iLoader;
  std::vector<QTaskLoader> iListTask;
  size_t iCurItem = 0;
  std::function<void()> iFuncComplete, iFuncError;
  platform::SWeak<SDK::CORE::SWindow> iWndUI;
  int iState = -1;
  bool iInNext = false, iAgain = false, iEnded = false;
  std::vector<std::string> iKeysAdded;
  std::vector<QTaskLoader> iCarriedFonts;
  std::shared_ptr<SBitmapAssets> iAtlasLibrary;
  ClipMap iClips;
  bool iClipsClear = true;
  std::vector<QTaskLoader*> iAtlasTasks;
  std::shared_ptr<SAtlasBuilder> iBuilder;
  int iTimeStart = 0;

};

}  // namespace SDK::LOADER
