/*
 * Builds small display trees in memory and reads positions, parents and alpha back through their
 * getters, with no window opened. The gpu tree is checked throughout; the classic one joins in
 * where a cycle must be refused. Trees are made afresh in each test, so the tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/FakePlatform.h"
#include "platform/gpu/Container.h"
#include "platform/gpu/Image.h"
#include "platform/classic/Node.h"

using namespace platform;
using namespace platform::gpu;

TEST(GpuTree, BoundsOfScaledImageInParent) {
  auto tex = Texture::FromBitmap(Bitmap::Make(10, 20));
  auto root = Create<Container>();
  auto img = Create<Image>(tex);
  root->addChild(img);
  img->x(5);
  img->scaleX(2);
  Rect b = img->getBounds(root.get());
  // Position applies after scale: x stays 5, the width of 10 doubles to 20, and the height of 20
  // is untouched.
  EXPECT_DOUBLE_EQ(b.x, 5);
  EXPECT_DOUBLE_EQ(b.width, 20);
  EXPECT_DOUBLE_EQ(b.height, 20);
}

// Neither layer lets a container go inside its own subtree: the loop would never end when drawn.
TEST(Trees, AContainerCannotBeAddedBelowItself) {
  auto a = Create<Container>(), b = Create<Container>(), c = Create<Container>();
  a->addChild(b);
  b->addChild(c);
  // a is already above c, so this call must change neither side.
  c->addChild(a);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(c->numChildren(), 0);

  auto ca = Create<classic::Container>(), cb = Create<classic::Container>(), cc = Create<classic::Container>();
  ca->addChild(cb);
  cb->addChild(cc);
  cc->addChild(ca);
  EXPECT_EQ(ca->parent(), nullptr);
  EXPECT_EQ(cc->numChildren(), 0);
  EXPECT_EQ(cb->parent(), ca.get());
}

// A child that outlives its container is left on its own: changing it touches nothing that died.
TEST(GpuTree, AChildOutlivesItsContainer) {
  auto img = Create<Image>(Texture::FromBitmap(Bitmap::Make(4, 4)));
  auto inner = Create<Container>();
  {
    auto outer = Create<Container>();
    outer->addChild(inner);
    inner->addChild(img);
    img->x(1);
  }
  EXPECT_EQ(inner->parent(), nullptr);
  inner->x(2);
  inner.reset();
  EXPECT_EQ(img->parent(), nullptr);
  img->x(3);
  img->rotation(1);
  // With no parent left, global x is the image's own 3; turning leaves the point (0,0) in place.
  EXPECT_DOUBLE_EQ(img->localToGlobal({0, 0}).x, 3);
}

TEST(GpuTree, AlphaIsHeldToZeroToOneAndNotANumberCountsAsZero) {
  auto c = platform::Create<platform::gpu::Container>();
  struct Case {
    double set, want;
  } cases[] = {{0.25, 0.25}, {-1, 0}, {7, 1}, {NAN, 0}, {INFINITY, 1}, {-INFINITY, 0}};
  for (auto k : cases) {
    c->alpha(k.set);
    // NaN fails ordinary comparisons, so a plain clamp could let it through.
    EXPECT_EQ(c->alpha(), k.want) << k.set;
  }
}
