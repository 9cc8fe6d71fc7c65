/*
 * Follows fonts through the manager: a font is registered or queued under a family,
 * UnionBitmapFonts places the queue on atlas pages, and BitmapFont::Find then returns it by a name
 * made of family, pixel size and bold. A name can be chosen as soon as the font is queued, but its
 * glyphs exist only after the union. The manager, the application scale and the plain-face budget
 * are shared by all tests, so the fixture resets the manager, and tests that depend on the scale
 * set it before they generate.
 */
#include "SDK/TEXT/SFontManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <set>
#include <string>
#include <vector>

#include "SDK/CORE/SApplication.h"
#include "PackagedFonts.h"
#include "ShellFixture.h"
#include "platform/classic/TextField.h"
#include "platform/gpu/BitmapFont.h"
#include "SDK/TEXT/DynamicAtlas.h"

using SDK::CORE::SApplication;
using SDK::DEBUG::SLoger;
using SDK::TEXT::SFontManager;
using platform::gpu::BitmapFont;

namespace {

const std::string& kChars = testing_support::kPackagedFontChars;

class FontManagerTest : public testing_support::FrameworkTest {
 protected:
  // The base fixture is built before this reset runs and torn down after the one in the
  // destructor, so the framework is there for both.
  FontManagerTest() { SFontManager::ResetForTests(); }
  ~FontManagerTest() override { SFontManager::ResetForTests(); }
  // Asks for the instance on each call instead of keeping a reference, so it stays right when a
  // test resets the manager halfway.
  SFontManager& fm() { return SFontManager::instance(); }
  // Registers sizes in a family without drawing, as a loaded pair of that size would.
  void Register(const std::string& family, std::vector<int> sizes) {
    for (int s : sizes) {
      // A description with nothing but a size is enough for choosing names. Such a font has no
      // characters, so it is of no use for drawing.
      auto xml = platform::ParseXml("<font><info size=\"" + std::to_string(s) + "\"/></font>");
      fm().AddFonts(family, platform::Bitmap::Make(4, 4), xml);
    }
  }
  void GeneratePackaged(const std::string& chars = kChars) { items = testing_support::DrawPackagedFonts(chars); }
  // Holds the document the fonts were generated from. pugixml nodes are handles into their
  // document, so it must outlive any font node read from it.
  platform::XmlDoc items;
};

}  // namespace

// The choice goes by distance in pixels. A request for 60 is 10 away from both 50 and 70 and takes
// 50, registered first; 31 is 7 from 24 and 5 from 36 and takes 36. Asking for bold still finds a
// family that has just regular fonts, and the name then ends in false.
TEST_F(FontManagerTest, ChoosesTheNearestSizeAndTheFirstRegisteredOnATie) {
  Register("InternationalPlayboyShadow", {50, 70, 90});
  Register("InternationalPlayboy", {50});
  Register("pairs", {24, 36});
  struct Case {
    const char* family;
    int size;
    bool bold;
    const char* name;
  };
  const Case cases[] = {
      {"InternationalPlayboyShadow", 60, false, "InternationalPlayboyShadow_50_false"},
      {"InternationalPlayboyShadow", 80, false, "InternationalPlayboyShadow_70_false"},
      {"InternationalPlayboyShadow", 95, false, "InternationalPlayboyShadow_90_false"},
      {"InternationalPlayboyShadow", 10, false, "InternationalPlayboyShadow_50_false"},
      {"InternationalPlayboyShadow", 85, true, "InternationalPlayboyShadow_90_false"},
      {"InternationalPlayboy", 400, true, "InternationalPlayboy_50_false"},
      {"pairs", 30, false, "pairs_24_false"},
      {"pairs", 31, false, "pairs_36_false"},
  };
  for (const auto& c : cases) EXPECT_EQ(fm().GetFontName(c.family, c.size, c.bold), c.name) << c.family << " " << c.size;
}

// The bare family name comes back when nothing is registered, which lets the caller fall back to
// another face. That answer must not outlive the first registration, or arial would stay missing
// for good.
TEST_F(FontManagerTest, MissingFamilyWarnsOnceUntilAFontOfItIsRegistered) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(fm().GetFontName("arial", 20, false), "arial");
  EXPECT_EQ(log.Count("SFontManager.GetFontName -> font [arial] not found"), 1u);
  EXPECT_EQ(fm().GetBitmapFont("arial", 20, false), nullptr);
  Register("arial", {20});
  EXPECT_EQ(fm().GetFontName("arial", 20, false), "arial_20_false");
}

