#pragma once
// Packs a set of images into texture-atlas pages of at most 2048 x 2048 pixels and writes a
// page description for each. Handed-in bitmaps are packed inside CreateAtlasFiles; images
// named only by id are gathered by GatherImages, which a loader-aware builder provides.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SDK/LOADER/QAtlasImage.h"
#include "SDK/LOADER/QResInfo.h"
#include "platform/Bitmap.h"
#include "platform/Xml.h"

namespace SDK::LOADER {

class SAtlasBuilder {
 public:
  using Complete = std::function<void(SAtlasBuilder&)>;

  static constexpr int MAX_WIDTH = 2048, MAX_HEIGHT = 2048, MIN_WIDTH = 128, MIN_HEIGHT = 128;

  // Lists the images that the layout's items need, without repeats (first of each kept).
  SAtlasBuilder(platform::XmlDoc aUI, std::string aBaseURL);
  virtual ~SAtlasBuilder() = default;

  // Builds the pages; calls back with the builder exactly once per build that starts, at
  // once for an empty list (the page lists then stay as they were). Entries without a
  // bitmap in `aListBd` may be drawn into their page by `aListDrawn` at their position.
  void CreateAtlasFiles(Complete aFuncComplete, std::optional<std::vector<QResInfo>> aListRes = std::nullopt,
                        std::vector<platform::SRef<platform::Bitmap>> aListBd = {},
                        std::optional<platform::Point> aDp = std::nullopt,
                        std::vector<std::shared_ptr<const QAtlasImage::Drawn>> aListDrawn = {});

  const std::vector<QResInfo>& listRes() const { return iListRes; }
  const std::vector<platform::SRef<platform::Bitmap>>& listImage() const { return iListImage; }
  const std::vector<platform::XmlDoc>& listXML() const { return iListXML; }
  const std::string& baseURL() const { return iBaseURL; }
  // Largest page side: MAX_WIDTH unless a caller with larger pictures raises it.
  void maxPageSide(int side) { iMaxSide = side; }
  int maxPageSide() const { return iMaxSide; }
  // Pages cut to the extent of what they hold rather than kept at a power-of-two side.
  void trimPages(bool on) { iTrimPages = on; }
  bool needSave = false;

  // The page description text of one page, as it is parsed into listXML.
  static std::string PageDescription(const QAtlasImage& atlas, size_t page, const std::string& baseURL);

 protected:
  // Gathers the images of the list from the resource registry into `atlas` (its gathered*
  // lists), one entry a step in time slices over frames, then calls atlas.Pack().
  virtual void GatherImages(QAtlasImage& atlas);
  void GatherOne(QAtlasImage& atlas, const QResInfo& info);

  platform::XmlDoc iUI;
  std::vector<QResInfo> iListRes;

 private:
  void OnPacked(QAtlasImage& atlas);

  std::string iBaseURL;
  int iMaxSide = MAX_WIDTH;
  bool iTrimPages = false;
  Complete iPending;
  std::unique_ptr<QAtlasImage> iAtlas;
  std::vector<platform::SRef<platform::Bitmap>> iListImage;
  std::vector<platform::XmlDoc> iListXML;
  std::shared_ptr<int> iAlive = std::make_shared<int>(0);  // gathering slices outlive nothing
};

}  // namespace SDK::LOADER
