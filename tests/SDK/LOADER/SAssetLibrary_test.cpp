/*
 * Packs small zip archives in memory, hands them to SAssetLibrary::FromZip and checks what comes
 * back: a library whose members are found by id, or null with a reason in the error string. A good
 * archive carries a library.xml index that ties an id and a kind to a file name, so the tests vary
 * either the index or the files beside it. Broken input refuses the whole library, while a picture
 * over the pixel budget or a drawing without a size does not. The last test calls the name check
 * directly, with no archive.
 */
#include <gtest/gtest.h>

#include "SDK/LOADER/SAssetLibrary.h"
#include "ShellFixture.h"
#include "ZipFixture.h"

using namespace SDK::LOADER;
using namespace testing_support;

namespace {

// One member of each kind these tests load: bitmap, drawing and sound. The star sits in a
// subfolder, and the sound can be plain text because its bytes are handed back undecoded.
Bytes GoodLibrary() {
  return MakeZip({{"library.xml", LibraryXml({{"tile", "bitmap", "tile.png"},
                                               {"star", "drawing", "art/star.svg"},
                                               {"click", "sound", "click.wav"}})},
                  {"tile.png", Png(4, 3, 0xFF00FF00)},
                  {"art/star.svg", Svg(30, 20)},
                  {"click.wav", "RIFF...."}});
}

TEST(SAssetLibrary, MembersAreFoundByIdWithTheirDecodedContent) {
  std::string error;
  auto lib = SAssetLibrary::FromZip(GoodLibrary(), &error);
  ASSERT_TRUE(lib) << error;
  const auto* tile = lib->Find("tile");
  ASSERT_TRUE(tile && tile->bitmap);
  EXPECT_EQ(tile->bitmap->width(), 4);
  EXPECT_EQ(tile->bitmap->getPixel32(1, 1), 0xFF00FF00u);
  const auto* star = lib->Find("star");
  ASSERT_TRUE(star && star->drawing);
  EXPECT_DOUBLE_EQ(star->drawing->width(), 30);
  EXPECT_DOUBLE_EQ(star->drawing->height(), 20);
  ASSERT_TRUE(lib->Find("click"));
  EXPECT_EQ(ToText(lib->Find("click")->bytes), "RIFF....");
  EXPECT_EQ(lib->Find("tile.png"), nullptr);  // files are not ids
}

TEST(SAssetLibrary, BrokenArchivesAreRefusedWithAReason) {
  Bytes good = GoodLibrary();
  // A zip keeps its directory of entries at the end, so the first half alone has no directory to
  // open and the cut is reported as not a zip.
  auto truncated = std::make_shared<std::vector<uint8_t>>(good->begin(), good->begin() + long(good->size() / 2));
  struct Case {
    const char* what;
    Bytes data;
    const char* reason;
  };
  // The reasons are fragments of the error text. Both unsafe members sit beside an index without
  // entries, so a member name is checked even when no id points to it. The dot-dot file is absent
  // from its archive yet must fail as unsafe, not as missing, so the name check has to come before
  // the lookup.
  std::vector<Case> cases = {
      {"empty", std::make_shared<std::vector<uint8_t>>(), "empty"},
      {"not a zip", std::make_shared<std::vector<uint8_t>>(100, 'x'), "not a zip"},
      {"truncated", truncated, "not a zip"},
      {"no index", MakeZip({{"a.png", Png(1, 1, 0xFFFFFFFF)}}), "no library.xml"},
      {"index not xml", MakeZip({{"library.xml", "<library"}}), "does not parse"},
      {"member missing", MakeZip({{"library.xml", LibraryXml({{"a", "bitmap", "a.png"}})}}), "missing"},
      {"bad svg", MakeZip({{"library.xml", LibraryXml({{"d", "drawing", "d.svg"}})}, {"d.svg", "<svg"}}),
       "does not parse"},
      {"bad png", MakeZip({{"library.xml", LibraryXml({{"b", "bitmap", "b.png"}})}, {"b.png", "nope"}}),
       "does not decode"},
      {"unknown kind", MakeZip({{"library.xml", LibraryXml({{"m", "movie", "m.bin"}})}, {"m.bin", "x"}}),
       "unknown kind"},
      {"dot-dot member", MakeZip({{"library.xml", LibraryXml({})}, {"../evil.png", "x"}}), "unsafe member"},
      {"absolute member", MakeZip({{"library.xml", LibraryXml({})}, {"/etc/evil", "x"}}), "unsafe member"},
      {"dot-dot file", MakeZip({{"library.xml", LibraryXml({{"e", "sound", "a/../../e"}})}}), "unsafe file"},
      {"duplicate id", MakeZip({{"library.xml", LibraryXml({{"s", "sound", "s"}, {"s", "sound", "s"}})}, {"s", "x"}}),
       "duplicate"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_EQ(SAssetLibrary::FromZip(c.data, &error), nullptr) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

// The pixel budget counts decoded pictures: entries naming one file share its picture and
// count once; an entry past the budget is left out with a log line, and the rest loads.
TEST(SAssetLibrary, PicturesPastThePixelBudgetAreLeftOutAndSharedFilesDecodeOnce) {
  LogRecorder log;
  auto data = MakeZip({{"library.xml", LibraryXml({{"a", "bitmap", "small.png"},
                                                   {"b", "bitmap", "small.png"},
                                                   {"big", "bitmap", "big.png"},
                                                   {"c", "bitmap", "small.png"},
                                                   {"star", "drawing", "star.svg"}})},
                       {"small.png", Png(4, 4, 0xFF00FF00)},
                       {"big.png", Png(8, 8, 0xFF0000FF)},
                       {"star.svg", Svg(30, 20)}});
  std::string error;
  // small.png counts once, for 4x4 = 16 pixels; big.png would bring the sum to 16 + 64 = 80, past
  // 40. Counting small.png per entry would reach 48 and lose c. The star's 30x20 takes nothing
  // from the budget.
  auto lib = SAssetLibrary::FromZip(data, &error, 40);
  ASSERT_TRUE(lib) << error;
  ASSERT_TRUE(lib->Find("a") && lib->Find("b") && lib->Find("c") && lib->Find("star"));
  EXPECT_EQ(lib->Find("a")->bitmap, lib->Find("b")->bitmap) << "one decode per file";
  EXPECT_EQ(lib->Find("a")->bitmap, lib->Find("c")->bitmap);
  EXPECT_EQ(lib->Find("big"), nullptr);
  EXPECT_TRUE(log.HasContaining(SDK::DEBUG::SLoger::Channel::Error,
                                "SAssetLibrary.FromZip -> bitmap [big] left out: 8x8 pixels"));
  // 80 is exactly what the two pictures need together, so a sum equal to the limit is still
  // allowed.
  auto roomy = SAssetLibrary::FromZip(data, &error, 16 + 64);
  ASSERT_TRUE(roomy && roomy->Find("big"));
}

// A drawing without a size is kept (it rasterises to one transparent pixel) instead of
// refusing the whole library.
TEST(SAssetLibrary, ADrawingWithoutASizeStillLoadsItsLibrary) {
  auto data = MakeZip({{"library.xml", LibraryXml({{"none", "drawing", "none.svg"}, {"tile", "bitmap", "t.png"}})},
                       {"none.svg", "<svg xmlns='http://www.w3.org/2000/svg'><rect width='5' height='5'/></svg>"},
                       {"t.png", Png(2, 2, 0xFFFFFFFF)}});
  std::string error;
  auto lib = SAssetLibrary::FromZip(data, &error);
  ASSERT_TRUE(lib) << error;
  ASSERT_TRUE(lib->Find("none") && lib->Find("none")->drawing);
  EXPECT_TRUE(lib->Find("tile"));
}

TEST(SAssetLibrary, SafeNamesTable) {
  // Two dots are refused as a whole path segment but not inside a name, so a..b passes. a/../b is
  // refused although it would stay inside the root.
  for (auto* ok : {"a.png", "art/b.svg", "a..b", "x/.hidden"}) EXPECT_TRUE(SAssetLibrary::IsSafeName(ok)) << ok;
  for (auto* bad : {"", "/a", "..", "../a", "a/../b", "a/..", "c:\\x", "http://x", "a\\b"})
    EXPECT_FALSE(SAssetLibrary::IsSafeName(bad)) << bad;
}

}  // namespace