// The first answer is remembered. At 80 pixels 50 is 30 away and the later 70 only 10, so a
// remembered choice that survived the registration would keep giving the worse size.
TEST_F(FontManagerTest, RegisteringAFontClearsTheFamilysEarlierChoices) {
  Register("f", {50});
  EXPECT_EQ(fm().GetFontName("f", 80, false), "f_50_false");
  Register("f", {70});
  EXPECT_EQ(fm().GetFontName("f", 80, false), "f_70_false");
}

// At scale 1.6 the size 50 becomes 80, the offsets 2 and 1 become 3.2 and 1.6, and the line height
// 10 becomes 16. The margin stays -8 and takes 16 off the advance.
TEST_F(FontManagerTest, GenerationScalesSizeAndOffsetsButNotTheMarginAndRunsOncePerKey) {
  SApplication::SCALE = 1.6;
  auto item = platform::ParseXml("<font/>");
  fm().GenerateFontFromString("ab", "InternationalPlayboy", 50, false, false, -8, "id", 2, 1, 10, item->child("font"));
  ASSERT_EQ(fm().queued(), 1u);
  EXPECT_EQ(fm().GetFontName("id", 80, false), "id_80_false");
  // Same id, size and style but other characters: they are not part of the key, so the call is
  // turned away and x, y and z are not added to the font.
  fm().GenerateFontFromString("xyz", "InternationalPlayboy", 50, false, false, -8, "id", 0, 0, 0, item->child("font"));
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "SFontManager.GenerateFontFromString -> font : id, size : 80, already generate"));
  EXPECT_EQ(fm().queued(), 1u);
  fm().UnionBitmapFonts();
  auto bf = BitmapFont::Find("id_80_false");
  ASSERT_TRUE(bf);
  EXPECT_EQ(bf->size(), 80);
  EXPECT_EQ(bf->lineHeight(), 16);
  const auto* a = bf->getChar('a');
  ASSERT_TRUE(a);
  EXPECT_DOUBLE_EQ(a->xOffset, 3.2);
  EXPECT_DOUBLE_EQ(a->yOffset, 1.6);
  EXPECT_DOUBLE_EQ(a->xAdvance, a->width - 16) << "the margin is not scaled";
}

// At scale 2 the strength goes from 3 to 6 and the distance from 5 to 10, while blur sizes stay as
// written or at their default of 4. Flags may be spelled as words or digits.
TEST_F(FontManagerTest, FiltersReadTheirAttributesWithDefaultsAndScale) {
  SApplication::SCALE = 2;
  auto doc = platform::ParseXml(R"(<f>
    <filter type="glow" strength="3" blurX="3" blurY="3" inner="false"/>
    <filter type="shadow" distance="5" alpha="0.75" knockout="1" color="0x3B2616"/>
    <filter type="bevel"/>
  </f>)");
  auto list = SFontManager::GetFilters(doc->child("f"));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u) << "an unknown type adds nothing";
  const auto& g = std::get<SDK::TEXT::GlowFilter>((*list)[0]);
  EXPECT_EQ(g.strength, 6);
  EXPECT_EQ(g.blurX, 3) << "blur sizes are never scaled";
  EXPECT_FALSE(g.inner);
  EXPECT_EQ(g.color, 0xFF0000u) << "the glow's default colour";
  const auto& s = std::get<SDK::TEXT::DropShadowFilter>((*list)[1]);
  EXPECT_EQ(s.distance, 10);
  EXPECT_EQ(s.blurX, 4);
  EXPECT_EQ(s.angle, 45);
  EXPECT_TRUE(s.knockout);
  EXPECT_EQ(s.color, 0x3B2616u);
  // A node without filters and a null node both give an empty result rather than an empty list, so
  // callers have to check before they dereference.
  EXPECT_FALSE(SFontManager::GetFilters(platform::ParseXml("<f/>")->child("f")));
  EXPECT_FALSE(SFontManager::GetFilters(pugi::xml_node()));

  // Colours are read as every other number; what is no colour leaves the default.
  struct Case {
    const char* text;
    // 0xFF0000 is the glow's default, so a row that wants it is one whose text was refused: a
    // sign, a stray letter after the digits, or a number past 32 bits. 0xFFFFFFFF is the largest
    // value taken and 0x100000000 the first one refused.
    uint32_t want;
  } colours[] = {{"0x10", 0x10},      {"16", 16},          {"-0x10", 0xFF0000}, {"0x-10", 0xFF0000},
                 {"0x1G", 0xFF0000},  {"-5", 0xFF0000},    {"0xFFFFFFFF", 0xFFFFFFFF}, {"0x100000000", 0xFF0000}};
  for (const Case& c : colours) {
    auto one = platform::ParseXml(std::string("<f><filter type=\"glow\" color=\"") + c.text + "\"/></f>");
    auto read = SFontManager::GetFilters(one->child("f"));
    ASSERT_TRUE(read && read->size() == 1) << c.text;
    EXPECT_EQ(std::get<SDK::TEXT::GlowFilter>((*read)[0]).color, c.want) << c.text;
  }
}

