/*
 * Checks the sheets and texture atlases that DynamicAtlas draws, along with the box blur, filter
 * bounds and glyph faces beneath them. The font cases draw a sheet from a string or text field,
 * read its XML description back through Cells and hold those cells against the sheet's pixels. The
 * clip cases build a small container of Block and Walker children, turn it into an atlas and look
 * up regions by generated name, through PixelOf where pixels matter. Cases that depend on page
 * size set the fake platform's texture limit before they call the code.
 */
#include "SDK/TEXT/DynamicAtlas.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PackagedFonts.h"
#include "SDK/DISPLAY/SBitmapUtil.h"
#include "platform/FakePlatform.h"
#include "platform/classic/Clip.h"
#include "platform/sdl/Screenshot.h"
#include "SDK/TEXT/BitmapFilters.h"
#include "platform/text/GlyphFace.h"

using namespace SDK::TEXT;
using platform::text::GlyphFace;
using platform::Bitmap;

namespace {

const std::string& kChars = testing_support::kPackagedFontChars;

// The filters of the four packaged fonts at a scale (strength of a glow and distance of a
// shadow follow the scale; blur sizes do not).
struct PackagedFont {
  // Serves as the custom id only: the scale test draws the InternationalPlayboy face for each of
  // these entries.
  const char* id;
  int size;
  // Passed on unscaled. It goes into the advance, not into the cell size, so it has no part in
  // whether a glyph is cut.
  double margin;
  FilterList filters;
};
std::vector<PackagedFont> PackagedFonts(double scale) {
  // With scale 3.5, glow(2, 3) gets strength 10.5 but keeps a blur of 2.
  auto glow = [&](double blur, double strength) {
    GlowFilter g;
    g.color = 0;
    g.blurX = g.blurY = blur;
    g.strength = strength * scale;
    return g;
  };
  // With scale 2, shadow(5, 5) lies 10 pixels away, still with a blur of 5. A larger scale
  // therefore moves the shadow further out, and the cell has to grow with it.
  auto shadow = [&](double distance, double blur) {
    DropShadowFilter s;
    s.distance = distance * scale;
    s.alpha = 0.75;
    s.blurX = s.blurY = blur;
    return s;
  };
  // List order matters: the shadow comes after the glow and so is cast by the glowing glyph, not
  // by the bare one.
  return {{"InternationalPlayboy", 50, -4, {glow(2, 3)}},
          {"InternationalPlayboyShadow", 50, -8, {glow(2, 2), shadow(5, 5)}},
          {"InternationalPlayboyShadow", 70, -8, {glow(2.5, 2.5), shadow(6, 6)}},
          {"InternationalPlayboyShadow", 90, -8, {glow(3, 3), shadow(7, 7)}}};
}

// One char entry read back from a description. The advance stays a double because a fractional
// margin makes it fractional, while the box is in whole sheet pixels.
struct Cell {
  int id, x, y, w, h;
  double advance;
};
// Needs an info whose xml is set. Entries come out in document order, which the tests on glyph
// order rely on, and an attribute that is absent reads as 0.
std::vector<Cell> Cells(const DynamicInfo& info) {
  std::vector<Cell> out;
  for (auto c : info.xml->child("font").child("chars").children("char"))
    out.push_back({c.attribute("id").as_int(), c.attribute("x").as_int(), c.attribute("y").as_int(),
                   c.attribute("width").as_int(), c.attribute("height").as_int(), c.attribute("xadvance").as_double()});
  return out;
}

// A non-transparent pixel on a cell's edge means the cell cut its filtered glyph.
int EdgePixels(const Bitmap& sheet, const Cell& c) {
  // The top byte of a pixel is its alpha. Corners lie on both a row and a column and are counted
  // twice, so the result is good for a comparison with zero but is not an exact pixel count. The
  // cell must be at least 1 by 1, or the reads fall outside it.
  int n = 0;
  for (int x = c.x; x < c.x + c.w; ++x) n += (sheet.pixelPM(x, c.y) >> 24) > 0, n += (sheet.pixelPM(x, c.y + c.h - 1) >> 24) > 0;
  for (int y = c.y; y < c.y + c.h; ++y) n += (sheet.pixelPM(c.x, y) >> 24) > 0, n += (sheet.pixelPM(c.x + c.w - 1, y) >> 24) > 0;
  return n;
}

// GoogleTest builds a new fixture for each test, so a test may change fp's texture limit without
// putting it back.
class DynamicAtlasTest : public ::testing::Test {
 protected:
  platform::FakePlatform fp;  // its renderer's largest texture bounds the pages
};

}  // namespace

