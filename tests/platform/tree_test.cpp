#include <gtest/gtest.h>

#include "platform/FakePlatform.h"
#include "platform/gpu/Container.h"
#include "platform/gpu/Image.h"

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
  EXPECT_DOUBLE_EQ(b.x, 5);
  EXPECT_DOUBLE_EQ(b.width, 20);
  EXPECT_DOUBLE_EQ(b.height, 20);
}
