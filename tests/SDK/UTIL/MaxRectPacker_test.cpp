/*
 * Checks a packer that places rectangles in a bin and keeps a list of the free rectangles left
 * over. Free rectangles may overlap each other, so one placement can cut several of them. The
 * table test runs short sequences and compares both the positions and the exact order of the free
 * list, which decides ties. The last test uses many sizes and checks the general rule that placed
 * cells stay apart.
 */
#include "SDK/UTIL/MaxRectPacker.h"

#include <gtest/gtest.h>

#include <vector>

using platform::Rect;
using SDK::UTIL::MaxRectPacker;

namespace {

// For a refused request placed is false, and x and y are not looked at.
struct Req {
  double w, h;
  bool placed;
  double x, y;
};

struct PackCase {
  const char* name;
  std::vector<Req> requests;
  std::vector<Rect> freeAfter;
};

void ExpectFree(const std::vector<Rect>& got, const std::vector<Rect>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].x, want[i].x) << i;
    EXPECT_EQ(got[i].y, want[i].y) << i;
    EXPECT_EQ(got[i].width, want[i].width) << i;
    EXPECT_EQ(got[i].height, want[i].height) << i;
  }
}

}  // namespace

TEST(MaxRectPacker, PlacesTheWorkedCasesAndKeepsTheFreeListInOrder) {
  // After 50 x 50 in a bin of 100, the free list holds the strip below and the strip to the right.
  // A second 50 x 50 leaves no spare height in one and no spare width in the other, so the earlier
  // one wins. What remains of the lower strip lies inside the right one and is dropped, which
  // leaves one entry.
  const std::vector<PackCase> cases = {
      {"one piece splits below then right", {{60, 40, true, 0, 0}}, {{0, 40, 100, 60}, {60, 0, 40, 100}}},
      {"zero leftover wins", {{60, 40, true, 0, 0}, {40, 100, true, 60, 0}}, {{0, 40, 60, 60}}},
      {"equal scores go to the earlier rectangle",
       {{50, 50, true, 0, 0}, {50, 50, true, 0, 50}},
       {{50, 0, 50, 100}}},
      {"three pieces",
       {{30, 30, true, 0, 0}, {80, 20, true, 0, 30}, {20, 80, true, 80, 0}},
       {{0, 80, 100, 20}, {0, 50, 80, 50}, {30, 0, 50, 30}}},
      {"whole bin fills it", {{100, 100, true, 0, 0}, {1, 1, false, 0, 0}}, {}},
      {"too large is refused and leaves room", {{101, 10, false, 0, 0}, {10, 101, false, 0, 0}, {90, 10, true, 0, 0}},
       {{0, 10, 100, 90}, {90, 0, 10, 100}}},
      {"zero height is refused", {{10, 0, false, 0, 0}}, {{0, 0, 100, 100}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MaxRectPacker p(100, 100);
    for (const auto& r : c.requests) {
      auto placed = p.quickInsert(r.w, r.h);
      // Stops here on a mismatch, before the result is used.
      ASSERT_EQ(placed.has_value(), r.placed) << r.w << "x" << r.h;
      if (placed) {
        EXPECT_EQ(placed->x, r.x);
        EXPECT_EQ(placed->y, r.y);
        EXPECT_EQ(placed->width, r.w);
        EXPECT_EQ(placed->height, r.h);
      }
    }
    ExpectFree(p.freeRectangles, c.freeAfter);
  }
}

TEST(MaxRectPacker, InitEmptiesTheBin) {
  MaxRectPacker p(100, 100);
  ASSERT_TRUE(p.quickInsert(100, 100));
  EXPECT_FALSE(p.quickInsert(1, 1));
  p.init(50, 20);
  ExpectFree(p.freeRectangles, {{0, 0, 50, 20}});
  EXPECT_TRUE(p.quickInsert(50, 20));
}

// Many glyph-sized cells: no two placements overlap and all stay inside the bin.
TEST(MaxRectPacker, ManyCellsNeverOverlap) {
  MaxRectPacker p(512, 512);
  std::vector<Rect> placed;
  for (int i = 0; i < 300; ++i) {
    // Widths run from 8 to 48 and heights from 10 to 38, the same on each run.
    double w = 8 + (i * 37) % 41, h = 10 + (i * 53) % 29;
    if (auto r = p.quickInsert(w, h)) placed.push_back(*r);
  }
  ASSERT_GT(placed.size(), 100u);
  for (size_t i = 0; i < placed.size(); ++i) {
    const Rect& a = placed[i];
    EXPECT_LE(a.right(), 512);
    EXPECT_LE(a.bottom(), 512);
    for (size_t j = i + 1; j < placed.size(); ++j) {
      const Rect& b = placed[j];
      // Strict comparisons let cells share an edge.
      bool overlap = a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
      ASSERT_FALSE(overlap) << i << " and " << j;
    }
  }
}
