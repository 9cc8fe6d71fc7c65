/*
 * Checks how an image turns design units into pixels and how it shares the texture behind it.
 * Position, size and clip are multiplied by SApplication::SCALE, and a transparent border around
 * the picture, given by the texture's dp, is taken off so that callers only deal with the picture
 * itself. Several images can show one STexture, so releasing or cloning an image must leave that
 * texture alone. The atlas tests cover the other way to get a bitmap, cutting a named region out
 * of a page.
 */
#include <gtest/gtest.h>

#include "SDK/CORE/SBitmap.h"
#include "ShellFixture.h"

using namespace SDK::CORE;
using namespace testing_support;
using platform::Create;

namespace {

// Builds a texture backed by a bitmap of w x h pixels. dp is the border width in texture pixels on
// the left and top; without it the picture fills the texture.
std::shared_ptr<STexture> Tex(int w, int h, std::optional<platform::Point> dp = std::nullopt) {
  auto bmp = platform::Bitmap::Make(w, h, true, 0xFF336699);
  auto t = std::make_shared<STexture>(platform::gpu::Texture::FromBitmap(bmp), bmp, "");
  t->dp = dp;
  return t;
}

class BitmapTest : public FrameworkTest {
 protected:
  // The scale rules are static and would otherwise still apply to images made by later tests.
  ~BitmapTest() override { SBitmap::sRulesScale.clear(); }
};

TEST_F(BitmapTest, DensityFactorUndoesTheCap) {
  struct Case {
    double scale, factor, shown;
  };
  // The factor stays 1 up to a scale of 3.5 and is SCALE / 3.5 above it: 4.2 / 3.5 = 1.2, so a
  // scale of 0.5 is shown as 0.6. The getter still returns the 0.5 that was set.
  for (Case c : {Case{4.2, 1.2, 0.6}, Case{2, 1, 0.5}, Case{3.5, 1, 0.5}}) {
    SApplication::SCALE = c.scale;
    auto b = Create<SBitmap>(Tex(10, 10), "pic");
    b->_scale(0.5);
    EXPECT_NEAR(b->scaleBD(), c.factor, 1e-12) << c.scale;
    EXPECT_NEAR(b->scaleX(), c.shown, 1e-12) << c.scale;
    EXPECT_DOUBLE_EQ(b->_scale(), 0.5);
  }
}

TEST_F(BitmapTest, BorderOffsetKeepsThePictureCornerOnThePosition) {
  SApplication::SCALE = 2;
  auto b = Create<SBitmap>(Tex(108, 58, platform::Point{4, 4}), "pic");
  b->_x(10);
  // 10 units are 20 pixels, less the 4 pixel border. At a scale of 2 the border grows to 8 pixels,
  // which gives 12.
  EXPECT_DOUBLE_EQ(b->x(), 16);
  b->_scale(2);
  EXPECT_DOUBLE_EQ(b->x(), 12);
  b->_scale(1);
  // The border counts on both sides: (108 - 8) / 2 = 50 wide and (58 - 8) / 2 = 25 high.
  EXPECT_DOUBLE_EQ(b->_width(), 50);
  EXPECT_DOUBLE_EQ(b->_height(), 25);
}

TEST_F(BitmapTest, RotationTurnsTheBorderOffset) {
  auto b = Create<SBitmap>(Tex(20, 20, platform::Point{4, 4}), "pic");
  b->_x(50);
  b->_y(60);
  b->_rotation(90);
  // A quarter turn carries the offset (-4, -4) to (4, -4), so only x changes its sign.
  EXPECT_NEAR(b->x(), 50 + 4, 1e-9);
  EXPECT_NEAR(b->y(), 60 - 4, 1e-9);
  b->_rotation(0);
  EXPECT_NEAR(b->x(), 50 - 4, 1e-9);
  EXPECT_NEAR(b->y(), 60 - 4, 1e-9);
}

TEST_F(BitmapTest, ScaleRulesApplyToLaterImagesOfThatIdOnly) {
  SApplication::SCALE = 2;
  auto before = Create<SBitmap>(Tex(10, 10), "ruled");
  SBitmap::AddScaleRules("ruled", 1.5);
  auto after = Create<SBitmap>(Tex(10, 10), "ruled");
  auto other = Create<SBitmap>(Tex(10, 10), "other");
  // A rule is read when the image is created, so the one made earlier keeps its scale.
  EXPECT_DOUBLE_EQ(before->scaleX(), 1);
  EXPECT_DOUBLE_EQ(after->scaleX(), 1.5);
  EXPECT_DOUBLE_EQ(other->scaleX(), 1);
}

const char* kPage = R"(<TextureAtlas scale="1">
  <SubTexture name="red" x="0" y="0" width="4" height="4"/>
  <SubTexture name="blue" x="4" y="0" width="4" height="2"/>
</TextureAtlas>)";