// "abca" holds no space, so one is put in front and the rest follows from the last character to
// the first: space, a, c, b, a. That makes 5 entries from 4 characters. The empty custom id makes
// the face name double as the font name.
TEST_F(DynamicAtlasTest, DescriptionListsGlyphsBackwardsWithTheSpaceFirst) {
  DynamicInfo info = DynamicAtlas::bitmapFontFromString("abca", "InternationalPlayboy", 20, false, false, -8.3, "",
                                                        1.5, -2, false, 12.8);
  ASSERT_TRUE(info.bitmapData);
  auto font = info.xml->child("font");
  EXPECT_STREQ(font.child("info").attribute("face").value(), "InternationalPlayboy") << "empty custom id";
  EXPECT_EQ(info.font, "InternationalPlayboy");
  EXPECT_STREQ(font.child("info").attribute("size").value(), "20");
  EXPECT_STREQ(font.child("common").attribute("lineHeight").value(), "12.8");
  EXPECT_STREQ(font.child("pages").child("page").attribute("file").value(), "texture.png");
  EXPECT_STREQ(font.child("chars").attribute("count").value(), "5");
  auto cells = Cells(info);
  ASSERT_EQ(cells.size(), 5u);
  std::vector<int> ids;
  for (auto& c : cells) ids.push_back(c.id);
  EXPECT_EQ(ids, (std::vector<int>{' ', 'a', 'c', 'b', 'a'})) << "a repeat keeps its own entry";
  EXPECT_EQ(cells[0].x, 0);
  EXPECT_EQ(cells[0].y, 0);
  // The margin of -8.3 counts on both sides, so a cell 30 wide would advance by 13.4. The
  // tolerance is there because the value passes through text.
  for (auto& c : cells) EXPECT_NEAR(c.advance, c.w - 16.6, 1e-9) << "advance = cell width + 2 x margin";
  auto first = font.child("chars").child("char");
  EXPECT_STREQ(first.attribute("xoffset").value(), "1.5");
  EXPECT_STREQ(first.attribute("yoffset").value(), "-2");
  // pugixml keeps attributes in the order they were appended, so comparing the names pins the
  // order in which the description is written.
  std::vector<std::string> order;
  for (auto a : first.attributes()) order.push_back(a.name());
  EXPECT_EQ(order, (std::vector<std::string>{"page", "xoffset", "yoffset", "id", "x", "y", "width", "height", "xadvance"}));

  // The counterpart of the first call: the string already has its space, so none is added. The
  // custom id replaces the face as font name, and with no line height given the size of 20 stands
  // in.
  DynamicInfo spaced = DynamicAtlas::bitmapFontFromString("a b", "arial", 20, false, false, 0, "custom", 0, 0, false);
  EXPECT_EQ(Cells(spaced).size(), 3u) << "a list with a space keeps its length";
  EXPECT_EQ(spaced.font, "custom");
  EXPECT_STREQ(spaced.xml->child("font").child("common").attribute("lineHeight").value(), "20");
}

