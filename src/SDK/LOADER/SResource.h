#pragma once
// The resource registry: the calls the framework core makes of it, and a picture library
// that holds textures by id. The loading pipeline (manifest, asset libraries, layouts)
// plugs in behind these same calls.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "SDK/CORE/SBitmap.h"
#include "SDK/CORE/STexture.h"
#include "platform/Object.h"
#include "platform/Xml.h"

namespace SDK::CORE {
class SWindow;
}

namespace SDK::LOADER {

class SResource {
 public:
  static void Initialize(double aResWidth, double aResHeight);
  static SResource* instance() { return sInstance.get(); }
  // The qualified class name of an object or of a class.
  static std::string GetResourceID(const platform::Object& aObject) { return aObject.QualifiedClassName(); }
  static std::string GetResourceID(const platform::ClassInfo& aClass) { return aClass.QualifiedName(); }

  void SetScale(double aScale);
  double scale() const { return iScale; }
  double scaleRes() const { return iScaleRes; }
  void ClearResource();
  void MemmoryCurrentResource(const std::string&) {}
  // Without a resource manifest every set completes at once.
  void LoadResourceByID(const std::string& aResID, const std::function<void()>& aFuncComplete,
                        const std::function<void()>& aFuncError, SDK::CORE::SWindow* aWnd);

  // Images by id. Null, with the error logged, when no texture has the id.
  platform::SRef<SDK::CORE::SBitmap> GetBitmap(const std::string& aID, bool aNeedClear = true,
                                                const std::string& aPath = "");
  std::shared_ptr<SDK::CORE::STexture> GetTexture(const std::string& aID, const std::string& aPath = "");
  // Registers a bitmap as a picture under an id.
  void AddPictureFile(const std::string& aPicID, const platform::SRef<platform::Bitmap>& aPic, bool aNeedClear,
                      const std::string& aPath = "", std::optional<platform::Point> dp = std::nullopt);
  // Registers every picture of an atlas page under its name. False, with a warning, when the
  // page or its description is missing or malformed; malformed regions are skipped.
  bool AddAtlasPage(const platform::SRef<platform::Bitmap>& aPage, const std::string& aDescription, bool aNeedClear,
                    const std::string& aPath = "");

  // Seam for tests: answers resource-set requests in place of the loading pipeline.
  using SetLoader = std::function<void(const std::string& aResID, std::function<void()> aFuncComplete,
                                       std::function<void()> aFuncError, SDK::CORE::SWindow* aWnd)>;
  void SetLoaderForTests(SetLoader loader) { iLoader = std::move(loader); }

  // For tests only: forgets the registry.
  static void ResetForTests() { sInstance.reset(); }

 private:
  struct Picture {
    std::shared_ptr<SDK::CORE::STexture> texture;
    bool needClear;
  };
  static std::unique_ptr<SResource> sInstance;
  double iScaleRes = 1;
  double iScale = 1;
  std::map<std::string, Picture> iPictures;
  SetLoader iLoader;
};

}  // namespace SDK::LOADER
