/*
 * Runs SAtlasGenerate over a small resource descriptor and checks both what it stores on disk and
 * how it rewrites the descriptor. For a res node marked save_sd, the pass packs the node's
 * pictures into pages, saves each as an xml description and a pixel file, and puts an atlas item
 * in place of the picture items. A later pass takes the stored pages if they are intact and made
 * for the current scale, and otherwise builds them again. The tests tell the two apart by counting
 * save lines in the log. The file system and embedded pictures are static state that the fixture
 * sets up and takes down.
 */
#include "SDK/LOADER/SAtlasGenerate.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "SDK/CORE/SApplication.h"
#include "SDK/LOADER/SLoaderAssets.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/TEXT/SStrings.h"
#include "ShellFixture.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::Bitmap;
using SDK::DEBUG::SLoger;
using SDK::GAME::SFileSystem;
using SDK::LOADER::SAtlasGenerate;
using SDK::LOADER::SLoaderAssets;
using SDK::LOADER::SResource;
using testing_support::TempFileSystemFolders;
using testing_support::TempFolder;

// The folder comes from the res id, with the two colons of APPLICATION.WINDOW::CWndMenu turned
// into dots.
const std::string kFolder = "textures/APPLICATION.WINDOW..CWndMenu/";

// The first node asks for stored pages. The second does not, and shows that a pass leaves such a
// node alone.
const char* kDescriptor = R"(<resources>
  <res id="APPLICATION.WINDOW::CWndMenu" ui="ui/menu.xml" build_atlas="save_sd">
    <item type="picFile" id="pic_a" path="pics/a.png" clear="true"/>
    <item type="picFile" id="pic_b" path="pics/b.png" clear="true"/>
    <item type="xmlFile" path="ui/menu.xml"/>
  </res>
  <res id="APPLICATION.WINDOW::CWndGame" ui="ui/game.xml">
    <item type="picFile" id="pic_c" path="pics/c.png"/>
  </res>
</resources>)";

class AtlasGenerateTest : public testing_support::FrameworkTest {
 protected:
  AtlasGenerateTest() {
    SResource::Initialize(800, 600, 800, 600, 1);
    SAtlasGenerate::SetFileSystemForTests(&files);
    // Pictures and layout are registered under the very paths the descriptor names, so the pass
    // finds them without any asset files on disk.
    SLoaderAssets::AddEmbedFiles(SLoaderAssets::FILE_XML, "ui/menu.xml", platform::ParseXml(
        R"(<ui><item type="image" res="pic_a"/><item type="image" res="pic_b"/></ui>)"));
    SLoaderAssets::AddEmbedFiles(SLoaderAssets::FILE_PICTURE, "pics/a.png", Bitmap::Make(40, 30, true, 0xFFFF0000));
    SLoaderAssets::AddEmbedFiles(SLoaderAssets::FILE_PICTURE, "pics/b.png", Bitmap::Make(20, 20, true, 0x800000FF));
    SLoaderAssets::AddEmbedFiles(SLoaderAssets::FILE_PICTURE, "pics/c.png", Bitmap::Make(8, 8, true, 0xFF00FF00));
  }
  // What the constructor registered is static and outlives the fixture. The file system pointer
  // must be cleared here because it points at the member files, which is destroyed right after
  // this body.
  ~AtlasGenerateTest() override {
    SAtlasGenerate::SetFileSystemForTests(nullptr);
    for (auto p : {"pics/a.png", "pics/b.png", "pics/c.png"}) SLoaderAssets::RemoveEmbedData(SLoaderAssets::FILE_PICTURE, p);
    SLoaderAssets::RemoveEmbedData(SLoaderAssets::FILE_XML, "ui/menu.xml");
  }