// Items go left to right with a gap of 1 pixel and wrap when the next one would end past 640. The
// returned pair is the extent of what was placed, not the row limit.
TEST_F(DynamicAtlasTest, RowsOf640KeepAnExactFitAndTheSheetIsTheExtent) {
  auto item = [](int w, int h) { return TextureItem(Bitmap::Make(w, h), "x"); };
  // 3 items of 212 plus 2 gaps = 638; the fourth of 1 pixel lands exactly on 640.
  std::vector<TextureItem> row{item(212, 30), item(212, 50), item(212, 10), item(1, 1)};
  auto [w, h] = DynamicAtlas::layoutChildren(row);
  EXPECT_EQ(row[3].y, 0);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 50);
  // The fourth item would start at 639 and end at 641, one past the limit, so it opens a new row.
  // The height is then 51 + 7 = 58, and the width stays that of the first row, 638.
  std::vector<TextureItem> over{item(212, 30), item(212, 50), item(212, 10), item(2, 7)};
  auto [w2, h2] = DynamicAtlas::layoutChildren(over);
  EXPECT_EQ(over[3].x, 0);
  EXPECT_EQ(over[3].y, 51) << "tallest of the row before plus 1";
  EXPECT_EQ(w2, 638);
  EXPECT_EQ(h2, 58);
  // An item of 700 can never fit a row of 640, yet it has to be placed. It takes the first row
  // alone, and the next item starts at 5 + 1 = 6.
  std::vector<TextureItem> wide{item(700, 5), item(3, 3)};
  DynamicAtlas::layoutChildren(wide);
  EXPECT_EQ(wide[1].y, 6) << "an item wider than a row stands alone";

  DynamicInfo info = DynamicAtlas::bitmapFontFromString("AB", "arial", 30, false, false, 0, "", 0, 0, false);
  // The furthest right and bottom edges of the cells must equal the bitmap's size, so the sheet is
  // not padded out to a rounder size.
  int right = 0, bottom = 0;
  for (auto& c : Cells(info)) right = std::max(right, c.x + c.w), bottom = std::max(bottom, c.y + c.h);
  EXPECT_EQ(info.bitmapData->width(), right);
  EXPECT_EQ(info.bitmapData->height(), bottom);
}

// The blur and shadow reach past the bare glyph, so a cell measured without them would cut ink at
// its border. Drawing at three scales shows that the measured reach follows the scaled strength
// and distance.
TEST_F(DynamicAtlasTest, EveryCellHoldsItsWholeFilteredGlyphAtEachScale) {
  const char* out = std::getenv("TOLVARAN_SHEET_DIR");  // set to look at the sheets
  for (double scale : {1.0, 2.0, 3.5}) {
    int n = 0;
    for (const auto& f : PackagedFonts(scale)) {
      SCOPED_TRACE(std::string(f.id) + " " + std::to_string(f.size) + " at " + std::to_string(scale));
      // Adding 0.5 before the cast rounds to the nearest pixel: 50 at scale 3.5 gives 175, and 90
      // gives 315.
      int px = int(f.size * scale + 0.5);
      DynamicInfo info = DynamicAtlas::bitmapFontFromString(kChars, "InternationalPlayboy", px, false, false, f.margin,
                                                            f.id, 0, 0, false, 0, &f.filters);
      ASSERT_TRUE(info.bitmapData);
      auto cells = Cells(info);
      ASSERT_EQ(cells.size(), 82u);
      int inked = 0;
      for (auto& c : cells) {
        EXPECT_EQ(EdgePixels(*info.bitmapData, c), 0) << "char " << c.id;
        // Tells the space from the rest by id, not by looking at pixels: 82 entries less the one
        // space leave 81.
        inked += c.id != ' ';
      }
      EXPECT_EQ(inked, 81);
      // The limit is 2 pixels under the texture side, the same allowance that gives row widths of
      // 2046 and 4094 in the row width test below.
      EXPECT_LE(info.bitmapData->width(), fp.maxTextureSide - 2);
      EXPECT_LE(info.bitmapData->height(), fp.maxTextureSide - 2) << "the sheet fits a page";
      if (scale == 1) {
        EXPECT_LE(info.bitmapData->width(), 640) << "rows of 640 while they fit";
      }
      // The index n is part of the name because three of the fonts share an id. The scale is
      // written times ten, so the first sheet at 3.5 is sheet_35_0.png.
      if (out)
        platform::sdl::SaveBitmapPng(*info.bitmapData, std::string(out) + "/sheet_" + std::to_string(int(scale * 10)) +
                                                      "_" + std::to_string(n) + ".png");
      ++n;
    }
  }
}

