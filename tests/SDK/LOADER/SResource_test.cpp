/*
 * Exercises the resource registry through its single instance: pictures, clips and files go in by
 * atlas page, zip library, mask or run-time bitmap and come out again by string id. The fixture
 * builds a registry before each test body, and the helpers make zips and images in memory. Many
 * tests then call ClearResource and look again, which shows which entries were registered as
 * clearable and which stay. Failed lookups and releases are also checked through the recorded log,
 * whose texts must match exactly where Has is used.
 */
#include <gtest/gtest.h>

#include "SDK/CORE/SFrameClip.h"
#include "SDK/LOADER/SResource.h"
#include "ShellFixture.h"
#include "ZipFixture.h"

using namespace SDK::LOADER;
using namespace testing_support;
using SDK::DEBUG::SLoger;

namespace {

class ResourceTest : public FrameworkTest {
 protected:
  // Initialize throws while a registry exists, so this setup relies on none being left from the
  // test before.
  void SetUp() override {
    SDK::CORE::SApplication::WIDTH = 800;
    SDK::CORE::SApplication::HEIGHT = 600;
    // Both size pairs are equal, giving a resolution ratio of 1, so the tests that use this
    // registry see the shell scale unchanged.
    SResource::Initialize(800, 600, 800, 600);
  }
  // The scale rules are static and would otherwise carry over into the next test.
  ~ResourceTest() override { SDK::CORE::SBitmap::sRulesScale.clear(); }
  SResource& res() { return *SResource::instance(); }
};

TEST_F(ResourceTest, ASecondRegistryIsRefused) {
  SResource* first = SResource::instance();
  EXPECT_THROW(SResource::Initialize(800, 600, 800, 600), std::runtime_error);
  EXPECT_EQ(SResource::instance(), first);
}

TEST_F(ResourceTest, QualifiedNamesOfClassesAndObjects) {
  EXPECT_EQ(SResource::GetResourceID(SDK::CORE::SSprite::StaticClass()), "SDK.CORE::SSprite");
  auto s = platform::Create<SDK::CORE::SSprite>();
  EXPECT_EQ(SResource::GetResourceID(*s), "SDK.CORE::SSprite");
  EXPECT_EQ(SResource::GetResourceID(platform::Object::StaticClass()), "Object");
}

TEST_F(ResourceTest, AMissingImageIsLoggedAndGivesNothing) {
  EXPECT_EQ(res().GetBitmap("nope"), nullptr);
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "SResource.GetTexture -> resouce [nope] not found"));
}

TEST_F(ResourceTest, AtlasPagePicturesBecomeImages) {
  // The scale is set before the page is added, and the page declares scale 1, so the picture has
  // to be drawn at 2 / 1 = 2.
  SDK::CORE::SApplication::SCALE = 2;
  auto page = platform::Bitmap::Make(16, 8, true, 0xFF00FF00);
  ASSERT_TRUE(res().AddAtlasPage(page, R"(<TextureAtlas scale="1"><SubTexture name="tile" x="8" y="0" width="8" height="8"/></TextureAtlas>)", true, "p"));
  auto img = res().GetBitmap("tile");
  ASSERT_TRUE(img);
  // The region is in page coordinates, while the bitmap data is only the cut-out piece, 8 wide
  // rather than the page's 16.
  EXPECT_EQ(img->texture()->region(), (platform::Rect{8, 0, 8, 8}));
  EXPECT_EQ(img->bitmapData()->width(), 8);
  EXPECT_DOUBLE_EQ(img->scaleBD(), 2);  // page made at scale 1, shown at 2
  res().ClearResource();
  EXPECT_EQ(res().GetBitmap("tile"), nullptr);
}

TEST_F(ResourceTest, MalformedAtlasDescriptionsAreRefusedWithAWarning) {
  auto page = platform::Bitmap::Make(16, 8);
  struct Case {
    const char* what;
    platform::SRef<platform::Bitmap> page;
    const char* xml;
  };
  // The region in the "outside" case starts inside the page but ends at 12 + 8 = 20, past its
  // width of 16. An atlas without regions is refused too, although its XML is well formed.
  for (Case c : {Case{"not xml", page, "<TextureAtlas><SubTexture"}, Case{"empty", page, ""},
                 Case{"no page", nullptr, "<TextureAtlas/>"},
                 Case{"huge", page, R"(<a><SubTexture name="h" x="0" y="0" width="99999999" height="99999999"/></a>)"},
                 Case{"outside", page, R"(<a><SubTexture name="o" x="12" y="0" width="8" height="8"/></a>)"},
                 Case{"no regions", page, "<a/>"}}) {
    // A new recorder for each case keeps a warning from an earlier case from satisfying the check
    // for this one.
    LogRecorder rec;
    EXPECT_FALSE(res().AddAtlasPage(c.page, c.xml, true)) << c.what;
    EXPECT_FALSE(rec.lines.empty()) << c.what;
  }
  EXPECT_EQ(res().GetBitmap("h"), nullptr);
  EXPECT_EQ(res().GetBitmap("o"), nullptr);
}

