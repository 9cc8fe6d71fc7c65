/*
 * Checks how a bitmap text field picks its size, places its text, wraps, shrinks and drives an
 * attached filter. A made-up font with equal cells is registered before each test, so expected
 * positions and sizes can be worked out by hand: a glyph is half as wide as the font size and a
 * line is as high as the size. Tests build a field, set its text or a property, and read the
 * result from the inner field it wraps. The font manager is shared state and is reset around each
 * test.
 */
#include "SDK/TEXT/STextField.h"

#include <gtest/gtest.h>

#include <string>

#include "SDK/CORE/SApplication.h"
#include "SDK/TEXT/SFontManager.h"
#include "ShellFixture.h"
#include "platform/gpu/BitmapFont.h"

using platform::gpu::BitmapFont;
using SDK::CORE::SApplication;
using SDK::DEBUG::SLoger;
using SDK::TEXT::SFontManager;
using SDK::TEXT::STextField;

namespace {

// A font whose every glyph is a 10 x 20 cell advancing 10 pixels at size 20, registered as
// the family "mono" at that size.
void RegisterMono() {
  std::string xml = "<font><info face=\"mono_20_false\" size=\"20\"/><common lineHeight=\"20\"/><chars>";
  int n = 0;
  // The 95 printable characters fill rows of 16 cells, which needs six rows: 160 x 120 pixels, the
  // size of the bitmap below.
  for (int c = 32; c < 127; ++c, ++n)
    xml += "<char id=\"" + std::to_string(c) + "\" x=\"" + std::to_string((n % 16) * 10) + "\" y=\"" +
           std::to_string((n / 16) * 20) + "\" width=\"10\" height=\"20\" xadvance=\"10\"/>";
  xml += "</chars></font>";
  auto doc = platform::ParseXml(xml);
  SFontManager::instance().AddFonts("mono", platform::Bitmap::Make(160, 120, true, 0xFFFFFFFF), doc);
  SFontManager::instance().UnionBitmapFonts();
}

class TextFieldTest : public testing_support::FrameworkTest {
 protected:
  TextFieldTest() {
    SFontManager::ResetForTests();
    RegisterMono();
  }
  ~TextFieldTest() override { SFontManager::ResetForTests(); }
  // With autoSize on, the text is held to the box width and shrunk to fit; factor scales the limit
  // it must stay within.
  platform::SRef<STextField> Field(int align, double boxW, double boxH = 0, bool autoSize = false,
                                   double factor = 0.9, int size = 20) {
    return platform::Create<STextField>(std::string("mono"), size, 0x102030, align, boxW, STextField::TYPE_DYNAMIC,
                                        boxH, autoSize, factor);
  }
};

}  // namespace

TEST_F(TextFieldTest, SizesFollowTheScaleAndTheFamilyDefaultsOnlyWhenAbsent) {
  SApplication::SCALE = 1.25;
  auto f = platform::Create<STextField>(std::nullopt, 14);
  // The inner field gets 14 x 1.25 = 17.5 rounded up, while _fontSize goes on reporting the
  // unscaled 14.
  EXPECT_EQ(f->_textfield()->fontSize(), 18) << "17.5 goes up";
  EXPECT_EQ(f->_fontSize(), 14);
  EXPECT_EQ(f->_fontName(), SFontManager::FONT_GPU_DEFAULT);
  // An empty name is not an absent one: it is kept as given, and the default family is not put in.
  auto empty = platform::Create<STextField>(std::string(""), 14);
  EXPECT_EQ(empty->_fontName(), "");
  EXPECT_EQ(f->_textfield()->batchable(), true);
}

TEST_F(TextFieldTest, PlacesTheTextInItsBoxByAlignment) {
  struct Case {
    int align;
    double boxW, boxH;
    double x, y;
  };
  // "abcd" is 40 x 20 pixels.
  const Case cases[] = {
      {STextField::ALIGN_LEFT, 200, 0, 0, 0},     {STextField::ALIGN_CENTER, 200, 0, 80, 0},
      {STextField::ALIGN_RIGHT, 200, 0, 160, 0},  {STextField::ALIGN_NONE, 200, 0, 0, 0},
      {STextField::ALIGN_CENTER, 200, 100, 80, 40}, {STextField::ALIGN_CENTER, 0, 0, -20, 0},
      {STextField::ALIGN_RIGHT, 0, 0, -40, 0},
  };
  // The offset is the free space, halved for centring: (200 - 40) / 2 = 80 across and (100 - 20) /
  // 2 = 40 down. With a box width of 0 the same sum gives -20 and -40, so the text is centred on
  // the origin or ends at it. With a box height of 0 the text is not moved vertically.
  for (const auto& c : cases) {
    auto f = Field(c.align, c.boxW, c.boxH);
    f->_text("abcd");
    EXPECT_EQ(f->_textfield()->x(), c.x) << c.align << " in " << c.boxW << "x" << c.boxH;
    EXPECT_EQ(f->_textfield()->y(), c.y) << c.align << " in " << c.boxW << "x" << c.boxH;
    EXPECT_EQ(f->_textWidth(), 40);
    EXPECT_EQ(f->_textHeight(), 20);
  }
  auto none = Field(STextField::ALIGN_NONE, 200);
  none->_textfield()->x(33);
  none->_text("ab");
  EXPECT_EQ(none->_textfield()->x(), 33) << "ALIGN_NONE leaves a moved field where it is";
}