// fittingRowWidth tries rows of 640 first and widens them only when the sheet would grow too tall
// for a page. It answers 0 when no row width lets the items fit a page the renderer takes.
TEST_F(DynamicAtlasTest, RowsWidenOnlyAsFarAsTheRendererAllows) {
  auto items = [](int n, int side) {
    std::vector<TextureItem> v;
    // Items are made from a size and a name, without a bitmap, because choosing a row width needs
    // measurements alone.
    for (int i = 0; i < n; ++i) v.emplace_back(side, side, "x");
    return v;
  };
  struct Case {
    int maxTexture, count, side, rowWidth;
  };
  // Worked with gaps of 1: 30 items of 100 go 6 to a row of 640, 5 rows, 504 tall. 80 items of 200
  // go 3 to a row, 27 rows, 5426 tall, too much for 2046; rows of 2046 hold 10, which makes 8
  // rows, 1607 tall. On a 1024 texture 100 items of 100 just fit as 10 by 10, 1009 each way, while
  // 120 need 12 rows, 1211 tall, and give 0.
  const Case cases[] = {
      {4096, 30, 100, 640},   // fits the usual page in rows of 640
      {4096, 80, 200, 2046},  // too tall in rows of 640: rows as wide as the usual page
      {4096, 200, 200, 4094}, // too tall for the usual page: a larger page
      {2048, 200, 200, 0},    // the renderer takes no larger page
      {1024, 30, 100, 640},   // a small renderer: rows of 640 still fit its page
      {1024, 100, 100, 1022},
      {1024, 120, 100, 0},
  };
  for (const auto& c : cases) {
    fp.maxTextureSide = c.maxTexture;
    auto v = items(c.count, c.side);
    EXPECT_EQ(DynamicAtlas::fittingRowWidth(v), c.rowWidth) << c.maxTexture << " " << c.count << "x" << c.side;
  }
}

// A bitmap in the result says that the glyphs were drawn, not that they fit a page. Callers learn
// about the fit when the sheet is placed on an atlas.
TEST_F(DynamicAtlasTest, TooLargeForEveryPageIsReportedNotDropped) {
  fp.maxTextureSide = 2048;
  DynamicInfo info = DynamicAtlas::bitmapFontFromString(kChars, "InternationalPlayboy", 400, false, false, 0, "big",
                                                        0, 0, false);
  EXPECT_TRUE(info.bitmapData) << "the sheet is still made; the atlas builder reports what it cannot place";
}

// A box of width w spreads a pixel over w pixels around it, and what is left over the whole pixels
// is split between both ends. Width 2 is one whole pixel and two halves, so the weights are 1/2 in
// the middle and 1/4 beside it. Width 4 is three whole and two halves: 1/4 three times and 1/8 at
// the ends. Each row sums to 1, so the blur neither adds nor loses ink.
TEST(BitmapFilters, BoxBlurSpreadsByWidthAndFractionalWidthsWeighTheEdges) {
  struct Case {
    double blur;
    std::vector<float> row;
  };
  const std::vector<Case> cases = {
      {1, {0, 0, 1, 0, 0}},
      {2, {0, 0.25f, 0.5f, 0.25f, 0}},
      {3, {0, 1 / 3.f, 1 / 3.f, 1 / 3.f, 0}},
      {4, {0.125f, 0.25f, 0.25f, 0.25f, 0.125f}},
  };
  for (const auto& c : cases) {
    // A single lit pixel shows the weights directly. BoxBlur works in place, so the plane is made
    // anew for each width.
    std::vector<float> plane{0, 0, 1, 0, 0};
    BoxBlur(plane, 5, 1, c.blur, 1, 1);
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(plane[i], c.row[i], 1e-6) << "blur " << c.blur << " at " << i;
  }
}

