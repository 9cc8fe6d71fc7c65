#pragma once
// The resource registry: every image, XML document, loaded library file and raw file by id.
// Images live in an ordered list of bitmap libraries, newest first; files in three maps. It
// is also the front door of resource-set loading (the loading manager does the work).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SDK/CORE/IResourceRegistry.h"
#include "SDK/CORE/SBitmap.h"
#include "SDK/CORE/STexture.h"
#include "SDK/LOADER/SBitmapAssets.h"
#include "platform/Object.h"
#include "platform/Xml.h"

namespace SDK::CORE {
class SWindow;
class SFrameClip;
}  // namespace SDK::CORE

namespace SDK::LOADER {

class SManagerResource;

class SResource : public SDK::CORE::IResourceRegistry {
 public:
  inline static const std::string ATLAS_GENERATE_NONE = "none";
  inline static const std::string ATLAS_GENERATE_SAVE_SD = "save_sd";
  inline static const std::string ATLAS_GENERATE_SAVE_RAM = "save_ram";
  inline static const std::string ATLAS_GENERATE_LOAD_RAM = "load_ram";
  inline static const std::string IMAGE_PNG = "png";
  inline static const std::string IMAGE_BYTES = "bytes";
  inline static std::string ATLAS_IMAGE_FORMAT = "bytes";
  inline static const std::string STORAGE_SD = "sd";
  inline static const std::string STORAGE_NET = "net";
  inline static const std::string PICTURE_ASSETS = "pictureAssets";
  inline static bool IS_NEED_CREATE_TEXTURE = true;
  inline static bool DEBUG_RESOURCE_TRACE = false;
  inline static bool DEBUG_BITMAP_NO_ATLAS = false;
  inline static bool DEBUG_SAVE_ATLAS = false;

  // Creates the registry for a design size of aAppWidth x aAppHeight over art made for
  // aResWidth x aResHeight, at `aScale` pixels per design unit. Throws when one exists.
  static void Initialize(double aResWidth, double aResHeight, int aAppWidth, int aAppHeight, double aScale = 1);
  // The same with the shell's design size and scale, which the shell sets first.
  static void Initialize(double aResWidth, double aResHeight);
  static SResource* instance() { return sInstance.get(); }
  static std::string GetResourceID(const platform::Object& aObject) { return aObject.QualifiedClassName(); }
  static std::string GetResourceID(const platform::ClassInfo& aClass) { return aClass.QualifiedName(); }

  SResource();
  ~SResource() override;

  // Libraries and images.
  std::shared_ptr<SBitmapAssets> AddBitmapLibrary(const platform::SRef<SAssetLibrary>& ld, const std::string& aResID,
                                                  const std::string& aPath, bool aNeedClear);
  void AddResource(const std::shared_ptr<SBitmapAssets>& a_asset);
  platform::SRef<SDK::CORE::SBitmap> GetBitmap(const std::string& aID, bool aNeedClear = true,
                                                const std::string& aPath = "");
  platform::SRef<SDK::CORE::SFrameClip> GetFrameClip(const std::string& aID, bool aNeedClear = true,
                                                     const std::string& aPath = "", bool aPlaying = true);
  std::vector<std::shared_ptr<SDK::CORE::STexture>> GetFrameTextures(const std::string& aID, bool aNeedClear = true,
                                                                     const std::string& aPath = "");
  SRawAsset GetRawFromLibrary(const std::string& aID, const std::string& aPath = "");
  std::shared_ptr<SDK::CORE::STexture> GetTexture(const std::string& aID, const std::string& aPath = "");
  platform::SRef<SDK::CORE::SBitmap> ApplyMask(const std::string& srcID, const std::string& maskID, bool aNeedClear,
                                                bool invert = false, const std::string& aPath = "");
  void AddPictureFile(const std::string& aPicID, const platform::SRef<platform::Bitmap>& aPic, bool aDisableScale,
                      bool aNeedClear, const std::string& aPath = "",
                      std::optional<platform::Point> dp = std::nullopt);
  platform::SRef<SDK::CORE::SBitmap> MakeBitmap(const platform::SRef<platform::Bitmap>& bd, bool aNeedClear,
                                                 const std::string& aPath = "",
                                                 std::optional<platform::Point> dp = std::nullopt);
  // Files every picture of one atlas page in a clearable atlas library of its own. False,
  // with a warning, when the page or its description is missing or malformed.
  bool AddAtlasPage(const platform::SRef<platform::Bitmap>& aPage, const std::string& aDescription, bool aNeedClear,
                    const std::string& aPath = "");
  bool IsExistLibrary(const std::string& aResID, bool aIsAtlasLibrary) const;
  const std::vector<std::shared_ptr<SBitmapAssets>>& libraries() const { return iListLibrary; }
  const std::shared_ptr<SBitmapAssets>& pictureAssets() const { return iPictureAssets; }
  void ClearTemporary();

