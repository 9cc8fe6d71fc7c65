/*
 * Gathers bitmap fonts, generated from characters or loaded as picture and description, and puts
 * them on shared atlas pages. Generating or loading registers a name in a family and queues the
 * sheet; UnionBitmapFonts later empties that queue, builds the pages and hands each placed font to
 * the global registry and to its family. Until then a queued font has a name but a null bitmap
 * font. Apart from this path, a size-limited cache of plain sheets serves as the fallback for
 * names that no bitmap font carries.
 */
#include "SDK/TEXT/SFontManager.h"

#include <algorithm>
#include <cmath>

#include "SDK/CORE/SApplication.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/LOADER/SAtlasBuilder.h"
#include "SDK/MATH/SMath.h"
#include "SDK/UTIL/ShortNumber.h"
#include "platform/gpu/TextureAtlas.h"
#include "platform/text/GlyphFace.h"
#include "SDK/TEXT/DynamicAtlas.h"

namespace SDK::TEXT {

using DEBUG::SLoger;
using platform::SRef;
using platform::gpu::BitmapFont;

std::string SFontManager::FONT_GPU_DEFAULT = "Verdana";
std::unique_ptr<SFontManager> SFontManager::sInstance;

namespace {

// Halves go up, also below zero: 19.5 gives 20 and -2.5 gives -2, where std::round would give -3.
int RoundHalfUp(double v) { return int(std::floor(v + 0.5)); }

std::optional<double> Attr(const pugi::xml_node& n, const char* name) { return platform::NumberAttribute(n, name); }

// Read as every number of the layouts is ("0x" and hexadecimal digits, or a decimal with its
// sign; "-0x10" is no number); what is no colour takes the default.
uint32_t ColorAttr(const pugi::xml_node& n, uint32_t def) {
  auto a = n.attribute("color");
  if (!a) return def;
  double v = SDK::MATH::SMath::TextToNumber(a.value());
  // The range check comes before the cast because converting a negative or too large double to
  // uint32_t is undefined; a NaN fails the comparison and also takes the default.
  return v >= 0 && v <= 0xFFFFFFFF ? uint32_t(v) : def;
}

// A missing attribute reads as an empty text and so means false; the comparison is case-sensitive,
// so "True" is false too.
bool FlagAttr(const pugi::xml_node& n, const char* name) {
  std::string v = n.attribute(name).value();
  return v == "true" || v == "1";
}

// Characters of the plain face: printable ASCII and Latin-1.
std::string PlainChars() {
  std::string s;
  for (int c = 32; c < 127; ++c) s += char(c);
  // Two-byte UTF-8: 0xE9 becomes 0xC3 0xA9, the top two bits in the first byte and the low six in
  // the second. The range starts at 0xA1, which leaves out the no-break space.
  for (int c = 0xA1; c <= 0xFF; ++c) s += char(0xC0 | (c >> 6)), s += char(0x80 | (c & 0x3F));
  return s;
}

}  // namespace

SFontManager& SFontManager::instance() {
  if (!sInstance) sInstance.reset(new SFontManager());
  return *sInstance;
}

void SFontManager::ResetForTests() {
  sInstance.reset();
  FONT_GPU_DEFAULT = "Verdana";
  BitmapFont::ResetForTests();
}

SFontManager::SFontManager() {
  // Names no bitmap font carries stay readable in the packaged plain face.
  BitmapFont::SetFallback([](const std::string&, int px, bool bold) {
    // The callback captures nothing and looks the manager up on each call, so it holds no dangling
    // pointer after ResetForTests and answers null while there is no manager.
    return sInstance ? sInstance->PlainFont(px, bold) : nullptr;
  });
}

int SFontManager::PlainDrawnSize(int aPixelSize) {
  // Small sizes are drawn exactly; larger ones at the next of eight steps per doubling, so a
  // text that shrinks pixel by pixel to fit its box draws a few sheets, not one per pixel,
  // and is never scaled down by more than a ninth. Beyond the largest drawn size the text
  // is scaled up.
  constexpr int kExact = 32, kLargest = 256;
  // Zero and negative sizes become 1 here, so the steps below start from a valid size.
  aPixelSize = std::clamp(aPixelSize, 1, kLargest);
  if (aPixelSize <= kExact) return aPixelSize;
  double step = kExact;
  while (step < aPixelSize) step *= 1.0905077326652577;  // 2^(1/8)
  // 40 steps through 34.9 and 38.1 to 41.5 and is drawn at 42. The small subtraction keeps a
  // rounding error just above a whole number from adding a pixel.
  return std::min(kLargest, int(std::ceil(step - 1e-9)));
}

// The size is reduced to its drawn size before the lookup, so 33, 34 and 35 all share the sheet
// drawn at 35. The returned font may therefore differ in size from the one asked for.
SRef<BitmapFont> SFontManager::PlainFont(int aPixelSize, bool aBold) {
  aPixelSize = PlainDrawnSize(aPixelSize);
  auto key = std::make_pair(aPixelSize, aBold);
  if (auto it = iPlain.find(key); it != iPlain.end()) {
    it->second.used = ++iPlainClock;
    return it->second.font;
  }
  DynamicInfo info = DynamicAtlas::bitmapFontFromString(PlainChars(), platform::text::GlyphFace::PLAIN_FAMILY,
                                                        aPixelSize, aBold, false, -2, "", 0, 0, false);
  // Without a bitmap the entry keeps a null font and zero bytes. It is cached all the same, so a
  // failed size is not generated again on each request.
  PlainSheet sheet;
  if (info.bitmapData) {
    sheet.font = BitmapFont::Make(platform::gpu::Texture::FromBitmap(info.bitmapData), *info.xml);
    sheet.bytes = size_t(info.bitmapData->width()) * size_t(info.bitmapData->height()) * 4;
  }
  sheet.used = ++iPlainClock;
  // Least recently used first out, until the rest fits beside the new sheet.
  while (!iPlain.empty() && iPlainBytes + sheet.bytes > PLAIN_CACHE_BYTES) {
    auto oldest = std::min_element(iPlain.begin(), iPlain.end(),
                                   [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
    iPlainBytes -= oldest->second.bytes;
    iPlain.erase(oldest);
  }
  iPlainBytes += sheet.bytes;
  return iPlain.emplace(key, std::move(sheet)).first->second.font;
}

// No filter child gives nullopt, while children of unknown types only are skipped and give an
// empty list. The list keeps the order of the nodes, and each missing attribute takes the default
// for its filter type.
std::optional<FilterList> SFontManager::GetFilters(const pugi::xml_node& aNodeInfo) {
  if (!aNodeInfo || !aNodeInfo.child("filter")) return std::nullopt;
  const double scale = CORE::SApplication::SCALE;
  FilterList list;
  for (auto f : aNodeInfo.children("filter")) {
    std::string type = f.attribute("type").value();
    if (type == "glow") {
      GlowFilter g;
      g.color = ColorAttr(f, 0xFF0000);
      g.alpha = Attr(f, "alpha").value_or(1);
      g.blurX = Attr(f, "blurX").value_or(6);
      g.blurY = Attr(f, "blurY").value_or(6);
      g.strength = Attr(f, "strength").value_or(2) * scale;
      g.quality = int(Attr(f, "quality").value_or(1));
      g.inner = FlagAttr(f, "inner");
      g.knockout = FlagAttr(f, "knockout");
      list.push_back(g);
    } else if (type == "shadow") {
      DropShadowFilter s;
      s.color = ColorAttr(f, 0x000000);
      s.alpha = Attr(f, "alpha").value_or(1);
      s.blurX = Attr(f, "blurX").value_or(4);
      s.blurY = Attr(f, "blurY").value_or(4);
      s.strength = Attr(f, "strength").value_or(1);
      s.quality = int(Attr(f, "quality").value_or(1));
      s.inner = FlagAttr(f, "inner");
      s.knockout = FlagAttr(f, "knockout");
      s.distance = Attr(f, "distance").value_or(4) * scale;
      s.angle = Attr(f, "angle").value_or(45);
      s.hideObject = FlagAttr(f, "hideObject");
      list.push_back(s);
    }
  }
  return list;
}

// Reads "size:margin" pairs split by semicolons, which must stand in ascending size. With
// "12:-1;24:-2;48:-3", 30 pixels give -2: 24 still fits and 48 ends the search. 8 pixels give -1,
// since the first readable pair applies whatever its size. Pairs without a colon or a numeric
// margin are passed over, and a table with no usable pair gives nullopt.
std::optional<double> SFontManager::MarginFromTable(const std::string& aTable, int aPixelSize) {
  std::optional<double> margin;
  bool first = true;
  size_t pos = 0;
  while (pos <= aTable.size()) {
    size_t end = aTable.find(';', pos);
    if (end == std::string::npos) end = aTable.size();
    std::string pair = aTable.substr(pos, end - pos);
    pos = end + 1;
    size_t colon = pair.find(':');
    if (colon == std::string::npos) continue;
    auto m = platform::ParseNumber(pair.substr(colon + 1));
    if (!m) continue;
    int size = int(std::strtol(pair.substr(0, colon).c_str(), nullptr, 10));
    if (first) {
      margin = *m;
      first = false;
    } else if (size > 0 && size <= aPixelSize) {
      margin = *m;
    } else {
      // A larger size ends the search, and so does a size that is zero, negative or unreadable,
      // because strtol then gives no positive number.
      break;
    }
  }
  return margin;
}

SFontManager::Scaled SFontManager::ScaleItem(const std::string& aCaller, int fontSize, double charMarginX,
                                             double xoffset, double yoffset, double lineHeight,
                                             const std::optional<std::string>& marginsX) {
  const double scale = CORE::SApplication::SCALE;
  // At scale 1.5 a size of 13 becomes 19.5 and then 20 pixels. The character margin is passed on
  // unscaled, unlike the offsets and the line height.
  Scaled s{RoundHalfUp(fontSize * scale), charMarginX, xoffset * scale, yoffset * scale, lineHeight * scale};
  if (marginsX) {
    // The table is searched with the scaled pixel size, so its sizes are in final pixels. A table
    // without a usable pair leaves the caller's margin in place.
    if (auto m = MarginFromTable(*marginsX, s.px)) {
      s.charMarginX = *m;
      SLoger::LOG(aCaller + " -> charMarginX : " + UTIL::ShortNumber(s.charMarginX));
    }
  }
  return s;
}

// "Title" at 18 pixels, bold and upright, gives "Title_18_true_false". Characters, filters and
// margins are not in the key, so a later request that differs only in those counts as already
// generated.
std::string SFontManager::GenerationKey(const std::string& aID, int aPx, bool aBold, bool aItalic) {
  return aID + "_" + std::to_string(aPx) + "_" + BoolText(aBold) + "_" + BoolText(aItalic);
}

std::pair<QFont*, std::string> SFontManager::RegisterGenerated(const std::string& fontCustomID, int aPx, bool aBold) {
  // The map owns the family through a unique_ptr, so the raw pointer handed out, and later queued
  // for the union, stays valid when more families are added.
  auto& fam = iFontsAtlas[fontCustomID];
  if (!fam) fam = std::make_unique<QFont>(fontCustomID);
  return {fam.get(), fam->RegisterFont(fontCustomID, aPx, aBold, "")};
}

void SFontManager::GenerateFontFromString(const std::string& chars, const std::string& fontFamily, int fontSize,
                                          bool bold, bool italic, double charMarginX, const std::string& fontCustomID,
                                          double xoffset, double yoffset, double lineHeight,
                                          const pugi::xml_node& aNodeInfo, const std::optional<std::string>& marginsX) {
  using UTIL::ShortNumber;
  static const std::string kCaller = "SFontManager.GenerateFontFromString";
  SLoger::LOG(kCaller + " -> chars : " + chars + ", family : " + fontFamily + ", size : " + std::to_string(fontSize) +
              ", bold : " + BoolText(bold) + ", italic : " + BoolText(italic) +
              ", charMarginX : " + ShortNumber(charMarginX) + ", id : " + fontCustomID);
  const Scaled sc = ScaleItem(kCaller, fontSize, charMarginX, xoffset, yoffset, lineHeight, marginsX);
  const std::string key = GenerationKey(fontCustomID, sc.px, bold, italic);
  // This check must come before the registration; otherwise a repeated request would add a second
  // entry of the same name to the family.
  if (iFontsGenerate.count(key)) {
    SLoger::LOG(kCaller + " -> font : " + fontCustomID + ", size : " + std::to_string(sc.px) + ", already generate");
    return;
  }
  // Registration comes first because the sheet is built under the name it returns, and the union
  // later finds the family's entry by that name.
  auto [fam, name] = RegisterGenerated(fontCustomID, sc.px, bold);
  auto filters = GetFilters(aNodeInfo);
  DynamicInfo info = DynamicAtlas::glyphSheetFromString(chars, fontFamily, sc.px, bold, italic, sc.charMarginX, name,
                                                        sc.xoffset, sc.yoffset, sc.lineHeight,
                                                        filters ? &*filters : nullptr);
  iFontsGenerate.insert(key);
  RegisterBitmapFont(info, fam);
}

void SFontManager::GenerateFontFromTextField(platform::classic::TextField* tf, const std::string& chars, int fontSize,
                                             double charMarginX, const std::string& fontCustomID, double xoffset,
                                             double yoffset, double lineHeight, const pugi::xml_node& aNodeInfo,
                                             const std::optional<std::string>& marginsX) {
  using UTIL::ShortNumber;
  static const std::string kCaller = "SFontManager.GenerateFontFromTextField";
  if (!tf) {
    SLoger::ERROR(kCaller + " -> textfield is null");
    return;
  }
  SLoger::LOG(kCaller + " -> chars : " + chars + ", size : " + std::to_string(fontSize) +
              ", charMarginX : " + ShortNumber(charMarginX) + ", id : " + fontCustomID);
  const Scaled sc = ScaleItem(kCaller, fontSize, charMarginX, xoffset, yoffset, lineHeight, marginsX);
  // The field draws the characters at the pixel size; it gets its own text and size back.
  const std::string oldText = tf->text();
  const platform::classic::TextFormat oldFormat = tf->format();
  // Both ways out after this point must call restore. It puts back the text and then only the
  // size, the one format value changed here.
  auto restore = [&] {
    tf->text(oldText);
    platform::classic::TextFormat f = tf->format();
    f.size = oldFormat.size;
    tf->setTextFormat(f);
  };
  tf->text(chars);
  platform::classic::TextFormat format = oldFormat;
  format.size = sc.px;
  tf->setTextFormat(format);
  // Boldness and italics come from the field's own format, the size from the scaled request.
  const std::string key = GenerationKey(fontCustomID, sc.px, format.bold, format.italic);
  if (iFontsGenerate.count(key)) {
    SLoger::LOG(kCaller + " -> font : " + fontCustomID + ", size : " + std::to_string(sc.px) + ", already generate");
    restore();
    return;
  }
  auto [fam, name] = RegisterGenerated(fontCustomID, sc.px, format.bold);
  auto filters = GetFilters(aNodeInfo);
  // The field must still hold the requested characters and pixel size here, as the sheet is laid
  // out from them; only afterwards may it be restored.
  DynamicInfo info = DynamicAtlas::glyphSheetFromTextField(tf, sc.charMarginX, name, sc.xoffset, sc.yoffset,
                                                           sc.lineHeight, filters ? &*filters : nullptr);
  iFontsGenerate.insert(key);
  restore();
  RegisterBitmapFont(info, fam);
}

void SFontManager::AddFonts(const std::string& aName, const SRef<platform::Bitmap>& aPic, const platform::XmlDoc& aXML) {
  SLoger::LOG("SFontManager.AddFonts -> " + aName + ", size = " + std::to_string(aPic ? aPic->width() : 0) + "x" +
              std::to_string(aPic ? aPic->height() : 0));
  // An existing family is reused, so several loaded pictures can become sizes of one family, and
  // generated fonts with the same id join it as well.
  auto& fam = iFontsAtlas[aName];
  if (!fam) fam = std::make_unique<QFont>(aName);
  fam->AddFont(aPic, aXML);
}

void SFontManager::RegisterBitmapFont(const DynamicInfo& aDynamicInfo, QFont* aFont) {
  // The two lists run in step: entry j of one belongs to entry j of the other, so they must grow
  // and be emptied together. The family may be null, and then the font gets only its global name.
  iListUnionDynamicInfo.push_back(aDynamicInfo);
  iListUnionQFont.push_back(aFont);
  // Lifts the mark of an earlier failed lookup, so a family that was asked for too early can be
  // found from now on.
  if (aFont) iError.erase(aFont->_name);
}

QFont* SFontManager::family(const std::string& aNameID) {
  auto it = iFontsAtlas.find(aNameID);
  return it == iFontsAtlas.end() ? nullptr : it->second.get();
}

QFont* SFontManager::Family(const std::string& aNameID, bool aWarn) {
  // A name that failed once with a warning is answered null at once, which keeps the log to one
  // warning per name until a font is queued for that family. Without aWarn a miss is neither
  // logged nor remembered.
  if (iError.count(aNameID)) return nullptr;
  QFont* f = family(aNameID);
  if (!f && aWarn) {
    SLoger::WARNING("SFontManager.GetFontName -> font [" + aNameID + "] not found");
    iError.insert(aNameID);
  }
  return f;
}

std::string SFontManager::GetFontName(const std::string& aNameID, int aSize, bool aBold) {
  QFont* f = Family(aNameID, true);
  // An unknown family gives the id back unchanged, so the caller still has a font name to use.
  return f ? f->GetName(aSize, aBold) : aNameID;
}

SRef<BitmapFont> SFontManager::GetBitmapFont(const std::string& aNameID, int aSize, bool aBold) {
  QFont* f = Family(aNameID, true);
  // Null means either an unknown family or a chosen font that the union has not saved yet.
  return f ? f->GetBitmapFont(f->GetName(aSize, aBold)) : nullptr;
}

void SFontManager::PackPages() {
  for (auto& w : iPages)
    if (auto page = w.lock()) page->pack();
  iPages.clear();
}

void SFontManager::UnionBitmapFonts() {
  if (iListUnionDynamicInfo.empty()) return;
  // The queue is moved into locals first, so a font queued while the pages are being built waits
  // for the next union and does not disturb the indices used here.
  auto infos = std::move(iListUnionDynamicInfo);
  auto families = std::move(iListUnionQFont);
  iListUnionDynamicInfo.clear();
  iListUnionQFont.clear();

  std::vector<LOADER::QResInfo> res;
  std::vector<SRef<platform::Bitmap>> sheets;
  // Generated sheets are drawn straight into their page, never into a bitmap of their own.
  std::vector<std::shared_ptr<const LOADER::QAtlasImage::Drawn>> drawn;
  std::vector<std::pair<int, int>> sizes;
  int largest = 0;
  for (size_t j = 0; j < infos.size(); ++j) {
    // The number in the name is the index into infos, families, sheets, drawn and sizes; the
    // callback below reads it back to match an atlas region to its font.
    res.emplace_back("font" + std::to_string(j));
    sheets.push_back(infos[j].bitmapData);
    std::shared_ptr<const LOADER::QAtlasImage::Drawn> d;
    std::pair<int, int> size{0, 0};
    // A ready bitmap takes precedence over an undrawn sheet. With neither, the size stays 0x0 and
    // the font is reported at the end as having no sheet.
    if (infos[j].bitmapData) {
      size = {infos[j].bitmapData->width(), infos[j].bitmapData->height()};
    } else if (auto sheet = infos[j].sheet) {
      size = {sheet->width(), sheet->height()};
      // The lambda holds its own shared reference to the sheet, so the sheet lives as long as the
      // drawing entry that uses it.
      d = std::make_shared<LOADER::QAtlasImage::Drawn>(LOADER::QAtlasImage::Drawn{
          size.first, size.second, [sheet](platform::Bitmap& page, int x, int y) { sheet->drawInto(page, x, y); }});
    }
    drawn.push_back(std::move(d));
    sizes.push_back(size);
    largest = std::max({largest, size.first, size.second});
  }
  LOADER::SAtlasBuilder builder(nullptr, "");
  // Sheets wider or taller than a normal page get a larger page, up to the renderer's largest.
  const int top = DynamicAtlas::maxPageSide();
  // The page needs two pixels more than the largest sheet side. Starting from 2048 with a top of
  // 8192, a 2047 pixel sheet needs 2049 and so gets 4096. The side never passes the top, even if
  // the sheet is larger still.
  int side = std::min(LOADER::SAtlasBuilder::MAX_WIDTH, top);
  while (side < largest + 2 && side < top) side = std::min(side * 2, top);
  builder.maxPageSide(side);
  builder.trimPages(true);
  // Set by the callback, which captures these locals by reference, and read right after
  // CreateAtlasFiles; the callback must therefore have finished by the time that call returns.
  std::vector<bool> placed(infos.size(), false);
  builder.CreateAtlasFiles(
      [&](LOADER::SAtlasBuilder& b) {
        for (size_t p = 0; p < b.listImage().size(); ++p) {
          // Remembered so that PackPages can pack the page later.
          iPages.push_back(b.listImage()[p]);
          auto page = platform::gpu::Texture::FromBitmap(b.listImage()[p]);
          auto atlas = platform::gpu::TextureAtlas::Make(page, b.listXML()[p]);
          if (!atlas) continue;
          for (const auto& name : atlas->names()) {
            if (name.rfind("font", 0) != 0) continue;
            size_t j = size_t(std::strtoul(name.c_str() + 4, nullptr, 10));
            // Rebuilding the name rejects whatever strtoul reads too generously: "font" alone
            // parses as 0 and "font07" as 7, yet neither equals the name made from that index.
            if (j >= infos.size() || name != "font" + std::to_string(j)) continue;
            auto tex = atlas->getTexture(name);
            if (!tex || !infos[j].xml) continue;
            auto bf = BitmapFont::Make(tex, *infos[j].xml);
            if (!bf) continue;
            SLoger::LOG("SFontManager.UnionBitmapFonts -> " + infos[j].font + " : " +
                        std::to_string(int(tex->width())) + "x" + std::to_string(int(tex->height())));
            // The global registry serves lookups by font name, the family those by size and
            // boldness. SaveBitmapFont does nothing if the name was not registered in that family,
            // so both must use the same one.
            BitmapFont::Register(infos[j].font, bf);
            if (families[j]) families[j]->SaveBitmapFont(bf, infos[j].font);
            placed[j] = true;
          }
        }
      },
      res, sheets, std::nullopt, drawn);
  // A font whose sheet found no page keeps its name but cannot draw: say so.
  for (size_t j = 0; j < infos.size(); ++j)
    if (!placed[j])
      SLoger::ERROR("SFontManager.UnionBitmapFonts -> font [" + infos[j].font + "] is not on any atlas page" +
                    (sizes[j].first > 0 ? " (sheet " + std::to_string(sizes[j].first) + "x" +
                                              std::to_string(sizes[j].second) + ", pages up to " +
                                              std::to_string(top) + ")"
                                        : " (no sheet)"));
}

}  // namespace SDK::TEXT