// The areas add up along the list: the glow widens the square by g, then the shadow widens that
// result by s. Measuring both from the bare square would give only the larger reach and cut the
// shadow of the glow. A distance of 0 keeps the shadow centred, so the left and top sides come out
// equal.
TEST(BitmapFilters, EachFilterAreaIsMeasuredWhereThePreviousOneLies) {
  GlowFilter glow;
  glow.blurX = glow.blurY = 10;
  DropShadowFilter shadow;
  shadow.distance = 0;
  shadow.blurX = shadow.blurY = 30;
  platform::Rect r = FilteredBounds({glow, shadow}, {0, 0, 20, 20});
  int g = BlurReach(10, 1), s = BlurReach(30, 1);
  EXPECT_EQ(r.x, -(g + s));
  EXPECT_EQ(r.y, -(g + s));
  // The right side carries one pixel more than the left.
  EXPECT_EQ(r.right(), 20 + g + s + 1);

  // Drawn: a square with that glow and shadow leaves the bitmap's edges clear.
  platform::Rect cell{-r.x, -r.y, 0, 0};
  auto bmp = Bitmap::Make(int(r.width), int(r.height), true, 0);
  bmp->fillRect({cell.x, cell.y, 20, 20}, 0xFFFFFFFF);
  // ApplyFilter returns the area its result covers, and the shadow must be given that area.
  // Handing it the square again would leave the glow out of the shadow.
  platform::Rect content = ApplyFilter(glow, *bmp, {cell.x, cell.y, 20, 20});
  ApplyFilter(shadow, *bmp, content);
  int edge = 0;
  for (int x = 0; x < bmp->width(); ++x) edge += (bmp->pixelPM(x, 0) >> 24) > 0;
  for (int y = 0; y < bmp->height(); ++y) edge += (bmp->pixelPM(0, y) >> 24) > 0;
  EXPECT_EQ(edge, 0);
  // This point lies g + 2 pixels left of the square at half its height, beyond what the glow
  // reaches, so ink there has to come from the shadow.
  EXPECT_GT(bmp->pixelPM(int(cell.x) - g - 2, int(cell.y) + 10) >> 24, 0u) << "the shadow reaches past the glow";
}

// Open succeeds for a name that IsEmbedded denies, because the plain face stands in for it. A face
// returned by Open is therefore no proof that the application carries the name.
TEST(GlyphFace, PlainFaceServesNamesTheApplicationDoesNotCarry) {
  EXPECT_TRUE(GlyphFace::IsEmbedded("InternationalPlayboy"));
  EXPECT_TRUE(GlyphFace::IsEmbedded("arial"));
  EXPECT_FALSE(GlyphFace::IsEmbedded("Verdana"));
  auto face = GlyphFace::Open("Verdana", 24);
  ASSERT_TRUE(face);
  EXPECT_GT(face->Advance('W'), 10);
  auto bold = GlyphFace::Open("arial", 24, true);
  ASSERT_TRUE(bold);
  EXPECT_GT(bold->Advance('W'), 0);
}

namespace {

// A solid rectangle of the classic layer with its own bounds.
class Block : public platform::classic::Node, public SDK::DISPLAY::IBounds {
  S_CLASS_FACTORY(Block, platform::classic::Node, "TEST.ART")
 public:
  // fromClassVector is given a class and no arguments, so a Block made there has the default size
  // and colour below. The size must not be empty, or there would be nothing to draw.
  Block() = default;
  Block(int w, int h, uint32_t rgb) : iW(w), iH(h), iRgb(rgb) {}
  void draw(cairo_t* cr) override {
    // Cairo takes colour channels from 0 to 1, so each byte of 0xRRGGBB is divided by 255.
    cairo_set_source_rgb(cr, ((iRgb >> 16) & 255) / 255.0, ((iRgb >> 8) & 255) / 255.0, (iRgb & 255) / 255.0);
    cairo_rectangle(cr, 0, 0, iW, iH);
    cairo_fill(cr);
  }
  // Given in the block's own space. Position and scale are left out here and belong to whoever
  // places the node.
  platform::Rect bounds() const override { return {0, 0, double(iW), double(iH)}; }