TEST_F(ResourceTest, ScaleIsTheShellScaleTimesTheResolutionRatio) {
  res().SetScale(1.5);
  EXPECT_DOUBLE_EQ(res().scale(), 1.5);
  // The fixture's registry has to go first, because a second Initialize would throw. The new ratio
  // is 800 / 1600 = 0.5.
  SResource::ResetForTests();
  SResource::Initialize(1600, 1200, 800, 600);
  EXPECT_DOUBLE_EQ(SResource::instance()->scaleRes(), 0.5);
}

TEST_F(ResourceTest, ASetWithoutManifestCompletesAtOnce) {
  int done = 0;
  // The completion callback runs before the call returns, so the count is already 1 without any
  // waiting. The other two callbacks may be null here.
  res().LoadResourceByID("APPLICATION.WINDOW::CWndMenu", [&] { ++done; }, nullptr, nullptr);
  EXPECT_EQ(done, 1);
}

}  // namespace

namespace {

// Packs a one-entry manifest and its SVG into a zip in memory. The size and colour let two
// libraries offer different drawings under the same id.
platform::SRef<SAssetLibrary> OneDrawing(const std::string& id, double w, double h, const std::string& color) {
  using namespace testing_support;
  return SAssetLibrary::FromZip(
      MakeZip({{"library.xml", LibraryXml({{id, "drawing", "d.svg"}})}, {"d.svg", Svg(w, h, color)}}));
}

TEST_F(ResourceTest, TheNewestLibraryAnswersAndTheOlderOneAfterItGoes) {
  res().AddBitmapLibrary(OneDrawing("bg", 10, 10, "#ff0000"), "A", "a.zip", false);
  res().AddBitmapLibrary(OneDrawing("bg", 20, 10, "#0000ff"), "B", "b.zip", true);
  // Both libraries hold "bg", and the one added last wins. Naming a path limits the search to that
  // library, so an unknown path gives null instead of falling back to another.
  EXPECT_EQ(res().GetBitmap("bg")->_texture()->iPath, "b.zip");
  EXPECT_EQ(res().GetBitmap("bg", true, "a.zip")->_texture()->iPath, "a.zip");
  EXPECT_EQ(res().GetBitmap("bg", true, "c.zip"), nullptr);
  res().ClearResource();  // B's only entry goes, and B with it; A is kept for the run
  EXPECT_FALSE(res().IsExistLibrary("B", false));
  EXPECT_TRUE(res().IsExistLibrary("A", false));
  EXPECT_EQ(res().GetBitmap("bg")->_texture()->iPath, "a.zip");
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "SResouce.ClearResource -> library : B"));
}

TEST_F(ResourceTest, PinnedImagesAndTheirLibrariesOutliveTheReleasePass) {
  res().AddBitmapLibrary(OneDrawing("logo", 10, 10, "#ff0000"), "set", "l.zip", true);
  // Passing false pins the image. Its library was added as clearable, yet it has to stay because
  // the pinned texture belongs to it.
  auto pinned = res().GetBitmap("logo", false);
  res().ClearResource();
  EXPECT_TRUE(res().IsExistLibrary("set", false));
  EXPECT_EQ(res().GetBitmap("logo")->_texture(), pinned->_texture());
  EXPECT_TRUE(pinned->_texture()->texture);
}

TEST_F(ResourceTest, MaskedImagesAreMadeOnceAndOpaqueWhereTheMaskEnds) {
  using namespace testing_support;
  auto lib = SAssetLibrary::FromZip(MakeZip({{"library.xml", LibraryXml({{"img", "bitmap", "i.png"}, {"img_m", "bitmap", "m.png"}})},
                                             {"i.png", Png(8, 4, 0xFF00FF00)},
                                             {"m.png", Png(4, 4, 0xFF808080)}}));
  // The source is 8 wide and the mask 4, so columns 4 to 7 have no mask pixel. The result is
  // stored under "$mask_", the image id, "_" and the mask id, which is how a second call finds it.
  res().AddBitmapLibrary(lib, "set", "l.zip", true);
  const std::string miss = "SResource.GetTexture -> resouce [$mask_img_img_m] not found";
  auto a = res().ApplyMask("img", "img_m", true);
  ASSERT_TRUE(a);
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, miss)) << "the lookup before the first make misses, and says so";
  EXPECT_EQ(a->_id(), "$mask_img_img_m");
  auto bd = a->_texture()->bitmapData();
  EXPECT_EQ(bd->width(), 8);
  EXPECT_EQ(bd->getPixel32(1, 1) >> 24, 0x80u);  // alpha from the mask's red
  EXPECT_EQ(bd->getPixel32(6, 1), 0xFF00FF00u);  // outside the mask: opaque source
  auto b = res().ApplyMask("img", "img_m", true);
  EXPECT_EQ(b->_texture(), a->_texture());
  EXPECT_EQ(log.Count(miss), 1u) << "found the second time, so no second miss";
  EXPECT_EQ(res().ApplyMask("img", "missing", true), nullptr);
  EXPECT_TRUE(log.HasContaining(SLoger::Channel::Error, "bitmapData not found"));
}