// A table lists size:margin pairs parted by semicolons. At 50 pixels the pair for 45 applies,
// since 75 is still above. Below the first size the first pair is used, so 10 gives -5. Pairs that
// do not parse are skipped, and a table with no usable pair gives no value, leaving the margin to
// the caller.
TEST(FontMarginTable, TakesTheLastPairNotAboveThePixelSize) {
  struct Case {
    const char* table;
    int px;
    std::optional<double> margin;
  };
  const Case cases[] = {
      {"15:-5;30:-4.7", 20, -5},
      {"15:-5;30:-4.7", 30, -4.7},
      {"15:-5;30:-4.7;45:-4.5;75:-6", 50, -4.5},
      {"15:-5;30:-4.7;45:-4.5;75:-6", 10, -5},
      {"15:-5;30:-4.7;45:-4.5;75:-6", 100, -6},
      {"bad;15:x;20:-3;25:-2", 30, -2},
      {"nothing", 30, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SFontManager::MarginFromTable(c.table, c.px), c.margin) << c.table << " @" << c.px;
}

// Runs the whole way from packaged fonts to finished pages for several scales and texture limits.
// Each font must be found by name, have every character with a texture, and lie on a page within
// the limit.
TEST_F(FontManagerTest, UnionPlacesEveryPackagedFontOnPagesTheRendererTakes) {
  struct Case {
    double scale;
    int maxTexture;  // the renderer's largest texture side
    int pages;       // pages the four fonts share, 0: not checked
  };
  const Case cases[] = {{1, 4096, 1}, {1, 1024, 0}, {2, 2048, 0}, {3.5, 4096, 0}, {3.5, 16384, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.scale) + " on " + std::to_string(c.maxTexture));
    SFontManager::ResetForTests();
    // Cleared for each case because the check below accepts no error line at all, and one left by
    // an earlier case would fail this one.
    log.lines.clear();
    // Scale and texture limit are set before anything is generated, because the size of the sheets
    // and pages follows from them.
    SApplication::SCALE = c.scale;
    fp->maxTextureSide = c.maxTexture;
    GeneratePackaged();
    EXPECT_EQ(fm().queued(), 4u);
    fm().UnionBitmapFonts();
    EXPECT_EQ(fm().queued(), 0u);
    EXPECT_FALSE(log.HasContaining(SLoger::Channel::Error, "")) << "no font left out";
    // This family has a single size, so the unscaled 50 finds it at any scale. The other family
    // has three and must be asked for scaled, rounded sizes, such as 315 for 90 at 3.5.
    std::vector<std::string> names{fm().GetFontName("InternationalPlayboy", 50, false)};
    for (int s : {50, 70, 90}) names.push_back(fm().GetFontName("InternationalPlayboyShadow", int(s * c.scale + 0.5), false));
    EXPECT_TRUE(fm().GetBitmapFont("InternationalPlayboyShadow", 70, false)) << "stored in its family";
    std::set<const platform::gpu::Texture*> pages;
    for (const auto& n : names) {
      auto bf = BitmapFont::Find(n);
      ASSERT_TRUE(bf) << n << " was dropped";
      for (char ch : kChars) EXPECT_TRUE(bf->getChar(uint32_t(ch)) && bf->getChar(uint32_t(ch))->texture) << n << " " << ch;
      // A font's own texture is just its region of a page. root() leads to the whole page, which
      // is what the limit applies to and what tells whether two fonts share one.
      const auto* page = bf->texture()->root();
      EXPECT_LE(page->width(), c.maxTexture);
      EXPECT_LE(page->height(), c.maxTexture);
      pages.insert(page);
    }
    if (c.pages) {
      EXPECT_EQ(int(pages.size()), c.pages) << "the fonts share their pages";
    }
  }
}