 protected:
  int iW = 10, iH = 6;
  uint32_t iRgb = 0x0000FF;
};

// A clip of three frames whose width grows; frames 1 and 2 carry the label "walk", 3 "stop".
platform::SRef<platform::classic::Clip> Walker() {
  std::vector<platform::classic::Clip::Frame> frames;
  // The frames are 4, 8 and 12 wide and all 5 high, so an item's width tells which frame it shows.
  for (int f = 1; f <= 3; ++f) frames.push_back({platform::Create<Block>(4 * f, 5, 0xFF0000)});
  auto clip = platform::Create<platform::classic::Clip>(frames);
  // Runs parallel to the frames, one label each, so a label that lasts over several frames is
  // repeated.
  clip->labels = {"walk", "walk", "stop"};
  return clip;
}

// One SubTexture element read back. The four frame values are relative to the item's own box,
// while x and y are positions on the page.
struct Sub {
  std::string name, label;
  int x, y, w, h, frameX, frameY, frameW, frameH;
};
// A pixel of a named region of the atlas page.
uint32_t PixelOf(const platform::gpu::TextureAtlas& atlas, const std::string& name, int x, int y) {
  auto t = atlas.getTexture(name);
  return t ? t->bitmap()->pixelPM(int(t->region().x) + x, int(t->region().y) + y) : 0;
}

}  // namespace

// A plain child yields one item and a clip one per frame, named after the child with a five-digit
// frame number. Items follow the order of the children, then of the frames.
TEST_F(DynamicAtlasTest, ClipContainerGivesOneItemPerChildAndPerFrame) {
  auto box = platform::Create<platform::classic::Container>();
  auto block = platform::Create<Block>(10, 6, 0x0000FF);
  block->name = "block";
  block->x(3.5);  // bounds in the parent's space, rounded outwards
  auto walker = Walker();
  walker->name = "walker";
  box->addChild(block);
  box->addChild(walker);

  auto atlas = DynamicAtlas::fromClipContainer(*box, 1, 1);
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->names(), (std::vector<std::string>{"block_00000", "walker_00000", "walker_00001", "walker_00002"}));
  struct Case {
    const char* name;
    double w, h;
  };
  // Each item is its drawn box with a border of 1 on every side.
  const Case sizes[] = {{"block_00000", 12, 8}, {"walker_00000", 6, 7}, {"walker_00001", 10, 7}, {"walker_00002", 14, 7}};
  for (const auto& c : sizes) {
    auto t = atlas->getTexture(c.name);
    ASSERT_TRUE(t) << c.name;
    EXPECT_EQ(t->width(), c.w) << c.name;
    EXPECT_EQ(t->height(), c.h) << c.name;
  }
  EXPECT_EQ(PixelOf(*atlas, "block_00000", 0, 0), 0u) << "the border stays clear";
  // After the border of 1 and the half-pixel shift the block starts at 1.5, so column 2 is the
  // first one it covers fully.
  EXPECT_EQ(PixelOf(*atlas, "block_00000", 2, 3), 0xFF0000FFu) << "the block, moved by its half pixel";
  // With the border, the third frame covers columns 1 to 12 and rows 1 to 5, so this reads its
  // last pixel.
  EXPECT_EQ(PixelOf(*atlas, "walker_00002", 12, 5), 0xFFFF0000u) << "the third frame is 12 wide";
}

