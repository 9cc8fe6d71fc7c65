#include "SDK/LOADER/SAtlasBuilder.h"

#include "SDK/CORE/SApplication.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/UTIL/ShortNumber.h"

namespace SDK::LOADER {

using DEBUG::SLoger;
using UTIL::ShortNumber;

SAtlasBuilder::SAtlasBuilder(platform::XmlDoc aUI, std::string aBaseURL)
    : iUI(std::move(aUI)), iBaseURL(std::move(aBaseURL)) {}

void SAtlasBuilder::CreateAtlasFiles(Complete aFuncComplete, std::optional<std::vector<QResInfo>> aListRes,
                                     std::vector<platform::SRef<platform::Bitmap>> aListBd,
                                     std::optional<platform::Point> aDp) {
  SLoger::LOG("--- SAtlasBuilder.CreateAtlasFiles (" + iBaseURL + ") ---");
  if (aListRes) iListRes = std::move(*aListRes);
  if (iListRes.empty()) {
    if (aFuncComplete) aFuncComplete(*this);
    return;
  }
  iPending = std::move(aFuncComplete);
  bool handedIn = !aListBd.empty();
  iAtlas = std::make_unique<QAtlasImage>(
      MAX_WIDTH, MAX_HEIGHT, MIN_WIDTH, MIN_HEIGHT, iListRes, [this](QAtlasImage& a) { OnPacked(a); },
      std::move(aListBd), aDp);
  if (!handedIn) GatherImages(*iAtlas);
}

void SAtlasBuilder::GatherImages(QAtlasImage& atlas) { atlas.Pack(); }

std::string SAtlasBuilder::PageDescription(const QAtlasImage& atlas, size_t n, const std::string& baseURL) {
  const auto& page = atlas._listImage[n];
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas scale=\"" +
                  ShortNumber(CORE::SApplication::SCALE) + "\" format=\"bytes\" width=\"" +
                  ShortNumber(page.rect.width) + "\" height=\"" + ShortNumber(page.rect.height) + "\" imagePath=\"" +
                  baseURL + std::to_string(n) + ".png\">\n";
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
    if (const auto& dp = atlas._listDp[n][k]) s += " dx=\"" + ShortNumber(dp->x) + "\" dy=\"" + ShortNumber(dp->y) + "\"";
    s += " x=\"" + ShortNumber(r.x) + "\" y=\"" + ShortNumber(r.y) + "\" width=\"" + ShortNumber(r.width) +
         "\" height=\"" + ShortNumber(r.height) + "\"/>\n";
  }
  return s + "</TextureAtlas>";
}

void SAtlasBuilder::OnPacked(QAtlasImage& atlas) {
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
  auto pending = std::move(iPending);
  iPending = nullptr;
  if (pending) pending(*this);
}

}  // namespace SDK::LOADER