  // Runs one pass over a fresh copy of the descriptor; the menu's res node afterwards.
  pugi::xml_node Pass(const char* descriptor = kDescriptor) {
    // A pass rewrites the document it is given, so each one needs a fresh parse; otherwise the
    // second would start from atlas items instead of pictures.
    doc = platform::ParseXml(descriptor);
    calls = 0;
    // Saves() reads the whole log, so lines of an earlier pass would be counted again.
    log.lines.clear();
    auto pass = std::make_shared<SAtlasGenerate>(doc, [this] { ++calls; }, true);
    pass->StartAnalise();
    // The pass may need several frames before it calls back. The cap turns a pass that never
    // finishes into a failed check below instead of an endless loop.
    for (int i = 0; i < 200 && calls == 0; ++i) fp->Frame(16);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(SResource::IS_NEED_CREATE_TEXTURE);
    // The node is a handle into doc, so read it before the next Pass replaces the document.
    return doc->first_child().child("res");
  }
  // One string per item in document order, its type and then its file. Atlas items name the file
  // in img and the others in path; a missing attribute reads as empty, so joining both gives
  // whichever is there.
  std::vector<std::string> Items(pugi::xml_node res) {
    std::vector<std::string> out;
    for (auto it : res.children("item"))
      out.push_back(std::string(it.attribute("type").value()) + " " + it.attribute("img").value() +
                    it.attribute("path").value());
    return out;
  }
  std::string Stored(const std::string& name) { return TempFolder::Read(dirs.storage() + "/" + name); }
  size_t Saves() const {
    size_t n = 0;
    // rfind with position 0 can match only at the start of the line, which makes it a prefix test.
    // A saved page gives two such lines, one for the xml and one for the pixels.
    for (auto& l : log.lines) n += l.text.rfind("--- SaveToFile [", 0) == 0;
    return n;
  }

  // Declared before files so that the folders exist when the file system is constructed and go
  // away after it.
  TempFileSystemFolders dirs;
  SFileSystem files;
  platform::XmlDoc doc;
  int calls = 0;
};

TEST_F(AtlasGenerateTest, FirstStartBuildsAndSavesThePagesThenPointsTheNodeAtThem) {
  auto res = Pass();
  EXPECT_EQ(Items(res), (std::vector<std::string>{"xmlFile ui/menu.xml", "atlas " + kFolder + "0.png"}));
  auto atlas = res.find_child_by_attribute("item", "type", "atlas");
  EXPECT_STREQ(atlas.attribute("storage").value(), "sd");
  EXPECT_EQ(atlas.attribute("xml").value(), kFolder + "0.xml");
  EXPECT_EQ(Saves(), 2u);

  auto page = platform::ParseXml(Stored(kFolder + "0.xml"));
  ASSERT_TRUE(page);
  auto root = page->child("TextureAtlas");
  const int w = root.attribute("width").as_int(), h = root.attribute("height").as_int();
  const std::string pixels = Stored(kFolder + "0.png");
  // Despite its png name the file holds raw pixels, four bytes each, with no header or
  // compression.
  ASSERT_EQ(pixels.size(), size_t(w * h * 4));
  // Each image's pixels, stored as A, R, G, B with straight alpha.
  for (auto [name, argb] : {std::pair{"pic_a", 0xFFFF0000u}, std::pair{"pic_b", 0x800000FFu}}) {
    auto sub = root.find_child_by_attribute("SubTexture", "name", name);
    ASSERT_TRUE(sub) << name;
    // Rows are stored top to bottom, so a pixel starts at (y * w + x) * 4. The 5 pixel offset
    // lands inside both images, clear of their borders.
    const size_t at = (size_t(sub.attribute("y").as_int() + 5) * size_t(w) + size_t(sub.attribute("x").as_int() + 5)) * 4;
    uint32_t got = 0;
    // Puts the bytes together with alpha on top: 80 00 00 FF gives 0x800000FF. With premultiplied
    // colour the last byte would be about 80. The cast stops a negative char from spilling into
    // the higher bits.
    for (int i = 0; i < 4; ++i) got = got << 8 | uint8_t(pixels[at + size_t(i)]);
    EXPECT_EQ(got, argb) << name;
  }
  // The other window keeps its items.
  EXPECT_EQ(Items(res.next_sibling("res")), (std::vector<std::string>{"picFile pics/c.png"}));
}

TEST_F(AtlasGenerateTest, CurrentPagesAreTakenWithoutBuilding) {
  Pass();
  const std::string before = Stored(kFolder + "0.png");
  auto res = Pass();
  EXPECT_EQ(Saves(), 0u);
  EXPECT_EQ(Items(res), (std::vector<std::string>{"xmlFile ui/menu.xml", "atlas " + kFolder + "0.png"}));
  EXPECT_EQ(Stored(kFolder + "0.png"), before);
}

