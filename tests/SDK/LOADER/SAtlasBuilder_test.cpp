/*
 * Packs images of known sizes and colours through SAtlasBuilder::CreateAtlasFiles and checks the
 * two parallel results: listXML, the page descriptions, and listImage, the page bitmaps. The n-th
 * description must give the size of the n-th bitmap and the place of each image on it. Images come
 * either as ready bitmaps or as Drawn entries that paint themselves onto the page. The tests work
 * out page sizes by hand, counting a transparent border of one pixel on every side of an image,
 * and cover images that do not fit, empty lists and lists of unequal length.
 */
#include "SDK/LOADER/SAtlasBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"

using platform::Bitmap;
using platform::SRef;
using SDK::DEBUG::SLoger;
using SDK::LOADER::QResInfo;
using SDK::LOADER::SAtlasBuilder;

namespace {

// Keeps one builder for the whole test, so a second Build also shows that a new non-empty list
// replaces the earlier pages instead of adding to them.
class SAtlasBuilderTest : public testing_support::FrameworkTest {
 protected:
  // Builds from handed-in bitmaps of the given sizes, each filled with its own colour.
  SAtlasBuilder& Build(const std::vector<std::pair<int, int>>& sizes, std::optional<platform::Point> dp = {}) {
    std::vector<QResInfo> res;
    std::vector<SRef<Bitmap>> bmps;
    for (size_t i = 0; i < sizes.size(); ++i) {
      res.emplace_back("font" + std::to_string(i));
      // Opaque and different for each index, so a pixel read from a page tells which image landed
      // there: image 0 is 0xFF000010, image 3 is 0xFF000013.
      bmps.push_back(Bitmap::Make(sizes[i].first, sizes[i].second, true, 0xFF000000u | uint32_t(0x10 + i)));
    }
    // Reset here so that the count covers this build alone, however many came before it in the
    // test.
    calls = 0;
    builder.trimPages(trim);
    builder.CreateAtlasFiles([this](SAtlasBuilder&) { ++calls; }, res, bmps, dp);
    return builder;
  }
  // Reads the size from the description, not the bitmap, so that tests can compare the two. at()
  // throws if there is no page n.
  std::pair<int, int> PageSize(size_t n) const {
    auto root = builder.listXML().at(n)->document_element();
    return {root.attribute("width").as_int(), root.attribute("height").as_int()};
  }
  SAtlasBuilder builder{nullptr, ""};
  int calls = 0;
  bool trim = false;
};

}  // namespace