TEST_F(TextFieldTest, MeasuredSizeIsTheTextInFreeGrowthAndTheBoxWidthWhenFixed) {
  auto free = Field(STextField::ALIGN_LEFT, 300);
  free->_text("abc\nde");
  // The longest line counts, three glyphs of 10, and not the box width of 300.
  EXPECT_EQ(free->_width(), 30);
  EXPECT_EQ(free->_height(), 40) << "lines break at line feeds";
  auto fixed = Field(STextField::ALIGN_LEFT, 100, 0, true, 1);
  fixed->_text("aaaa bbbb cc");
  // The twelve glyphs would be 120 wide at full size, yet the field reports its box.
  EXPECT_EQ(fixed->_width(), 100);
}

TEST_F(TextFieldTest, FixedWidthWrapsAtWordsAndAlignsEachLine) {
  // The auto-shrink factor of 10 never shrinks here, so the wrapping shows at full size.
  auto f = Field(STextField::ALIGN_RIGHT, 100, 200, true, 10);
  f->_text("aaaa bbbb cccccccccccc");
  const auto& q = f->_textfield()->quads();
  ASSERT_FALSE(q.empty());
  // Lines: "aaaa bbbb" (90 wide, right-aligned from 10), then a word of 12 broken at 100.
  EXPECT_EQ(q.front().dst.x, 10);
  EXPECT_EQ(q.front().dst.y, 0);
  // Ten cells of 10 pixels fill the width of 100, so the twelve letters split into ten on the
  // second line and two on the third.
  int lineOf12 = 0, lineOf2 = 0;
  for (const auto& g : q) {
    if (g.glyph->id == 'c' && g.dst.y == 20) ++lineOf12;
    if (g.glyph->id == 'c' && g.dst.y == 40) ++lineOf2;
  }
  EXPECT_EQ(lineOf12, 10);
  EXPECT_EQ(lineOf2, 2);
  for (const auto& g : q) EXPECT_LE(g.dst.right(), 100);
}

TEST_F(TextFieldTest, AutoShrinkStepsDownUntilTheTextFitsTheBox) {
  // A glyph advances half the size, so 14 glyphs need 7 x size: 105 at size 15, which is too wide,
  // and 98 at 14. For 60 glyphs the limit of 540 is met at 18, since 30 x 18 = 540. Two lines in a
  // box 30 high allow 15 each.
  struct Case {
    double boxW, boxH, factor;
    std::string text;
    int start;
    int size;
  };
  const Case cases[] = {
      // 14 glyphs: one line needs size <= 14 to be 100 wide; two lines would exceed 1.1 x 20.
      {100, 0, 1, "aaaa bbbb cccc", 20, 14},
      // 600 x 0 at factor 0.9: at most 540 wide; 60 glyphs at size 20 are 600.
      {600, 0, 0.9, std::string(60, 'x'), 20, 18},
      // A line feed allows two lines: 2.2 x the starting size.
      {600, 0, 0.9, "ab\ncd", 20, 20},
      // A box height limits it too.
      {553, 30, 1, "abc\ndef", 20, 15},
      // Starting at 5 or less nothing shrinks.
      {10, 0, 1, "abcdef", 5, 5},
  };
  for (const auto& c : cases) {
    auto f = Field(STextField::ALIGN_LEFT, c.boxW, c.boxH, true, c.factor, c.start);
    f->_text(c.text);
    EXPECT_EQ(f->_textfield()->fontSize(), c.size) << c.text << " in " << c.boxW << "x" << c.boxH;
    // Setting the same text again must not shrink it further from the size already reached.
    f->_text(c.text);
    EXPECT_EQ(f->_textfield()->fontSize(), c.size) << "the same text again";
  }
  auto f = Field(STextField::ALIGN_LEFT, 100, 0, true, 1);
  f->_text(std::string(40, 'x'));
  // The search begins at the requested size and not at the one the long text left behind.
  f->_text("ab");
  EXPECT_EQ(f->_textfield()->fontSize(), 20) << "a shorter text starts again from the full size";
  auto off = Field(STextField::ALIGN_LEFT, 0, 0, true, 1);
  off->_text(std::string(100, 'x'));
  EXPECT_EQ(off->_textfield()->fontSize(), 20) << "no box width, no shrink";
}

