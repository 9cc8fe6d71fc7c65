#pragma once
// Packs gathered bitmaps into atlas pages: first fit over the open pages, a new page when none
// has room, then the last page shrunk to the smallest size that still holds it. With page
// trimming every page is then cut to the extent its images reach.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SDK/LOADER/QResInfo.h"
#include "platform/Bitmap.h"
#include "platform/Geometry.h"

namespace SDK::LOADER {

class QAtlasImage {
 public:
  using Complete = std::function<void(QAtlasImage&)>;

  // An image without a bitmap of its own, drawn straight into its page at (x, y) when the
  // page is made; the page is transparent there.
  struct Drawn {
    int width = 0, height = 0;
    std::function<void(platform::Bitmap& page, int x, int y)> draw;
  };

  // With `listBd` the bitmaps are paired with the entries by position and packing runs at once;
  // an entry without a bitmap takes the image of `listDrawn` at its position, if any.
  QAtlasImage(int aMaxWidth, int aMaxHeight, int aMinWidth, int aMinHeight, std::vector<QResInfo> aListRes,
              Complete aComplete, std::vector<platform::SRef<platform::Bitmap>> aListBd = {},
              std::optional<platform::Point> aDp = std::nullopt, bool aTrimPages = false,
              std::vector<std::shared_ptr<const Drawn>> aListDrawn = {});

  // Packs what has been gathered and calls back; for gatherers that fill the lists themselves.
  void Pack();
  // Draws the page bitmaps.
  void MakeAtlas();

  struct Placed {
    platform::SRef<platform::Bitmap> bitmap;  // or, when null, `drawn`
    platform::Point pos;
    std::shared_ptr<const Drawn> drawn;
  };
  struct Page {
    platform::Rect rect;
    std::vector<Placed> images;
  };

  // Gathered, in gathering order (input of Pack). An entry whose bitmap is null is the drawn
  // image at its position in gatheredDrawn, which may be shorter.
  std::vector<platform::SRef<platform::Bitmap>> gatheredBitmaps;
  std::vector<std::shared_ptr<const Drawn>> gatheredDrawn;
  std::vector<std::string> gatheredNames, gatheredPaths;
  std::vector<std::optional<platform::Point>> gatheredDp;

  // Per page, per image in packing order.
  std::vector<platform::SRef<platform::Bitmap>> _listAtlas;
  std::vector<std::vector<std::string>> _listRes;
  std::vector<std::vector<platform::Rect>> _listRect;
  std::vector<std::vector<std::string>> _listPath;
  std::vector<std::vector<std::optional<platform::Point>>> _listDp;
  std::vector<Page> _listImage;

  static constexpr int BORDER = 1;

 private:
  bool FitsAll(const std::vector<platform::Rect>& cells, double w, double h, std::vector<platform::Rect>& out) const;
  void ShrinkLastPage();
  void TrimPages();

  int iMaxWidth, iMaxHeight, iMinWidth, iMinHeight;
  std::vector<QResInfo> iListRes;
  Complete iComplete;
  int iStart = 0;
  bool iTrimPages = false;
};

}  // namespace SDK::LOADER
