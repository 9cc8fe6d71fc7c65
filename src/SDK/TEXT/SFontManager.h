#pragma once
// The registry of the bitmap fonts that GPU text fields draw with: generates glyph sheets from
// typefaces, takes in loaded pairs, packs all sheets of a load into shared atlas pages and
// chooses a registered font by family, pixel size and boldness.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "SDK/TEXT/QFont.h"
#include "platform/classic/TextField.h"
#include "SDK/TEXT/BitmapFilters.h"
#include "SDK/TEXT/DynamicInfo.h"

namespace SDK::TEXT {

class SFontManager {
 public:
  static std::string FONT_GPU_DEFAULT;
  static SFontManager& instance();
  static void ResetForTests();

  // The filters of a font item's `filter` children; empty when there are none.
  static std::optional<FilterList> GetFilters(const pugi::xml_node& aNodeInfo);

  void AddFonts(const std::string& aName, const platform::SRef<platform::Bitmap>& aPic, const platform::XmlDoc& aXML);
  void GenerateFontFromString(const std::string& chars, const std::string& fontFamily, int fontSize, bool bold,
                              bool italic, double charMarginX, const std::string& fontCustomID, double xoffset,
                              double yoffset, double lineHeight, const pugi::xml_node& aNodeInfo,
                              const std::optional<std::string>& marginsX = std::nullopt);
  // As GenerateFontFromString, drawn by a classic text field in its own typeface, boldness
  // and italics; the field keeps its text and size.
  void GenerateFontFromTextField(platform::classic::TextField* tf, const std::string& chars, int fontSize,
                                 double charMarginX, const std::string& fontCustomID, double xoffset, double yoffset,
                                 double lineHeight, const pugi::xml_node& aNodeInfo,
                                 const std::optional<std::string>& marginsX = std::nullopt);
  std::string GetFontName(const std::string& aNameID, int aSize, bool aBold);
  platform::SRef<platform::gpu::BitmapFont> GetBitmapFont(const std::string& aNameID, int aSize, bool aBold);
  void RegisterBitmapFont(const DynamicInfo& aDynamicInfo, QFont* aFont);
  void UnionBitmapFonts();
  // Packs the kept pixels of the pages the unions made since: they are final, mostly clear,
  // and the renderer reads packed pixels a band at a time. The loader asks for it.
  void PackPages();

  // The margin a table such as "15:-5;30:-4.7" gives at a pixel size; empty when no pair is usable.
  static std::optional<double> MarginFromTable(const std::string& aTable, int aPixelSize);
  // The plain face drawn for names no bitmap font carries, for a pixel size (cached); it is
  // drawn at PlainDrawnSize and scaled to the size asked.
  platform::SRef<platform::gpu::BitmapFont> PlainFont(int aPixelSize, bool aBold);
  static int PlainDrawnSize(int aPixelSize);
  // Bytes of glyph sheets the plain-face cache keeps: past them the sheets used longest ago
  // leave it (the text fields that show one keep it); the sheet just made always stays.
  static inline size_t PLAIN_CACHE_BYTES = size_t(32) << 20;
  size_t plainCacheBytes() const { return iPlainBytes; }

  QFont* family(const std::string& aNameID);
  size_t queued() const { return iListUnionDynamicInfo.size(); }

 private:
  SFontManager();
  QFont* Family(const std::string& aNameID, bool aWarn);
  // Size, margin, offsets and line height of a font item at the screen scale.
  struct Scaled {
    int px;
    double charMarginX, xoffset, yoffset, lineHeight;
  };
  static Scaled ScaleItem(const std::string& aCaller, int fontSize, double charMarginX, double xoffset,
                          double yoffset, double lineHeight, const std::optional<std::string>& marginsX);
  static std::string GenerationKey(const std::string& aID, int aPx, bool aBold, bool aItalic);
  // The family of the id (made when missing) and the name registered in it.
  std::pair<QFont*, std::string> RegisterGenerated(const std::string& fontCustomID, int aPx, bool aBold);

  static std::unique_ptr<SFontManager> sInstance;
  std::map<std::string, std::unique_ptr<QFont>> iFontsAtlas;
  std::set<std::string> iFontsGenerate;
  std::set<std::string> iError;
  std::vector<DynamicInfo> iListUnionDynamicInfo;
  std::vector<QFont*> iListUnionQFont;
  std::vector<platform::SWeak<platform::Bitmap>> iPages;  // made by unions, not packed yet
  struct PlainSheet {
    platform::SRef<platform::gpu::BitmapFont> font;
    size_t bytes = 0;
    uint64_t used = 0;  // iPlainClock at the last request
  };
  std::map<std::pair<int, bool>, PlainSheet> iPlain;
  size_t iPlainBytes = 0;
  uint64_t iPlainClock = 0;
};

}  // namespace SDK::TEXT