// Size 90 at 3.5 is 315 pixels, and that sheet does not go on a page of 1024. The name stays
// registered all the same, so a name from GetFontName does not promise that Find returns a font.
TEST_F(FontManagerTest, ASheetLargerThanTheRendererTakesIsReportedByName) {
  SApplication::SCALE = 3.5;
  fp->maxTextureSide = 1024;
  GeneratePackaged();
  fm().UnionBitmapFonts();
  EXPECT_TRUE(log.HasContaining(SLoger::Channel::Error, "font [InternationalPlayboyShadow_315_false] is not on any atlas page"));
  EXPECT_FALSE(BitmapFont::Find("InternationalPlayboyShadow_315_false"));
  EXPECT_EQ(fm().GetFontName("InternationalPlayboyShadow", 315, false), "InternationalPlayboyShadow_315_false")
      << "its name is still chosen";
}

// Size 20 at scale 2 gives 40 pixels; the field lends its face and bold but not its size of 13.
// The table's last pair not above 40 is 30:-4.7, and that margin is used instead of the -3 passed
// in. Since the field belongs to the caller, its text and format must come back unchanged.
TEST_F(FontManagerTest, TextFieldFontsTakeTheFieldsFaceAndGiveItBackItsTextAndSize) {
  SApplication::SCALE = 2;
  auto field = testing_support::ClassicField("InternationalPlayboy", 13, true, "caption");
  auto item = platform::ParseXml("<font><filter type=\"glow\" blurX=\"2\" blurY=\"2\"/></font>");
  fm().GenerateFontFromTextField(field.get(), "abc", 20, -3, "Title", 1, 2, 10, item->child("font"), "15:-5;30:-4.7");
  EXPECT_EQ(field->text(), "caption");
  EXPECT_EQ(field->format().size, 13);
  EXPECT_TRUE(field->format().bold);
  ASSERT_EQ(fm().queued(), 1u);
  EXPECT_EQ(fm().GetFontName("Title", 40, true), "Title_40_true") << "40 pixels, bold from the field";
  EXPECT_TRUE(log.HasContaining(SLoger::Channel::Log, "charMarginX : -4.7")) << "the table at 40 pixels";

  // The repeated call ends early, and the field has to be intact on that path as well.
  fm().GenerateFontFromTextField(field.get(), "abc", 20, -3, "Title", 1, 2, 10, item->child("font"));
  EXPECT_TRUE(log.Has(SLoger::Channel::Log,
                      "SFontManager.GenerateFontFromTextField -> font : Title, size : 40, already generate"));
  EXPECT_EQ(fm().queued(), 1u);
  EXPECT_EQ(field->text(), "caption");
  EXPECT_EQ(field->format().size, 13);

  // Italics count in the key but not in the name, so this second font is queued although it is
  // called Title_40_true like the first.
  platform::classic::TextFormat italic = field->format();
  italic.italic = true;
  field->setTextFormat(italic);
  fm().GenerateFontFromTextField(field.get(), "abc", 20, -3, "Title", 1, 2, 10, item->child("font"));
  EXPECT_EQ(fm().queued(), 2u) << "italics are part of the generation key";

  fm().UnionBitmapFonts();
  auto bf = BitmapFont::Find("Title_40_true");
  ASSERT_TRUE(bf);
  EXPECT_TRUE(bf->getChar('c'));
  EXPECT_FALSE(bf->getChar('p')) << "drawn from the characters given, not the field's text";

  fm().GenerateFontFromTextField(nullptr, "abc", 20, 0, "Title", 0, 0, 0, item->child("font"));
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "SFontManager.GenerateFontFromTextField -> textfield is null"));
}