// With x at 2 the frames span 2..6, 2..10 and 2..14. Giving each item their union as its frame
// keeps the animation from jumping when textures of different widths are swapped.
TEST_F(DynamicAtlasTest, ClipDescriptionCarriesFramesAndLabelsOnlyWhenTheyChange) {
  auto box = platform::Create<platform::classic::Container>();
  auto walker = Walker();
  walker->name = "w";
  walker->x(2);
  box->addChild(walker);
  platform::XmlDoc doc;
  auto atlas = DynamicAtlas::fromClipContainer(*box, 1, 0, true, true, &doc);
  ASSERT_TRUE(atlas && doc);
  const pugi::xml_document& seen = *doc;
  std::vector<Sub> subs;
  for (auto st : seen.child("TextureAtlas").children("SubTexture"))
    subs.push_back({st.attribute("name").value(), st.attribute("frameLabel").value(), st.attribute("x").as_int(),
                    st.attribute("y").as_int(), st.attribute("width").as_int(), st.attribute("height").as_int(),
                    st.attribute("frameX").as_int(), st.attribute("frameY").as_int(),
                    st.attribute("frameWidth").as_int(), st.attribute("frameHeight").as_int()});
  EXPECT_STREQ(seen.child("TextureAtlas").attribute("imagePath").value(), "atlas.png");
  ASSERT_EQ(subs.size(), 3u);
  EXPECT_EQ(subs[0].label, "walk");
  EXPECT_EQ(subs[1].label, "") << "the same label again is not repeated";
  // Reading an absent attribute also gives an empty string, so the check on subs[1].label cannot
  // tell an empty label from none. This one asks for the attribute itself.
  EXPECT_FALSE(seen.child("TextureAtlas").find_child_by_attribute("name", "w_00001").attribute("frameLabel"));
  EXPECT_EQ(subs[2].label, "stop");
  for (const auto& s : subs) {
    // Every frame gets the union of the three boxes (2..14 x 0..5), relative to its own box.
    EXPECT_EQ(s.frameX, 0) << s.name;
    EXPECT_EQ(s.frameY, 0) << s.name;
    EXPECT_EQ(s.frameW, 12) << s.name;
    EXPECT_EQ(s.frameH, 5) << s.name;
  }
  EXPECT_EQ(subs[1].x, subs[0].w + 1) << "items laid out 1 pixel apart";

  // Without checkBounds the frame is empty: width and height 0.
  platform::XmlDoc plain;
  DynamicAtlas::fromClipContainer(*box, 1, 0, true, false, &plain);
  ASSERT_TRUE(plain);
  auto first = plain->child("TextureAtlas").child("SubTexture");
  EXPECT_EQ(first.attribute("frameWidth").as_int(), 0);
  EXPECT_EQ(first.attribute("frameHeight").as_int(), 0);
  EXPECT_EQ(first.attribute("frameX").as_int(), -2) << "the origin seen from the item's box";
}

// Unlike the font filters, a clip's filters have their blur scaled too: distance 3 becomes 6 and
// blur 2 becomes 4. The changes are made on the child itself and remain after the call.
TEST_F(DynamicAtlasTest, ScaleFactorScalesTheChildAndItsFiltersAndTheyKeepIt) {
  auto box = platform::Create<platform::classic::Container>();
  auto block = platform::Create<Block>(10, 6, 0x0000FF);
  block->name = "b";
  DropShadowFilter shadow;
  shadow.distance = 3;
  shadow.blurX = shadow.blurY = 2;
  block->filters.push_back(shadow);
  box->addChild(block);
  auto atlas = DynamicAtlas::fromClipContainer(*box, 2);
  ASSERT_TRUE(atlas);
  EXPECT_EQ(block->scaleX(), 2);
  const auto& s = std::get<DropShadowFilter>(block->filters[0]);
  EXPECT_EQ(s.distance, 6);
  EXPECT_EQ(s.blurX, 4);
  auto t = atlas->getTexture("b_00000");
  ASSERT_TRUE(t);
  // Measured after the atlas is made, because the block has its new scale and filters only from
  // then on.
  platform::Rect expected = DynamicAtlas::getRealBounds(*block);
  EXPECT_EQ(t->width(), expected.width);
  EXPECT_GT(t->width(), 20) << "20 wide and the shadow's reach";
  EXPECT_EQ(PixelOf(*atlas, "b_00000", 10, 6) >> 24, 255u) << "the scaled block";
  // Close to the lower right corner, beyond the block's 20 by 12, where only the shadow can leave
  // ink.
  EXPECT_GT(PixelOf(*atlas, "b_00000", int(t->width()) - 3, int(t->height()) - 3) >> 24, 0u) << "its shadow";
}