TEST_F(TextFieldTest, SizeBoldAndFamilyChangesFollowTheirOwnRules) {
  // A second font of the same family, at size 40, gives the field a closer match that it could
  // switch to when its size changes.
  SFontManager::instance().AddFonts("mono", platform::Bitmap::Make(160, 120, true, 0xFFFFFFFF),
                                    platform::ParseXml("<font><info size=\"40\"/><chars><char id=\"97\" x=\"0\" y=\"0\" "
                                                       "width=\"20\" height=\"40\" xadvance=\"20\"/></chars></font>"));
  SFontManager::instance().UnionBitmapFonts();
  auto f = Field(STextField::ALIGN_CENTER, 200, 0, false, 0.9, 20);
  f->_text("aa");
  const std::string before = f->_textfield()->fontName();
  f->_fontSize(20);
  EXPECT_EQ(f->_textfield()->fontSize(), 20);
  f->_fontSize(40);
  EXPECT_EQ(f->_textfield()->fontSize(), 40);
  EXPECT_EQ(f->_textfield()->fontName(), before) << "the font chosen for the old size is drawn larger";
  // Two glyphs take 20 pixels at size 20 and 40 at size 40, so the centred start moves from 90 to
  // (200 - 40) / 2 = 80.
  EXPECT_EQ(f->_textfield()->x(), 80) << "placed again at the new size";
  f->_bold(true);
  EXPECT_EQ(f->_textfield()->x(), 80) << "bold is not placed again";
  f->_fontName("other");
  // The unregistered name is passed on to the inner field as it is, and the miss is logged once.
  EXPECT_EQ(f->_textfield()->fontName(), "other");
  EXPECT_EQ(log.Count("SFontManager.GetFontName -> font [other] not found"), 1u);
}

TEST_F(TextFieldTest, HtmlTextWarnsAndSettersAfterFreeDoNothing) {
  auto f = Field(STextField::ALIGN_LEFT, 100);
  f->_htmlText("<b>x</b>");
  EXPECT_TRUE(log.Has(SLoger::Channel::Warning, "STextField._htmlText -> not aivailable"));
  // Despite the warning, the markup is stored and shown as plain text.
  EXPECT_EQ(f->_text(), "<b>x</b>");
  // The test's own reference keeps the object alive after Free, so its last values can still be
  // read.
  f->Free();
  f->_text("after");
  f->_color(0xFF0000);
  f->_fontSize(50);
  f->_bold(true);
  EXPECT_EQ(f->_text(), "<b>x</b>");
  EXPECT_EQ(f->_fontSize(), 20);
}

namespace {
// Records what the text field asks of its filter, with the text shown at that moment.
class RecordingFilter : public platform::gpu::Filter {
 public:
  explicit RecordingFilter(const STextField* f) : iField(f) {}
  void cache() override {
    // The base call comes first, so the filter really changes state and the field reacts to it as
    // to an ordinary one.
    Filter::cache();
    calls.push_back("cache " + iField->_text() + " " + std::to_string(int(iField->_textfield()->fontSize())));
  }
  void clearCache() override {
    Filter::clearCache();
    // The text recorded here shows the order: the old text proves that the clearing came before
    // the change.
    calls.push_back("clear " + iField->_text());
  }
  void dispose() override {
    Filter::dispose();
    calls.push_back("dispose");
  }
  std::vector<std::string> calls;

 private:
  // A plain pointer, because the field holds the filter and a counted reference back would keep
  // both alive. The field must outlive the calls made here.
  const STextField* iField;
};
}  // namespace

TEST_F(TextFieldTest, AFilterIsClearedBeforeEachChangeAndCachedAfterThePlacement) {
  auto f = Field(STextField::ALIGN_LEFT, 100);
  auto filter = std::make_shared<RecordingFilter>(f.get());
  f->filter(filter);
  f->_text("a");
  f->_text("bc");
  f->_fontSize(30);
  f->_fontSize(30);
  f->_bold(true);
  // The first text has no "clear" before it, since nothing was cached yet. Each later change gives
  // a pair: clear with the old text, then cache with the new text and size.
  EXPECT_EQ(filter->calls, (std::vector<std::string>{"cache a 20", "clear a", "cache bc 20", "clear bc", "cache bc 30"}))
      << "cached even when it was not before; an unchanged size and bold change nothing";
  // Emptied so that the next comparison holds just what Free causes.
  filter->calls.clear();
  f->Free();
  EXPECT_EQ(filter->calls, (std::vector<std::string>{"clear bc", "dispose"}));
  EXPECT_FALSE(f->filter()) << "dropped";
}