// Sheet numbers start again with each union, so both fonts here come from a sheet called font0.
// The first font must remain findable after the second union has used that name again.
TEST_F(FontManagerTest, EmptyUnionDoesNothingAndEachUnionNumbersFromZero) {
  fm().UnionBitmapFonts();
  EXPECT_FALSE(log.HasContaining(SLoger::Channel::Log, "SAtlasBuilder.CreateAtlasFiles"));
  auto item = platform::ParseXml("<font/>");
  fm().GenerateFontFromString("a", "arial", 20, false, false, 0, "one", 0, 0, 0, item->child("font"));
  fm().UnionBitmapFonts();
  fm().GenerateFontFromString("b", "arial", 20, false, false, 0, "two", 0, 0, 0, item->child("font"));
  fm().UnionBitmapFonts();
  EXPECT_TRUE(BitmapFont::Find("one_20_false"));
  EXPECT_TRUE(BitmapFont::Find("two_20_false")) << "the second union's sheet is font0 again";
}

TEST_F(FontManagerTest, NamesNoBitmapFontCarriesDrawInThePlainFaceAtTheAskedSize) {
  // Makes sure the manager exists, since the calls below go to BitmapFont directly and not through
  // it.
  SFontManager::instance();
  auto small = BitmapFont::Resolve("arial", 18, false);
  auto large = BitmapFont::Resolve("arial", 40, false);
  ASSERT_TRUE(small);
  ASSERT_TRUE(large);
  EXPECT_EQ(small->size(), 18) << "small sizes are drawn exactly";
  EXPECT_EQ(large->size(), SFontManager::PlainDrawnSize(40));
  // Compares pointers: the same font object must come back, not an equal one drawn again.
  EXPECT_EQ(BitmapFont::Resolve("arial", 18, false), small) << "cached per size";
  ASSERT_TRUE(small->getChar('Q'));
  EXPECT_GT(large->getChar('Q')->height, small->getChar('Q')->height);

  // A text shrinking pixel by pixel from 256 draws a few sheets, each scaled down by less
  // than a ninth; larger texts are scaled up from the largest.
  std::set<int> drawn;
  // Each drawn size is at least the asked one, so the glyphs are shrunk and not blown up. The
  // upper bound uses whole numbers: for 40 it is 40 * 9 / 8 + 1 = 46. Rounding up to shared steps
  // is what keeps 256 requests within 60 sheets.
  for (int px = 256; px >= 1; --px) {
    int d = SFontManager::PlainDrawnSize(px);
    EXPECT_GE(d, px);
    EXPECT_LE(d, px * 9 / 8 + 1) << px;
    drawn.insert(d);
  }
  EXPECT_LE(drawn.size(), 60u);
  EXPECT_EQ(SFontManager::PlainDrawnSize(5000), 256);
}

// The plain-face cache keeps to its byte budget by dropping the sheets used longest ago.
TEST_F(FontManagerTest, PlainFaceSheetsPastTheBudgetLeaveLeastRecentlyUsedFirst) {
  // The budget is static and outlives the test, so its value is kept here and put back at the end.
  const size_t budget = SFontManager::PLAIN_CACHE_BYTES;
  auto& fm = SFontManager::instance();
  auto first = fm.PlainFont(10, false);
  ASSERT_TRUE(first);
  const size_t one = fm.plainCacheBytes();
  ASSERT_GT(one, 0u);
  SFontManager::PLAIN_CACHE_BYTES = one * 5;  // room for a few sheets of about this size
  auto second = fm.PlainFont(10, true);
  // Using the first sheet again makes the bold one the oldest, and so the first to go once the
  // budget is passed.
  EXPECT_EQ(fm.PlainFont(10, false), first) << "a hit refreshes the first sheet";
  // Four more sheets bring the total to six, each about as large as the one measured or larger,
  // against room for five.
  for (int px = 11; px <= 14; ++px) {
    ASSERT_TRUE(fm.PlainFont(px, false));
    EXPECT_LE(fm.plainCacheBytes(), SFontManager::PLAIN_CACHE_BYTES) << px;
  }
  // The old bold sheet is still held by second, so its address cannot be reused and a different
  // pointer proves a new drawing.
  EXPECT_NE(fm.PlainFont(10, true), second) << "dropped, so drawn again";
  EXPECT_TRUE(first->getChar('Q')) << "a dropped sheet lives on where it is held";
  // No sheet fits into 1 byte. The newest must be kept even so, or each request would draw its
  // sheet again.
  SFontManager::PLAIN_CACHE_BYTES = 1;  // the sheet just made still stays
  auto only = fm.PlainFont(40, false);
  EXPECT_EQ(fm.PlainFont(40, false), only);
  SFontManager::PLAIN_CACHE_BYTES = budget;
}