TEST_F(SAtlasBuilderTest, LastPageShrinksToTheWorkedSizes) {
  struct Case {
    std::vector<std::pair<int, int>> images;
    std::vector<std::pair<int, int>> pages;
  };
  // Each image needs two pixels more than its size each way. Two of 100 stack to 102x204, which
  // fits 128x256; three need 204x204, so 256x256. 2046 + 2 fills a 2048 page exactly. Four of 1000
  // take 2004x2004 of a page, and the fifth opens a second one that shrinks to 1024, as 1002 still
  // fits.
  const std::vector<Case> cases = {
      {{{100, 100}, {100, 100}}, {{128, 256}}},
      {{{100, 100}, {100, 100}, {100, 100}}, {{256, 256}}},
      {{{300, 200}}, {{512, 256}}},
      {{{2046, 2046}}, {{2048, 2048}}},
      {{{1000, 1000}, {1000, 1000}, {1000, 1000}, {1000, 1000}, {1000, 1000}}, {{2048, 2048}, {1024, 1024}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.images.size());
    Build(c.images);
    // The count is read straight after Build with no frame run in between, so the callback must
    // have come before CreateAtlasFiles returned.
    EXPECT_EQ(calls, 1) << "called back inside CreateAtlasFiles";
    ASSERT_EQ(builder.listXML().size(), c.pages.size());
    ASSERT_EQ(builder.listImage().size(), c.pages.size());
    for (size_t p = 0; p < c.pages.size(); ++p) {
      EXPECT_EQ(PageSize(p), c.pages[p]);
      EXPECT_EQ(builder.listImage()[p]->width(), c.pages[p].first);
      EXPECT_EQ(builder.listImage()[p]->height(), c.pages[p].second);
    }
  }
}

TEST_F(SAtlasBuilderTest, TrimmedPagesEndAtTheBorderOfWhatTheyHold) {
  trim = true;
  // Four images fill the first page's top-left 2004 square; the last page had shrunk to 1024.
  Build({{1000, 1000}, {1000, 1000}, {1000, 1000}, {1000, 1000}, {1000, 1000}});
  ASSERT_EQ(builder.listImage().size(), 2u);
  // The far border is part of the trimmed size: 2 * (1000 + 2) = 2004 here, and 1002 for the
  // single image on the next page.
  EXPECT_EQ(PageSize(0), std::make_pair(2004, 2004));
  EXPECT_EQ(PageSize(1), std::make_pair(1002, 1002));
  EXPECT_EQ(builder.listImage()[0]->width(), 2004);
  EXPECT_EQ(builder.listImage()[1]->height(), 1002);
  // The image in the far corner keeps its pixels up to the page's last row but one.
  EXPECT_EQ(builder.listImage()[0]->getPixel32(2002, 2002), 0xFF000000u | 0x13u);
}

TEST_F(SAtlasBuilderTest, DescriptionNamesEveryImageInsideItsBorderAndPixelsAreCopied) {
  Build({{100, 100}, {30, 20}}, platform::Point{2.5, 0});
  ASSERT_EQ(builder.listXML().size(), 1u);
  auto root = builder.listXML()[0]->document_element();
  EXPECT_STREQ(root.name(), "TextureAtlas");
  EXPECT_STREQ(root.attribute("scale").value(), "1");
  EXPECT_STREQ(root.attribute("format").value(), "bytes");
  EXPECT_STREQ(root.attribute("imagePath").value(), "0.png");
  const auto& page = *builder.listImage()[0];
  int n = 0;
  for (auto sub : root.children("SubTexture")) {
    int w = sub.attribute("width").as_int(), h = sub.attribute("height").as_int();
    int x = sub.attribute("x").as_int(), y = sub.attribute("y").as_int();
    EXPECT_EQ(std::string(sub.attribute("name").value()), "font" + std::to_string(n));
    EXPECT_STREQ(sub.attribute("dx").value(), "2.5");
    EXPECT_STREQ(sub.attribute("dy").value(), "0");
    EXPECT_EQ(w, n == 0 ? 100 : 30);
    EXPECT_EQ(h, n == 0 ? 100 : 20);
    // An image at 0 would have no room for its border, and the read at x - 1 below would fall off
    // the page.
    EXPECT_GE(x, 1);
    EXPECT_GE(y, 1);
    // Opposite corners both carry the image's colour, so the copy is neither shifted nor cut
    // short.
    EXPECT_EQ(page.getPixel32(x, y), 0xFF000000u | uint32_t(0x10 + n));
    EXPECT_EQ(page.getPixel32(x + w - 1, y + h - 1), 0xFF000000u | uint32_t(0x10 + n));
    EXPECT_EQ(page.getPixel32(x - 1, y), 0u) << "the border stays transparent";
    ++n;
  }
  // Without this count the loop would also pass on a description that lists no images.
  EXPECT_EQ(n, 2);

  Build({{10, 10}});
  EXPECT_FALSE(builder.listXML()[0]->document_element().child("SubTexture").attribute("dx"))
      << "no offset point, no dx";
}

TEST_F(SAtlasBuilderTest, OversizedImageIsLeftOutWithAnErrorAndTheOthersStay) {
  // 2047 + 2 = 2049 is one more than the 2048 page can hold, while 2046 still fits.
  Build({{2047, 10}, {50, 50}});
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "SAtlasGenerate.CreateAtlasFiles -> bitmap no left"));
  ASSERT_EQ(builder.listXML().size(), 1u) << "the page opened for it stays and takes the next image";
  auto root = builder.listXML()[0]->document_element();
  EXPECT_STREQ(root.child("SubTexture").attribute("name").value(), "font1");
  EXPECT_EQ(PageSize(0), std::make_pair(128, 256));

  Build({{2047, 10}});
  ASSERT_EQ(builder.listXML().size(), 1u);
  EXPECT_EQ(PageSize(0), std::make_pair(128, 256)) << "an empty last page shrinks too";
}

