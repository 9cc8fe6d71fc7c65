#include <gtest/gtest.h>

#include "SDK/LOADER/SResource.h"
#include "ShellFixture.h"

using namespace SDK::LOADER;
using namespace testing_support;
using SDK::DEBUG::SLoger;

namespace {

class ResourceTest : public FrameworkTest {
 protected:
  void SetUp() override {
    SDK::CORE::SApplication::WIDTH = 800;
    SDK::CORE::SApplication::HEIGHT = 600;
    SResource::Initialize(800, 600);
  }
  ~ResourceTest() override { SDK::CORE::SBitmap::sRulesScale.clear(); }
  SResource& res() { return *SResource::instance(); }
};

TEST_F(ResourceTest, ASecondRegistryIsRefused) {
  SResource* first = SResource::instance();
  EXPECT_THROW(SResource::Initialize(800, 600), std::runtime_error);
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
  SDK::CORE::SApplication::SCALE = 2;
  auto page = platform::Bitmap::Make(16, 8, true, 0xFF00FF00);
  ASSERT_TRUE(res().AddAtlasPage(page, R"(<TextureAtlas scale="1"><SubTexture name="tile" x="8" y="0" width="8" height="8"/></TextureAtlas>)", true, "p"));
  auto img = res().GetBitmap("tile");
  ASSERT_TRUE(img);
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
  for (Case c : {Case{"not xml", page, "<TextureAtlas><SubTexture"}, Case{"empty", page, ""},
                 Case{"no page", nullptr, "<TextureAtlas/>"},
                 Case{"huge", page, R"(<a><SubTexture name="h" x="0" y="0" width="99999999" height="99999999"/></a>)"},
                 Case{"outside", page, R"(<a><SubTexture name="o" x="12" y="0" width="8" height="8"/></a>)"},
                 Case{"no regions", page, "<a/>"}}) {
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
  SResource::ResetForTests();
  SResource::Initialize(1600, 1200);
  EXPECT_DOUBLE_EQ(SResource::instance()->scaleRes(), 0.5);
}

TEST_F(ResourceTest, ASetWithoutManifestCompletesAtOnce) {
  int done = 0;
  res().LoadResourceByID("APPLICATION.WINDOW::CWndMenu", [&] { ++done; }, nullptr, nullptr);
  EXPECT_EQ(done, 1);
}

}  // namespace