// The loader packs the pages a union made; their pixels stay what the union drew.
TEST_F(FontManagerTest, PackedPagesKeepTheirPixels) {
  SApplication::SCALE = 2;
  fp->maxTextureSide = 4096;
  GeneratePackaged();
  fm().UnionBitmapFonts();
  auto bf = BitmapFont::Find(fm().GetFontName("InternationalPlayboy", 100, false));
  ASSERT_TRUE(bf);
  const platform::SRef<platform::Bitmap>& page = bf->texture()->bitmap();
  // A copy, not a pointer, because packing may give up the memory that data() points to.
  const std::vector<uint32_t> drawn(page->data(), page->data() + size_t(page->width()) * size_t(page->height()));
  fm().PackPages();
  EXPECT_TRUE(page->packed());
  // Reading the pixels unpacks the page, so packed() has to be asked before this line.
  EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), page->data()));
  // The page has left the list of those to pack, so this call passes over it and it stays
  // unpacked.
  fm().PackPages();
  EXPECT_FALSE(page->packed()) << "a page is packed once, after the union that made it";
}

// A queued font is drawn straight onto its page, next to others. Its region must match, pixel for
// pixel, a sheet drawn alone with the same filters, so no neighbour bleeds in and no glyph is cut.
TEST_F(FontManagerTest, GeneratedSheetsAreDrawnOnTheirPageAsOnASheetOfTheirOwn) {
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    SFontManager::ResetForTests();
    SApplication::SCALE = scale;
    fp->maxTextureSide = 4096;
    GeneratePackaged();
    // A loaded pair in the same union is copied onto the page as it is.
    fm().AddFonts("Loaded", platform::Bitmap::Make(20, 10, true, 0x80FF0000u),
                  platform::ParseXml("<font><info size=\"12\"/><common lineHeight=\"12\"/><chars count=\"1\">"
                                     "<char id=\"65\" x=\"0\" y=\"0\" width=\"20\" height=\"10\" xadvance=\"20\"/>"
                                     "</chars></font>"));
    fm().UnionBitmapFonts();
    for (auto f : items->child("fonts").children("font")) {
      const int px = int(f.attribute("size").as_int() * scale + 0.5);
      SCOPED_TRACE(std::string(f.attribute("name").value()) + " " + std::to_string(px));
      auto filters = SFontManager::GetFilters(f);
      // Margin, offsets and line height are 0 because they go into the description and not into
      // the pixels. The filters are dereferenced unchecked, which holds as each packaged font has
      // at least one.
      auto alone = SDK::TEXT::DynamicAtlas::bitmapFontFromString(kChars, "InternationalPlayboy", px, false, false, 0,
                                                                 "alone", 0, 0, false, 0, &*filters);
      ASSERT_TRUE(alone.bitmapData);
      auto bf = BitmapFont::Find(fm().GetFontName(f.attribute("name").value(), px, false));
      ASSERT_TRUE(bf);
      const platform::Rect& region = bf->texture()->region();
      const platform::Bitmap& page = *bf->texture()->bitmap();
      const platform::Bitmap& sheet = *alone.bitmapData;
      // Equal sizes are required first, so the loops below stay inside the region.
      ASSERT_EQ(region.width, sheet.width());
      ASSERT_EQ(region.height, sheet.height());
      // Counting the differing pixels gives one failure per font instead of one for each pixel.
      int wrong = 0;
      for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
          wrong += page.pixelPM(int(region.x) + x, int(region.y) + y) != sheet.pixelPM(x, y);
      EXPECT_EQ(wrong, 0);
    }
    auto loaded = fm().GetBitmapFont("Loaded", 12, false);
    ASSERT_TRUE(loaded);
    const platform::Rect& r = loaded->texture()->region();
    // Two opposite corners are enough to show that the loaded sheet lies in its region in full and
    // unshifted.
    EXPECT_EQ(loaded->texture()->bitmap()->getPixel32(int(r.x), int(r.y)), 0x80FF0000u);
    EXPECT_EQ(loaded->texture()->bitmap()->getPixel32(int(r.right()) - 1, int(r.bottom()) - 1), 0x80FF0000u);
  }
}
