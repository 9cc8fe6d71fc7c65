/*
 * Lays images out on pages, then paints the pages. Pack turns the gathered lists into per-page
 * lists in which one index stands for the same image throughout. It works on cells that include a
 * border and takes the border off at the end. MakeAtlas reads only that result, so it has to
 * follow Pack; the completion callback is the first point where it can run.
 */
#include "SDK/LOADER/QAtlasImage.h"

#include <algorithm>

#include "SDK/DEBUG/SLoger.h"
#include "SDK/UTIL/MaxRectPacker.h"
#include "platform/Platform.h"

namespace SDK::LOADER {

using DEBUG::SLoger;
using platform::Rect;
using UTIL::MaxRectPacker;

QAtlasImage::QAtlasImage(int aMaxWidth, int aMaxHeight, int aMinWidth, int aMinHeight,
                         std::vector<QResInfo> aListRes, Complete aComplete,
                         std::vector<platform::SRef<platform::Bitmap>> aListBd, std::optional<platform::Point> aDp,
                         bool aTrimPages, std::vector<std::shared_ptr<const Drawn>> aListDrawn)
    : iMaxWidth(aMaxWidth),
      iMaxHeight(aMaxHeight),
      iMinWidth(aMinWidth),
      iMinHeight(aMinHeight),
      iListRes(std::move(aListRes)),
      iComplete(std::move(aComplete)),
      iStart(platform::Platform::Now()),
      iTrimPages(aTrimPages) {
  // Without bitmaps nothing is packed here: the caller fills the gathered lists and calls Pack
  // itself.
  if (aListBd.empty()) return;
  if (aListBd.size() != iListRes.size())
    SLoger::WARNING("QAtlasImage.constructor -> listBd.length (" + std::to_string(aListBd.size()) +
                    ") != listRes.length (" + std::to_string(iListRes.size()) + ")");
  // A shorter bitmap list leaves the entries without a bitmap out.
  for (size_t i = 0; i < iListRes.size() && i < aListBd.size(); ++i) {
    std::shared_ptr<const Drawn> drawn = !aListBd[i] && i < aListDrawn.size() ? aListDrawn[i] : nullptr;
    if (!aListBd[i] && !drawn) continue;
    gatheredBitmaps.push_back(aListBd[i]);
    // Padding with nulls keeps this list in step with gatheredBitmaps, since both are read with
    // the same index.
    gatheredDrawn.resize(gatheredBitmaps.size());
    gatheredDrawn.back() = drawn;
    gatheredNames.push_back(iListRes[i].iResID);
    gatheredPaths.push_back(iListRes[i].iPath);
    gatheredDp.push_back(aDp);
  }
  Pack();
}

// Replays the cells in order into an empty packer of the given size. On failure out holds only
// part of the cells, so callers must use it only after true.
bool QAtlasImage::FitsAll(const std::vector<Rect>& cells, double w, double h, std::vector<Rect>& out) const {
  MaxRectPacker packer(w, h);
  out.clear();
  for (const Rect& c : cells) {
    auto r = packer.quickInsert(c.width, c.height);
    if (!r) return false;
    out.push_back(*r);
  }
  return true;
}

void QAtlasImage::Pack() {
  std::vector<MaxRectPacker> packers;
  struct Item {
    size_t gathered;
    Rect cell;
  };
  std::vector<std::vector<Item>> pages;
  // Gatherers may leave gatheredDrawn short; a missing position reads as null.
  auto drawnOf = [&](size_t i) { return i < gatheredDrawn.size() ? gatheredDrawn[i] : nullptr; };
  for (size_t i = 0; i < gatheredBitmaps.size(); ++i) {
    const auto& bd = gatheredBitmaps[i];
    const auto drawn = drawnOf(i);
    if (!bd && !drawn) continue;
    // The border is added on both sides: a 100x50 image takes a 102x52 cell, which leaves two
    // pixels between neighbouring images.
    double cw = (bd ? bd->width() : drawn->width) + 2 * BORDER, ch = (bd ? bd->height() : drawn->height) + 2 * BORDER;
    bool placed = false;
    for (size_t p = 0; p < packers.size() && !placed; ++p) {
      if (auto r = packers[p].quickInsert(cw, ch)) {
        pages[p].push_back({i, *r});
        placed = true;
      }
    }
    if (placed) continue;
    packers.emplace_back(iMaxWidth, iMaxHeight);
    pages.emplace_back();
    // An image larger than an empty page is logged and left out, while its new page stays open for
    // later images.
    if (auto r = packers.back().quickInsert(cw, ch)) pages.back().push_back({i, *r});
    else SLoger::ERROR("SAtlasGenerate.CreateAtlasFiles -> bitmap no left");
  }

  _listImage.assign(pages.size(), Page{});
  _listRes.assign(pages.size(), {});
  _listRect.assign(pages.size(), {});
  _listPath.assign(pages.size(), {});
  _listDp.assign(pages.size(), {});
  for (size_t p = 0; p < pages.size(); ++p) {
    _listImage[p].rect = {0, 0, double(iMaxWidth), double(iMaxHeight)};
    for (const Item& it : pages[p]) {
      _listRes[p].push_back(gatheredNames[it.gathered]);
      _listRect[p].push_back(it.cell);
      _listPath[p].push_back(gatheredPaths[it.gathered]);
      _listDp[p].push_back(gatheredDp[it.gathered]);
      _listImage[p].images.push_back({gatheredBitmaps[it.gathered], {}, drawnOf(it.gathered)});
    }
  }
  // Shrinking and trimming both need the full cells, so they come before the border is removed.
  if (!pages.empty()) ShrinkLastPage();
  if (iTrimPages) TrimPages();

  for (size_t p = 0; p < _listRect.size(); ++p)
    for (size_t k = 0; k < _listRect[p].size(); ++k) {
      // The rectangle now covers the image alone: the cell 0,0,102,52 becomes 1,1,100,50, and the
      // image is painted at 1,1.
      Rect& r = _listRect[p][k];
      r = {r.x + BORDER, r.y + BORDER, r.width - 2 * BORDER, r.height - 2 * BORDER};
      _listImage[p].images[k].pos = {r.x, r.y};
    }
  SLoger::LOG("QAtlasImage.OnCollectBitmaps -> t = " + std::to_string(platform::Platform::Now() - iStart));
  // The callback is held in a local while it runs, and nothing touches the members after it.
  if (auto done = std::move(iComplete)) done(*this);
}

// Halves one side at a time and keeps the last size that held all cells. From 1024x1024 it tries
// 512x1024. If that fails, the width goes back to 1024 and 1024x512 is tried; if that fails too,
// the search ends.
void QAtlasImage::ShrinkLastPage() {
  const std::vector<Rect> cells = _listRect.back();
  double w = iMaxWidth, h = iMaxHeight;
  bool found = false, widthRestored = false, widthHalved = false;
  std::vector<Rect> trial, best;
  double bestW = w, bestH = h;
  while (w > iMinWidth && h > iMinHeight) {
    // After a restored width the height has to be halved next, or the same failing size would be
    // tried again.
    if (w >= h && w / 2 >= iMinWidth && !widthRestored) {
      w /= 2;
      widthHalved = true;
    } else if (h / 2 >= iMinHeight) {
      h /= 2;
      widthHalved = false;
    } else {
      break;
    }
    if (FitsAll(cells, w, h, trial)) {
      found = true;
      best = trial;
      bestW = w;
      bestH = h;
      widthRestored = false;
    } else if (widthHalved) {
      w *= 2;
      widthRestored = true;
    } else {
      break;
    }
  }
  if (!found) return;
  _listImage.back().rect = {0, 0, bestW, bestH};
  // FitsAll keeps the order of the cells, so the new rectangles still match the names and images
  // by index.
  _listRect.back() = best;
}

void QAtlasImage::TrimPages() {
  // Every page is allocated, cleared and uploaded whole, so the unused band below and beside
  // its images is pure cost.
  for (size_t p = 0; p < _listImage.size(); ++p) {
    // Starting from 1 gives a page without images a size of 1x1 rather than zero.
    double w = 1, h = 1;
    for (const Rect& r : _listRect[p]) {
      w = std::max(w, r.right());
      h = std::max(h, r.bottom());
    }
    Rect& page = _listImage[p].rect;
    page.width = std::min(page.width, w);
    page.height = std::min(page.height, h);
  }
}

void QAtlasImage::MakeAtlas() {
  _listAtlas.clear();
  int start = platform::Platform::Now();
  for (const Page& page : _listImage) {
    // The casts lose nothing as long as the page sides are whole numbers.
    auto bmp = platform::Bitmap::Make(int(page.rect.width), int(page.rect.height), true, 0);
    for (const Placed& pl : page.images) {
      if (pl.bitmap) bmp->copyPixels(*pl.bitmap, pl.bitmap->rect(), pl.pos);
      else if (pl.drawn && pl.drawn->draw) pl.drawn->draw(*bmp, int(pl.pos.x), int(pl.pos.y));
    }
    bmp->touch();
    _listAtlas.push_back(bmp);
  }
  SLoger::LOG("QAtlasImage.MakeAtlas -> " + std::to_string(platform::Platform::Now() - start));
}

}  // namespace SDK::LOADER