// A page that is not exactly as it was saved is built again and never handed to the set.
TEST_F(AtlasGenerateTest, TruncatedOrDamagedPagesAreRebuilt) {
  Pass();
  const std::string goodXml = Stored(kFolder + "0.xml"), goodPng = Stored(kFolder + "0.png");
  std::string flipped = goodPng;
  // The length stays the same and a xor with a nonzero value always changes the byte, so only a
  // check of the content can notice.
  flipped[flipped.size() / 2] ^= 0x5A;
  std::string unstamped = goodXml;
  // Renames the attribute at equal length, so the description still parses but has no checksum to
  // compare with.
  unstamped.replace(unstamped.find("md5=\""), 5, "mdX=\"");
  const struct {
    std::string what, xml, png;
  } cases[] = {
      {"pixels one byte short", goodXml, goodPng.substr(0, goodPng.size() - 1)},
      {"pixels changed", goodXml, flipped},
      {"no pixels", goodXml, ""},
      {"description cut", goodXml.substr(0, goodXml.size() / 2), goodPng},
      {"description without checksum", unstamped, goodPng},
      {"other format", SDK::TEXT::SStrings::replace(goodXml, "format=\"bytes\"", "format=\"png\""), goodPng},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files are written for every case, so the rebuild of the case before leaves nothing
    // behind.
    TempFolder::Write(dirs.storage() + "/" + kFolder + "0.xml", c.xml);
    if (c.png.empty())
      fs::remove(dirs.storage() + "/" + kFolder + "0.png");
    else
      TempFolder::Write(dirs.storage() + "/" + kFolder + "0.png", c.png);
    auto res = Pass();
    EXPECT_EQ(Saves(), 2u);
    // The rebuilt files must match the first ones byte for byte, so the same input has to give the
    // same layout and checksum.
    EXPECT_EQ(Stored(kFolder + "0.png"), goodPng);
    EXPECT_EQ(Stored(kFolder + "0.xml"), goodXml);
    EXPECT_EQ(Items(res), (std::vector<std::string>{"xmlFile ui/menu.xml", "atlas " + kFolder + "0.png"}));
  }
}

TEST_F(AtlasGenerateTest, PagesOfAnEarlierLargerBuildAreDeleted) {
  // 2.xml has no 2.png beside it, so half a page left over must go as well.
  for (auto n : {"1.xml", "1.png", "2.xml", "3.png"}) TempFolder::Write(dirs.storage() + "/" + kFolder + n, "old");
  auto res = Pass();
  EXPECT_EQ(Items(res).size(), 2u);
  for (auto n : {"1.xml", "1.png", "2.xml"}) EXPECT_FALSE(fs::exists(dirs.storage() + "/" + kFolder + n)) << n;
  EXPECT_TRUE(fs::exists(dirs.storage() + "/" + kFolder + "0.png"));
}

TEST_F(AtlasGenerateTest, AScaleChangeRebuildsThePages) {
  Pass();
  // The stored pages are intact but carry scale 1, so the scale alone has to make them stale.
  SDK::CORE::SApplication::SCALE = 2;
  Pass();
  EXPECT_EQ(Saves(), 2u);
  EXPECT_STREQ(platform::ParseXml(Stored(kFolder + "0.xml"))->child("TextureAtlas").attribute("scale").value(), "2");
}

TEST_F(AtlasGenerateTest, WithoutSaveSdNodesOrAFileSystemNothingIsStored) {
  const char* plain = R"(<resources><res id="A" ui="ui/menu.xml"><item type="picFile" id="pic_a" path="pics/a.png"/></res></resources>)";
  // No node asks for an atlas here, so there is nothing to wait for and the callback comes before
  // StartAnalise returns.
  auto pass = std::make_shared<SAtlasGenerate>(platform::ParseXml(plain), [this] { ++calls; }, true);
  pass->StartAnalise();
  EXPECT_EQ(calls, 1);  // inside the call
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "--- modify res xml ---"));

  // The descriptor used next does ask for stored pages; without a file system its pictures must
  // stay as separate items.
  SAtlasGenerate::SetFileSystemForTests(nullptr);
  auto res = Pass();
  EXPECT_EQ(Items(res), (std::vector<std::string>{"picFile pics/a.png", "picFile pics/b.png", "xmlFile ui/menu.xml"}));
  EXPECT_FALSE(fs::exists(dirs.storage() + "/textures"));
}

}  // namespace