TEST_F(BitmapTest, AtlasCutOutIsMadeOnceAndKept) {
  auto page = platform::Bitmap::Make(8, 4, true, 0xFFFF0000);
  // Only the right half of the page is blue, so a cut taken from the wrong x would show red.
  page->fillRect({4, 0, 4, 4}, 0xFF0000FF);
  STexture t(nullptr, nullptr, "page");
  t.MemmoryAtlas("blue", page, platform::ParseXml(kPage));
  auto first = t.bitmapData();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width(), 4);
  EXPECT_EQ(first->height(), 2);
  EXPECT_EQ(first->getPixel32(0, 0), 0xFF0000FFu);
  // The same object comes back on the second call; the region is not cut again.
  EXPECT_EQ(t.bitmapData(), first);

  STexture missing(nullptr, nullptr, "page");
  missing.MemmoryAtlas("green", page, platform::ParseXml(kPage));
  EXPECT_EQ(missing.bitmapData(), nullptr);
}

TEST_F(BitmapTest, MalformedAtlasRegionsGiveNoBitmap) {
  auto page = platform::Bitmap::Make(8, 4);
  // In order: a negative width, a width far beyond the page, a region that ends at 6 + 4 = 10 on a
  // page 8 wide, an x that is not a number, and a missing width.
  for (const char* region : {R"(<a><SubTexture name="p" x="0" y="0" width="-4" height="4"/></a>)",
                             R"(<a><SubTexture name="p" x="0" y="0" width="1000000000" height="4"/></a>)",
                             R"(<a><SubTexture name="p" x="6" y="0" width="4" height="4"/></a>)",
                             R"(<a><SubTexture name="p" x="nan" y="0" width="4" height="4"/></a>)",
                             R"(<a><SubTexture name="p" x="0" y="0" height="4"/></a>)"}) {
    // A new recorder for each region, so that the warning for one cannot count for the next.
    LogRecorder rec;
    STexture t(nullptr, nullptr, "");
    t.MemmoryAtlas("p", page, platform::ParseXml(region));
    EXPECT_EQ(t.bitmapData(), nullptr) << region;
    EXPECT_TRUE(rec.HasContaining(SDK::DEBUG::SLoger::Channel::Warning, "STexture.bitmapData")) << region;
  }
}

TEST_F(BitmapTest, AnImageWithoutGpuTextureShowsTheSharedEmptyOne) {
  auto bmp = platform::Bitmap::Make(5, 5);
  auto t = std::make_shared<STexture>(nullptr, bmp, "");
  auto a = Create<SBitmap>(t, "a");
  auto b = Create<SBitmap>(t, "b");
  EXPECT_EQ(a->texture(), SBitmapBase::sEmptyTexture());
  EXPECT_EQ(b->texture(), a->texture());
  // The image shows the empty texture but still hands out the bitmap it was given.
  EXPECT_EQ(a->bitmapData(), bmp);
}

TEST_F(BitmapTest, ReleasingAnImageLeavesItsTextureUsable) {
  auto t = Tex(10, 10);
  auto a = Create<SBitmap>(t, "a");
  auto b = Create<SBitmap>(t, "a");
  // The second image still shows this texture, so releasing the first must not dispose of it.
  a->Free();
  EXPECT_TRUE(a->_isRunDispose());
  EXPECT_TRUE(t->texture);
  EXPECT_FALSE(t->texture->disposed());
  EXPECT_EQ(b->texture(), t->texture);
}

TEST_F(BitmapTest, CloneCopiesPlacementOnlyWhenAskedAndNeverTurnOrAlpha) {
  auto src = Create<SBitmap>(Tex(10, 10), "pic");
  src->_x(5);
  src->_y(6);
  src->_scale(2);
  src->_rotation(30);
  src->_alpha(0.5);
  auto full = src->Clone(true);
  EXPECT_DOUBLE_EQ(full->_x(), 5);
  EXPECT_DOUBLE_EQ(full->_scale(), 2);
  EXPECT_DOUBLE_EQ(full->_rotation(), 0);
  EXPECT_DOUBLE_EQ(full->_alpha(), 1);
  auto plain = src->Clone();
  EXPECT_DOUBLE_EQ(plain->_x(), 0);
  // Without the flag even position and scale start from their defaults; the texture is shared
  // either way.
  EXPECT_DOUBLE_EQ(plain->_scale(), 1);
  EXPECT_EQ(plain->_texture(), src->_texture());
}

TEST_F(BitmapTest, ClipCropsTheTextureFromTheImageOrigin) {
  SApplication::SCALE = 2;
  auto b = Create<SBitmap>(Tex(100, 60, platform::Point{4, 4}), "pic");
  b->_x(10);
  b->_scrollRect(std::make_shared<platform::Rect>(platform::Rect{10, 0, 20, 20}));
  // The clip is scaled to pixels and then moved past the border: x = 10 * 2 + 4 = 24, y = 0 * 2 +
  // 4 = 4, and each side is 20 * 2 = 40.
  EXPECT_EQ(b->texture()->region(), (platform::Rect{24, 4, 40, 40}));
  EXPECT_DOUBLE_EQ(b->frameWidth(), 40);
  b->_x(10);
  EXPECT_DOUBLE_EQ(b->x(), 20);  // the cropped part starts at the picture itself
  b->_scrollRect(nullptr);
  EXPECT_DOUBLE_EQ(b->frameWidth(), 100);
  EXPECT_DOUBLE_EQ(b->x(), 16);
}

}  // namespace
