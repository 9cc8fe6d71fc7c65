// Packed bitmaps: the kept pixels of a shown texture, compressed in bands of rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/Bitmap.h"

using platform::Bitmap;
using platform::SRef;

namespace {

// Every pixel names its place, so that a band out of order or a row shifted shows.
SRef<Bitmap> Numbered(int w, int h) {
  auto b = Bitmap::Make(w, h, true, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->setPixelPM(x, y, 0xFF000000u | (uint32_t(y * w + x) & 0xFFFFFFu));
  return b;
}

std::vector<uint32_t> Pixels(const Bitmap& b) {
  return {b.data(), b.data() + size_t(b.width()) * size_t(b.height())};
}

TEST(PackedBitmap, PackingKeepsEveryPixelAndTheVersion) {
  struct Case {
    const char* what;
    int w, h;
    bool packs;
  };
  const Case cases[] = {
      {"1 MB in whole bands", 512, 512, true},
      {"a last band of one row", 641, 449, true},
      {"just under 1 MB", 511, 512, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto b = Numbered(c.w, c.h);
    const auto want = Pixels(*b);
    const uint64_t version = b->version();
    EXPECT_EQ(b->pack(), c.packs);
    EXPECT_EQ(b->packed(), c.packs);
    EXPECT_EQ(b->version(), version);
    if (c.packs) EXPECT_LT(b->storedBytes(), want.size() * 4);

    // The bands cover the rows in order and hold them as they were, without unpacking.
    int next = 0;
    bool same = true;
    b->forEachBand([&](int y, int rows, const uint32_t* px) {
      EXPECT_EQ(y, next);
      EXPECT_LE(rows, c.packs ? Bitmap::BAND_ROWS : c.h);
      for (size_t i = 0; i < size_t(rows) * size_t(c.w); ++i) same = same && px[i] == want[size_t(y) * c.w + i];
      next = y + rows;
      return true;
    });
    EXPECT_EQ(next, c.h);
    EXPECT_TRUE(same);
    EXPECT_EQ(b->packed(), c.packs);

    EXPECT_EQ(Pixels(*b), want) << "reading unpacks";
    EXPECT_FALSE(b->packed());
    EXPECT_EQ(b->version(), version);
  }
}

TEST(PackedBitmap, DrawingIntoAPackedBitmapUnpacksItFirst) {
  struct Case {
    const char* what;
    void (*draw)(Bitmap& b, const Bitmap& packedSource);
    int x, y;
    uint32_t want;  // straight alpha at (x, y) afterwards
  };
  const Case cases[] = {
      {"a pixel", [](Bitmap& b, const Bitmap&) { b.setPixel32(600, 400, 0xFF123456); }, 600, 400, 0xFF123456},
      {"a rectangle", [](Bitmap& b, const Bitmap&) { b.fillRect({10, 430, 5, 9}, 0xFF00FF00); }, 12, 435, 0xFF00FF00},
      {"a copy from a packed bitmap",
       [](Bitmap& b, const Bitmap& src) { b.copyPixels(src, {0, 0, 2, 2}, {100, 100}); }, 101, 100, 0xFF000001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto b = Numbered(641, 449), src = Numbered(641, 449);
    const auto want = Pixels(*b);
    ASSERT_TRUE(b->pack());
    ASSERT_TRUE(src->pack());
    const uint64_t version = b->version();
    c.draw(*b, *src);
    EXPECT_FALSE(b->packed());
    EXPECT_GT(b->version(), version);
    EXPECT_EQ(b->getPixel32(c.x, c.y), c.want);
    // The first and the last row (the last band's) are as they were.
    const auto now = Pixels(*b);
    EXPECT_TRUE(std::equal(now.begin(), now.begin() + 641, want.begin()));
    EXPECT_TRUE(std::equal(now.end() - 641, now.end(), want.end() - 641));
  }
}

}  // namespace
