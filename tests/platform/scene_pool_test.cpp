#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gpu/Image.h"
#include "platform/gpu/ScenePool.h"

using namespace platform;
using namespace platform::gpu;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // blocks come from the heap, so that misuse is caught
#else
constexpr bool kPooled = true;
#endif

bool Aligned(const void* p, size_t a) { return reinterpret_cast<uintptr_t>(p) % a == 0; }

}  // namespace

// Blocks of every size keep their alignment and their contents apart; a freed block serves
// the next request of its size, and what does not fit the pool comes from the heap.
TEST(ScenePool, BlocksAreAlignedApartAndReused) {
  struct Case {
    size_t bytes, align;
    bool pooled;
  };
  const Case cases[] = {{1, 1, true}, {8, 8, true}, {64, 64, true}, {65, 8, true}, {320, 64, true},
                        {4096, 64, true}, {4097, 8, false}, {256, 128, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bytes << " bytes, aligned to " << c.align);
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 50; ++i) {
      auto* p = static_cast<unsigned char*>(SceneAllocate(c.bytes, c.align));
      ASSERT_TRUE(Aligned(p, c.align));
      std::memset(p, i, c.bytes);
      blocks.push_back(p);
    }
    for (int i = 0; i < 50; ++i)
      for (size_t k = 0; k < c.bytes; k += 7) ASSERT_EQ(blocks[size_t(i)][k], i) << "block " << i << " was overwritten";
    unsigned char* last = blocks.back();
    SceneFree(last, c.bytes, c.align);
    blocks.pop_back();
    void* again = SceneAllocate(c.bytes, c.align);
    if (kPooled && c.pooled) EXPECT_EQ(again, last);
    blocks.push_back(static_cast<unsigned char*>(again));
    for (auto* p : blocks) SceneFree(p, c.bytes, c.align);
  }
}

// Display objects made in the pool die with their last holder; their storage goes back when the
// last weak reference does, and serves the next object.
TEST(ScenePool, DisplayObjectsLiveThere) {
  auto tex = Texture::FromBitmap(Bitmap::Make(4, 4));
  std::vector<SRef<Image>> images;
  for (int i = 0; i < 100; ++i) images.push_back(Create<Image>(tex));
  for (size_t i = 1; i < images.size(); ++i) ASSERT_NE(images[i].get(), images[i - 1].get());
  SWeak<Image> weak = images[7];
  images[7]->x(3);
  images[7].reset();
  EXPECT_TRUE(weak.expired());
  weak.reset();
  auto again = Create<Image>(tex);
  EXPECT_EQ(again->x(), 0) << "a new object starts afresh";
  EXPECT_EQ(tex.use_count(), 1 + 99 + 1) << "the released image let go of its texture";
}