TEST_F(SAtlasBuilderTest, EmptyListCallsBackAtOnceAndKeepsTheLastPages) {
  Build({{10, 10}});
  ASSERT_EQ(builder.listXML().size(), 1u);
  int called = 0;
  // An empty list must still call back, or a caller waiting for the pages would hang. It leaves
  // the earlier page in place, unlike a new list with entries.
  builder.CreateAtlasFiles([&](SAtlasBuilder&) { ++called; }, std::vector<QResInfo>{});
  EXPECT_EQ(called, 1);
  EXPECT_EQ(builder.listXML().size(), 1u);
}

TEST_F(SAtlasBuilderTest, MismatchedBitmapCountWarnsAndPairsByPosition) {
  std::vector<QResInfo> res{QResInfo("a"), QResInfo("b")};
  // One bitmap for two names: a takes it by position, and b has nothing to show and gets no entry.
  builder.CreateAtlasFiles([](SAtlasBuilder&) {}, res, {Bitmap::Make(4, 4)});
  EXPECT_TRUE(log.Has(SLoger::Channel::Warning, "QAtlasImage.constructor -> listBd.length (1) != listRes.length (2)"));
  auto root = builder.listXML().at(0)->document_element();
  EXPECT_STREQ(root.child("SubTexture").attribute("name").value(), "a");
  EXPECT_FALSE(root.child("SubTexture").next_sibling("SubTexture"));
}

TEST_F(SAtlasBuilderTest, DrawnImagesArePackedBySizeAndDrawnOnceWhereTheyArePlaced) {
  using Drawn = SDK::LOADER::QAtlasImage::Drawn;
  std::vector<std::pair<int, int>> calls;
  // A Drawn states its size up front so that it can be packed before anything is painted; the
  // function then gets the page and the spot chosen for it.
  auto drawn = std::make_shared<Drawn>(Drawn{30, 20, [&](Bitmap& page, int x, int y) {
                                               calls.emplace_back(x, y);
                                               page.fillRect({double(x), double(y), 30, 20}, 0xFF00FF00u);
                                             }});
  std::vector<QResInfo> res{QResInfo("copied"), QResInfo("drawn"), QResInfo("neither")};
  // The bitmaps and the drawn entries both run parallel to res, with null where an entry has none.
  builder.CreateAtlasFiles([](SAtlasBuilder&) {}, res, {Bitmap::Make(100, 100, true, 0xFF0000FFu), nullptr, nullptr},
                           std::nullopt, {nullptr, drawn, nullptr});
  ASSERT_EQ(builder.listXML().size(), 1u);
  const auto& page = *builder.listImage()[0];
  std::vector<std::string> names;
  for (auto sub : builder.listXML()[0]->document_element().children("SubTexture")) {
    names.emplace_back(sub.attribute("name").value());
    int x = sub.attribute("x").as_int(), y = sub.attribute("y").as_int();
    int w = sub.attribute("width").as_int(), h = sub.attribute("height").as_int();
    const uint32_t colour = names.back() == "drawn" ? 0xFF00FF00u : 0xFF0000FFu;
    EXPECT_EQ(page.getPixel32(x, y), colour) << names.back();
    EXPECT_EQ(page.getPixel32(x + w - 1, y + h - 1), colour) << names.back();
    EXPECT_EQ(page.getPixel32(x - 1, y), 0u) << "the border stays transparent";
    if (names.back() == "drawn") {
      EXPECT_EQ(std::make_pair(w, h), std::make_pair(30, 20));
      // One call, at the same corner the description gives, which is the image's own corner inside
      // the border.
      EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{x, y}}));
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"copied", "drawn"})) << "an entry with nothing to show is left out";
}