// Textures are found by the qualified class name, so asking for Node returns nothing although
// Block derives from it.
TEST_F(DynamicAtlasTest, ClassesAreMadeNamedAfterTheirQualifiedNameAndFoundByClass) {
  auto atlas = DynamicAtlas::fromClassVector({&Block::StaticClass(), &platform::classic::Container::StaticClass()});
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->names(), (std::vector<std::string>{"TEST.ART::Block_00000"}))
      << "a class without a descriptor to make it from is left out";
  EXPECT_EQ(DynamicAtlas::getTexturesByClass(*atlas, Block::StaticClass()).size(), 1u);
  EXPECT_TRUE(DynamicAtlas::getTexturesByClass(*atlas, platform::classic::Node::StaticClass()).empty());
}

// The field's own filters run first and the handed ones after them. The proof is a sheet drawn
// from plain arguments with the same list, which must match pixel for pixel, while the reversed
// list must not.
TEST_F(DynamicAtlasTest, TextFieldGivesItsTextFormatAndOwnFiltersBeforeTheHandedOnes) {
  GlowFilter glow;
  glow.color = 0;
  glow.blurX = glow.blurY = 3;
  DropShadowFilter shadow;
  shadow.distance = 6;
  shadow.blurX = shadow.blurY = 4;
  auto field = testing_support::ClassicField("InternationalPlayboy", 30, true, "Ab");
  field->filters = {glow};
  const FilterList handed{shadow};
  DynamicInfo fromField = DynamicAtlas::bitmapFontFromTextField(field.get(), -2, "", 0, 0, false, 0, &handed);
  ASSERT_TRUE(fromField.bitmapData);
  EXPECT_EQ(field->text(), "Ab");
  EXPECT_EQ(field->filters.size(), 1u) << "the field keeps its own filters";
  EXPECT_EQ(fromField.font, "InternationalPlayboy") << "the family of the field's format";
  EXPECT_STREQ(fromField.xml->child("font").child("info").attribute("size").value(), "30");
  EXPECT_EQ(Cells(fromField).size(), 3u);

  auto same = [](const DynamicInfo& a, const DynamicInfo& b) {
    const Bitmap &x = *a.bitmapData, &y = *b.bitmapData;
    // The sizes are compared first, and a mismatch ends the test there, so std::equal does not run
    // past the end of the smaller bitmap.
    return x.width() == y.width() && x.height() == y.height() &&
           std::equal(x.data(), x.data() + size_t(x.width()) * x.height(), y.data());
  };
  const FilterList inOrder{glow, shadow}, reversed{shadow, glow};
  auto drawn = [&](const FilterList& fl) {
    // Bold and a margin of -2 repeat what the field call uses; with another weight the sheets
    // would differ for a reason other than filter order.
    return DynamicAtlas::bitmapFontFromString("Ab", "InternationalPlayboy", 30, true, false, -2, "", 0, 0, false, 0, &fl);
  };
  EXPECT_TRUE(same(fromField, drawn(inOrder))) << "the field's glow, then the handed shadow";
  EXPECT_FALSE(same(fromField, drawn(reversed)));
  EXPECT_FALSE(DynamicAtlas::bitmapFontFromTextField(nullptr).bitmapData);
}