  // Files.
  void AddXMLFile(const std::string& aID, const platform::XmlDoc& aXML, bool aNeedClear);
  void AddMovieFile(const std::string& aID, const platform::SRef<SAssetLibrary>& aMovie, bool aNeedClear);
  void AddRawFile(const std::string& aID, const Bytes& aRaw, bool aNeedClear);
  platform::XmlDoc GetXMLFile(const std::string& aID);
  platform::SRef<SAssetLibrary> GetMovieFile(const std::string& aID);
  Bytes GetRawFile(const std::string& aID);
  bool HasXMLFile(const std::string& aID) const { return iListXMLFiles.count(aID) > 0; }

  // Loading front door.
  void SetResourceXML(const std::string& aPath, const std::function<void()>& aFuncComplete,
                      bool aNeedCreateAtlas = true);
  void LoadResourceByNode(const pugi::xml_node& aNodeXML, const std::function<void()>& aFuncComplete,
                          const std::function<void()>& aFuncError, SDK::CORE::SWindow* aWnd);
  double CalcProcLoaded(const std::string& aResID) const;
  void DebugTraceResource(const std::string&) {}
  SManagerResource& manager() { return *iManagerResource; }

  // The calls of the framework core.
  void SetScale(double aScale) override;
  void ClearResource() override;
  void MemmoryCurrentResource(const std::string&) override {}
  void LoadResourceByID(const std::string& aResID, const std::function<void()>& aFuncComplete,
                        const std::function<void()>& aFuncError, SDK::CORE::SWindow* aWnd) override;
  void BuildUI(SDK::CORE::SWindow* aWnd, const platform::XmlDoc& aUI) override;

  double scale() const { return iScale; }
  double scaleRes() const { return iScaleRes; }
  uint32_t temporaryCounter() const { return iTemporaryCounter; }

  // Seam for tests: answers resource-set requests in place of the loading manager.
  using SetLoader = std::function<void(const std::string& aResID, std::function<void()> aFuncComplete,
                                       std::function<void()> aFuncError, SDK::CORE::SWindow* aWnd)>;
  void SetLoaderForTests(SetLoader loader) { iLoader = std::move(loader); }
  // For tests only: forgets the registry and the records shared by the loaders.
  static void ResetForTests();

 private:
  struct QResItem {
    std::string iID;
    std::shared_ptr<void> iData;
    bool iNeedClear;
  };
  template <class T>
  std::shared_ptr<T> GetFile(std::map<std::string, QResItem>& map, const std::string& aID, const char* what);
  void ClearFiles(std::map<std::string, QResItem>& map, const char* what);

  static std::unique_ptr<SResource> sInstance;
  double iScaleRes = 1;
  double iScale = 1;
  std::shared_ptr<SBitmapAssets> iPictureAssets;
  std::vector<std::shared_ptr<SBitmapAssets>> iListLibrary;
  std::map<std::string, QResItem> iListXMLFiles, iListMovieFile, iListRawFiles;
  std::unique_ptr<SManagerResource> iManagerResource;
  uint32_t iTemporaryCounter = 0;
  SetLoader iLoader;
};

}  // namespace SDK::LOADER
