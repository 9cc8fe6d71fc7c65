/*
 * Checks how SBitmapAssets turns the members of an asset library into cached textures: drawings
 * are rasterised at the set scale with a border, pictures are scaled up without one. GetTexture
 * makes an entry on first request and returns the same one until it is released. Much of the
 * checking is about that release: Clear, ClearTemporary, DisableClear and the replacing of an
 * entry each decide differently what is disposed. The global switch IS_NEED_CREATE_TEXTURE decides
 * whether a new entry gets a GPU texture at all.
 */
#include <gtest/gtest.h>

#include "SDK/LOADER/SBitmapAssets.h"
#include "SDK/LOADER/SResource.h"
#include "ShellFixture.h"
#include "ZipFixture.h"

using namespace SDK::LOADER;
using namespace testing_support;

namespace {

class BitmapAssetsTest : public FrameworkTest {
 protected:
  void SetUp() override { SResource::Initialize(800, 600, 800, 600); }
  // Builds a new library on each call, so no test sees entries cached by another.
  platform::SRef<SAssetLibrary> Lib() {
    return SAssetLibrary::FromZip(MakeZip({{"library.xml", LibraryXml({{"shape", "drawing", "shape.svg"},
                                                                        {"pic", "bitmap", "pic.png"}})},
                                           {"shape.svg", Svg(100, 50)},
                                           {"pic.png", Png(10, 10, 0xFF0000FF)}}));
  }
};

TEST_F(BitmapAssetsTest, DrawingsGetABorderAndPicturesScaleUpRounded) {
  struct Case {
    const char* id;
    double scale;
    int w, h;
    double dp;
  };
  // A drawing gets 2 * scale pixels on each side, returned as dp: at scale 2, 100 * 2 + 2 * 4 =
  // 208. The row for scale 5 works out as 3.5: 350 + 2 * 7 = 364, so the scale of drawings is
  // capped. Pictures have no border and round to whole pixels: 10 * 1.25 = 12.5 becomes 13.
  for (Case c : {Case{"shape", 1, 104, 54, 2}, Case{"shape", 2, 208, 108, 4}, Case{"shape", 5, 364, 189, 7},
                 Case{"pic", 1, 10, 10, 0}, Case{"pic", 1.5, 15, 15, 0}, Case{"pic", 1.25, 13, 13, 0}}) {
    SBitmapAssets lib(Lib(), "set", "lib.zip", true);
    // Set before GetTexture, because the bitmap is made at the scale in force when it is first
    // asked for.
    lib._scale(c.scale);
    auto tex = lib.GetTexture(c.id);
    ASSERT_TRUE(tex) << c.id << " " << c.scale;
    EXPECT_EQ(tex->bitmapData()->width(), c.w) << c.id << " " << c.scale;
    EXPECT_EQ(tex->bitmapData()->height(), c.h) << c.id << " " << c.scale;
    ASSERT_TRUE(tex->dp);
    EXPECT_DOUBLE_EQ(tex->dp->x, c.dp);
    EXPECT_EQ(tex->iPath, "lib.zip");
    EXPECT_TRUE(tex->texture);
  }
}

TEST_F(BitmapAssetsTest, ADrawingWithoutASizeBecomesOneTransparentPixel) {
  auto data = MakeZip({{"library.xml", LibraryXml({{"none", "drawing", "none.svg"}})},
                       {"none.svg", "<svg xmlns='http://www.w3.org/2000/svg'><rect width='5' height='5'/></svg>"}});
  // The size must be 1x1 at both scales, so the placeholder pixel is not scaled.
  for (double scale : {1.0, 2.5}) {
    SBitmapAssets lib(SAssetLibrary::FromZip(data), "set", "lib.zip", true);
    lib._scale(scale);
    auto tex = lib.GetTexture("none");
    ASSERT_TRUE(tex) << scale;
    EXPECT_EQ(tex->bitmapData()->width(), 1) << scale;
    EXPECT_EQ(tex->bitmapData()->height(), 1) << scale;
    EXPECT_EQ(tex->bitmapData()->getPixel32(0, 0), 0u);
    ASSERT_TRUE(tex->dp);
    EXPECT_DOUBLE_EQ(tex->dp->x, 0) << "no border around nothing";
  }
}

TEST_F(BitmapAssetsTest, ADrawingIsRasterisedOnceAndAgainAfterItsRelease) {
  SBitmapAssets lib(Lib(), "set", "lib.zip", false);
  auto first = lib.GetTexture("shape");
  EXPECT_EQ(lib.GetTexture("shape"), first);
  // The centre of the 100x50 drawing, moved by its border: 2 + 50 and 2 + 25.
  EXPECT_EQ(first->bitmapData()->getPixel32(52, 27), 0xFFFF0000u);  // red inside
  EXPECT_EQ(first->bitmapData()->getPixel32(0, 0), 0u);              // transparent border
  lib.Clear();
  EXPECT_FALSE(first->texture);  // disposed
  EXPECT_FALSE(lib.IsEmptyAssets());  // a library kept for the run is never dropped
  auto again = lib.GetTexture("shape");
  // first is still held, so its address cannot be reused and a different pointer proves a new
  // entry.
  EXPECT_NE(again, first);
  // Exempts the entry from Clear, so the same one comes back afterwards.
  lib.DisableClear("shape");
  lib.Clear();
  EXPECT_EQ(lib.GetTexture("shape"), again);
}

TEST_F(BitmapAssetsTest, PathsAndMissingIds) {
  SBitmapAssets lib(Lib(), "set", "lib.zip", true);
  // An empty path matches whatever the library's own path is; any other has to be equal to it.
  EXPECT_TRUE(lib.HasResource("shape", ""));
  EXPECT_TRUE(lib.HasResource("shape", "lib.zip"));
  EXPECT_FALSE(lib.HasResource("shape", "other.zip"));
  EXPECT_TRUE(lib.HasResource("lib.zip", "lib.zip"));  // the whole library
  EXPECT_FALSE(lib.HasResource("shape.x", ""));
  EXPECT_EQ(lib.GetTexture("nope"), nullptr);
  EXPECT_TRUE(log.Has(SDK::DEBUG::SLoger::Channel::Error, "SBitmapAssets.GetTexture -> texture (nope) not found"));
  EXPECT_THROW(SBitmapAssetsBase(nullptr, "x", "x", true).MakeTexture("a", nullptr, true, true, "", {}),
               std::logic_error);
}

TEST_F(BitmapAssetsTest, AReplacedEntryReleasesItsTextures) {
  SBitmapAssets lib(nullptr, "pics", "pics", true);
  auto pic = platform::Bitmap::Make(4, 4);
  auto unseen = lib.MakeTexture("a", pic, true, true, "", {});
  // Held separately, because the entry that owns it is about to go and its state is read after
  // that.
  auto gpuUnseen = unseen->texture;
  unseen.reset();  // nobody shows it
  // With no holder left outside the library, replacing the entry disposes its texture at once.
  lib.MakeTexture("a", pic, true, true, "", {});
  EXPECT_TRUE(gpuUnseen->disposed());

  auto shown = lib.MakeTexture("b", pic, false, true, "", {});  // an image still shows it
  // The replaced entry still has a holder, so its texture must survive until Clear; disposing it
  // here would blank an image on screen.
  lib.MakeTexture("b", pic, false, true, "", {});
  EXPECT_TRUE(shown->texture);
  lib.Clear();  // the release pass takes it
  EXPECT_FALSE(shown->texture);
}

TEST_F(BitmapAssetsTest, EntriesMadeWhileTheSwitchIsOffAreBitmapOnlyAndTemporary) {
  SBitmapAssets lib(Lib(), "set", "lib.zip", true);
  // The switch is global and is read when an entry is made, so it goes back on before pic is
  // requested and pic gets its texture.
  SResource::IS_NEED_CREATE_TEXTURE = false;
  auto cpu = lib.GetTexture("shape");
  SResource::IS_NEED_CREATE_TEXTURE = true;
  auto gpu = lib.GetTexture("pic");
  EXPECT_FALSE(cpu->texture);
  EXPECT_TRUE(cpu->bitmapData());
  // DisableClear protects an entry from Clear but must not keep a temporary one alive.
  lib.DisableClear("shape");
  lib.ClearTemporary();  // whatever its needClear
  EXPECT_EQ(lib.Entry("shape"), nullptr);
  ASSERT_TRUE(lib.Entry("pic"));
  EXPECT_TRUE(gpu->texture);
}

TEST_F(BitmapAssetsTest, FrameListsGroupCachedIdsByPrefixInTextOrder) {
  SBitmapAssets lib(nullptr, "atlas", "atlas", true);
  auto pic = platform::Bitmap::Make(2, 2);
  // Made out of order on purpose. Text order gives run1, run10, run2, not the order of the numbers
  // or of creation.
  for (auto* id : {"run2", "run10", "run1"}) lib.MakeTexture(id, pic, true, true, "", {});
  auto frames = lib.GetTextures("run");
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0], lib.Entry("run1")->iTextures[0]);
  EXPECT_EQ(frames[1], lib.Entry("run10")->iTextures[0]);
  // No entry is called run itself, so asking for a bare prefix gives the first frame.
  EXPECT_EQ(lib.GetTexture("run"), frames[0]);
  SBitmapAssets art(Lib(), "set", "lib.zip", true);
  EXPECT_EQ(art.GetTextures("shape").size(), 1u);  // a still image is one frame
}

}  // namespace
