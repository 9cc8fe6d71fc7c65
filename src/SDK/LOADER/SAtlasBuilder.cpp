/*
 * Collects the images a UI description needs, has them packed into atlas pages, and offers each
 * page as a bitmap with an XML description. CreateAtlasFiles starts the run. Bitmaps handed in are
 * packed at once; otherwise GatherImages reads the resources in steps and calls Pack after the
 * last one. Both ways end in OnPacked, which paints the pages, writes their descriptions and calls
 * the pending callback.
 */
#include "SDK/LOADER/SAtlasBuilder.h"

#include <algorithm>

#include "SDK/CORE/SApplication.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/LOADER/SBuilderUI.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/UTIL/SThread.h"
#include "SDK/UTIL/ShortNumber.h"

namespace SDK::LOADER {

using DEBUG::SLoger;
using UTIL::ShortNumber;

SAtlasBuilder::SAtlasBuilder(platform::XmlDoc aUI, std::string aBaseURL)
    : iUI(std::move(aUI)), iBaseURL(std::move(aBaseURL)) {
  if (!iUI || !iUI->document_element()) return;
  std::vector<std::string> keys;
  for (pugi::xml_node item : iUI->document_element().children("item"))
    for (auto& r : SBuilderUI::CollectResource(item)) {
      // The first use of a resource sets its place in the list. The same id under two paths makes
      // two keys and is kept twice.
      if (std::find(keys.begin(), keys.end(), r.toString()) != keys.end()) continue;
      keys.push_back(r.toString());
      iListRes.push_back(r);
    }
}

void SAtlasBuilder::CreateAtlasFiles(Complete aFuncComplete, std::optional<std::vector<QResInfo>> aListRes,
                                     std::vector<platform::SRef<platform::Bitmap>> aListBd,
                                     std::optional<platform::Point> aDp,
                                     std::vector<std::shared_ptr<const QAtlasImage::Drawn>> aListDrawn) {
  SLoger::LOG("--- SAtlasBuilder.CreateAtlasFiles (" + iBaseURL + ") ---");
  if (aListRes) iListRes = std::move(*aListRes);
  // With nothing to pack the callback runs at once, and the image and XML lists stay as they were.
  if (iListRes.empty()) {
    if (aFuncComplete) aFuncComplete(*this);
    return;
  }
  // Must be set before the atlas is made: with bitmaps handed in, its constructor packs and
  // OnPacked takes iPending before make_unique returns.
  iPending = std::move(aFuncComplete);
  // Noted now, because the list is moved away in the next statement.
  bool handedIn = !aListBd.empty();
  iAtlas = std::make_unique<QAtlasImage>(
      iMaxSide, iMaxSide, MIN_WIDTH, MIN_HEIGHT, iListRes, [this](QAtlasImage& a) { OnPacked(a); },
      std::move(aListBd), aDp, iTrimPages, std::move(aListDrawn));
  if (!handedIn) GatherImages(*iAtlas);
}

void SAtlasBuilder::GatherImages(QAtlasImage& atlas) {
  // The steps may run after this call has returned, so each one checks the weak pointer before it
  // touches the builder or the atlas.
  std::weak_ptr<int> alive = iAlive;
  // The steps index into their own copy, so the range stays right even if iListRes changes.
  auto list = std::make_shared<std::vector<QResInfo>>(iListRes);
  QAtlasImage* target = &atlas;
  UTIL::SThread::Create(
      0, double(list->size()) - 1, 1, 100, 3,
      [this, alive, list, target](double i, const platform::SParams&) {
        if (alive.lock()) GatherOne(*target, (*list)[size_t(i)]);
      },
      nullptr,
      [alive, target](const platform::SParams&) {
        if (alive.lock()) target->Pack();
      });
}

void SAtlasBuilder::GatherOne(QAtlasImage& atlas, const QResInfo& info) {
  auto* res = SResource::instance();
  if (!res) return;
  const std::string& id = info.iResID;
  // Adds one image to the four parallel lists, which must grow together. A texture without a
  // bitmap adds nothing. The path and dp come from the texture, not from the request.
  auto take = [&](const std::string& name, const std::shared_ptr<CORE::STexture>& tex) {
    if (!tex) return;
    if (auto bd = tex->bitmapData()) {
      atlas.gatheredBitmaps.push_back(bd);
      atlas.gatheredNames.push_back(name);
      atlas.gatheredPaths.push_back(tex->iPath);
      atlas.gatheredDp.push_back(tex->dp);
    }
  };
  // Images read now stay CPU bitmaps, marked temporary: only around this one read.
  SResource::IS_NEED_CREATE_TEXTURE = false;
  // For "$mask|ball|ring" the second bar is at 10, giving "ball" and "ring". An id with a further
  // bar is ignored.
  if (id.rfind("$mask|", 0) == 0) {
    size_t a = id.find('|', 6);
    if (a != std::string::npos && id.find('|', a + 1) == std::string::npos)
      if (auto img = res->ApplyMask(id.substr(6, a - 6), id.substr(a + 1), true, false, info.iPath))
        take(img->_id(), img->_texture());
  } else if (id.rfind("$movie|", 0) == 0) {
    // "$movie|run" takes every frame, named "$movie|run|0", "$movie|run|1" and so on.
    // "$movie|run|2" takes that frame alone under its own id, and nothing when the number is
    // missing or out of range.
    std::string rest = id.substr(7);
    size_t bar = rest.find('|');
    std::string clip = rest.substr(0, bar);
    auto frames = res->GetFrameTextures(clip, true, info.iPath);
    if (bar == std::string::npos) {
      for (size_t f = 0; f < frames.size(); ++f) take("$movie|" + clip + "|" + std::to_string(f), frames[f]);
    } else if (auto n = platform::ParseNumber(rest.substr(bar + 1)); n && *n >= 0 && *n < double(frames.size())) {
      take(id, frames[size_t(*n)]);
    }
  } else if (auto img = res->GetBitmap(id, true, info.iPath)) {
    take(id, img->_texture());
  }
  // Each branch has to reach this line: a return added above would leave the flag off for later
  // reads.
  SResource::IS_NEED_CREATE_TEXTURE = true;
}

std::string SAtlasBuilder::PageDescription(const QAtlasImage& atlas, size_t n, const std::string& baseURL) {
  const auto& page = atlas._listImage[n];
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas scale=\"" +
                  ShortNumber(CORE::SApplication::SCALE) + "\" format=\"" + SResource::ATLAS_IMAGE_FORMAT + "\" width=\"" +
                  ShortNumber(page.rect.width) + "\" height=\"" + ShortNumber(page.rect.height) + "\" imagePath=\"" +
                  baseURL + std::to_string(n) + ".png\">\n";
  // Ids and paths go between double quotes, so an apostrophe can stay. Working by character keeps
  // the ampersand of a replacement from being escaped again.
  auto esc = [](const std::string& v) {
    std::string o;
    for (char c : v) {
      switch (c) {
        case '&': o += "&amp;"; break;
        case '<': o += "&lt;"; break;
        case '>': o += "&gt;"; break;
        case '"': o += "&quot;"; break;
        default: o += c;
      }
    }
    return o;
  };
  for (size_t k = 0; k < atlas._listRes[n].size(); ++k) {
    const auto& r = atlas._listRect[n][k];
    s += "  <SubTexture name=\"" + esc(atlas._listRes[n][k]) + "\" src=\"" + esc(atlas._listPath[n][k]) + "\"";
    // The offset attributes appear only for images that carry one.
    if (const auto& dp = atlas._listDp[n][k]) s += " dx=\"" + ShortNumber(dp->x) + "\" dy=\"" + ShortNumber(dp->y) + "\"";
    s += " x=\"" + ShortNumber(r.x) + "\" y=\"" + ShortNumber(r.y) + "\" width=\"" + ShortNumber(r.width) +
         "\" height=\"" + ShortNumber(r.height) + "\"/>\n";
  }
  return s + "</TextureAtlas>";
}

void SAtlasBuilder::OnPacked(QAtlasImage& atlas) {
  // Painting comes first, as the loop below reads _listAtlas. The parameter is used because iAtlas
  // may not be assigned yet.
  atlas.MakeAtlas();
  iListImage.clear();
  iListXML.clear();
  for (size_t n = 0; n < atlas._listImage.size(); ++n) {
    iListXML.push_back(platform::ParseXml(PageDescription(atlas, n, iBaseURL)));
    iListImage.push_back(atlas._listAtlas[n]);
    SLoger::LOG("--- atlas:" + std::to_string(n) + " " + ShortNumber(atlas._listImage[n].rect.width) + "x" +
                ShortNumber(atlas._listImage[n].rect.height) + " ---");
  }
  SLoger::LOG(std::string(43, '-'));
  // Taken out and cleared before the call, so a callback that starts another run does not have its
  // new iPending wiped.
  auto pending = std::move(iPending);
  iPending = nullptr;
  if (pending) pending(*this);
}

}  // namespace SDK::LOADER