TEST_F(ResourceTest, RunTimePicturesKeepCountingAcrossReleases) {
  auto bd = platform::Bitmap::Make(3, 3);
  // The flag marks the picture as clearable: pic_1 goes in the first pass, while pic_2, made with
  // false, survives the second. The counter is not reset by a release, so an id is not handed out
  // twice here.
  EXPECT_EQ(res().MakeBitmap(bd, true)->_id(), "pic_1");
  res().ClearResource();
  EXPECT_EQ(res().MakeBitmap(bd, false)->_id(), "pic_2");
  res().ClearResource();
  EXPECT_TRUE(res().GetBitmap("pic_2"));
  EXPECT_EQ(res().GetBitmap("pic_1"), nullptr);
}

TEST_F(ResourceTest, ANewScaleServesOnlyTexturesMadeAfterIt) {
  // The library is kept so that, once the texture has been released, the drawing can be rendered
  // again from it.
  res().AddBitmapLibrary(OneDrawing("a", 10, 10, "#ff0000"), "s", "s.zip", false);
  auto before = res().GetBitmap("a")->_texture();
  res().SetScale(2);
  EXPECT_EQ(res().GetBitmap("a")->_texture(), before);
  EXPECT_EQ(before->bitmapData()->width(), 14);
  res().ClearResource();
  // The new width is exactly twice the old 14, so whatever is added to the drawing's own 10 scales
  // as well; a fixed margin of 4 would give 24.
  EXPECT_EQ(res().GetBitmap("a")->_texture()->bitmapData()->width(), 28);
}

TEST_F(ResourceTest, FilesAreStoredByIdAndClearableOnesGo) {
  auto doc = platform::ParseXml("<a/>");
  // The last argument decides whether the release pass drops the file, so the same document can be
  // kept under one id and dropped under another.
  res().AddXMLFile("kept", doc, false);
  res().AddXMLFile("gone", doc, true);
  res().AddRawFile("raw", std::make_shared<std::vector<uint8_t>>(3, 1), true);
  EXPECT_EQ(res().GetXMLFile("kept"), doc);  // the stored object itself
  res().ClearResource();
  EXPECT_TRUE(res().GetXMLFile("kept"));
  EXPECT_FALSE(res().GetXMLFile("gone"));
  EXPECT_FALSE(res().GetRawFile("raw"));
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "SResource.instance.GetXMLFile -> resouce [gone] not found"));
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "SResouce.ClearResource -> raw : raw"));
}

}  // namespace

namespace {

TEST_F(ResourceTest, AtlasRegionsBecomeImagesClipsAndOffsets) {
  auto page = platform::Bitmap::Make(64, 8, true, 0xFF0000FF);
  // A name of the form $movie|clip|frame adds a frame to a clip. Frames are taken from 0 up to the
  // first missing number, so "run" ends before 3 because 2 is absent. "lost" has no frame number
  // and makes no clip.
  const char* desc = R"(<TextureAtlas scale="1">
    <SubTexture name="$movie|run|0" x="0" y="0" width="8" height="8"/>
    <SubTexture name="$movie|run|1" x="8" y="0" width="8" height="8"/>
    <SubTexture name="$movie|run|3" x="16" y="0" width="8" height="8"/>
    <SubTexture name="$movie|lost" x="24" y="0" width="8" height="8"/>
    <SubTexture name="one" src="art.zip" dx="3" dy="0" x="32" y="0" width="8" height="8"/>
    <SubTexture name="both" dx="3" dy="2" x="40" y="0" width="8" height="8"/>
  </TextureAtlas>)";
  ASSERT_TRUE(res().AddAtlasPage(page, desc, true, "page.png"));
  auto clip = res().GetFrameClip("run");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->textures()->size(), 2u);  // frames 0 and 1; 3 follows a gap
  EXPECT_FALSE(res().GetFrameClip("lost"));
  EXPECT_FALSE(res().GetBitmap("one")->_texture()->dp);  // one offset alone is none
  // A region's own src replaces the page path as the image's origin; without one, as for "both",
  // the page path is used.
  EXPECT_EQ(res().GetBitmap("one")->_texture()->iPath, "art.zip");
  EXPECT_EQ(res().GetBitmap("both")->_texture()->iPath, "page.png");
  ASSERT_TRUE(res().GetBitmap("both")->_texture()->dp);
  EXPECT_DOUBLE_EQ(res().GetBitmap("both")->_texture()->dp->y, 2);
  // The whole page is also available as an image, under "atlas:" followed by its path.
  EXPECT_TRUE(res().GetBitmap("atlas:page.png"));
}

}  // namespace
