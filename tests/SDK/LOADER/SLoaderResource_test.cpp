#include <gtest/gtest.h>

#include <unistd.h>

#include "SDK/CORE/SWindow.h"
#include "SDK/LOADER/SLoaderAssets.h"
#include "SDK/LOADER/SLoaderResource.h"
#include "SDK/LOADER/SManagerResource.h"
#include "SDK/LOADER/SPackagedFiles.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/TEXT/SFontManager.h"
#include "ShellFixture.h"
#include "ZipFixture.h"

using namespace SDK::LOADER;
using namespace testing_support;
using SDK::DEBUG::SLoger;

namespace {

class LayoutWnd : public SDK::CORE::SWindow {
  S_CLASS(LayoutWnd, SDK::CORE::SWindow, "APPLICATION.WINDOW")

 public:
  LayoutWnd() {
    UIField("bg", bg);
    UIField("title", title);
    UIField("hidden", hidden);
  }
  platform::SRef<SDK::CORE::SBitmap> bg, title, hidden;
  using SWindow::MakeUI;
};

struct Request {
  bool done = false, failed = false;
};

class SetLoaderTest : public FrameworkTest {
 protected:
  void SetUp() override {
    static int n = 0;
    folder = ::testing::TempDir() + "set_loader_" + std::to_string(::getpid()) + "_" + std::to_string(++n);
    SPackagedFiles::SetAppFolder(folder);
    SDK::CORE::SApplication::RENDER = "gpu";  // as the shell sets it
    SResource::Initialize(800, 600, 800, 600);
    WriteFile(folder + "/en/art.zip", ToText(MakeZip({{"library.xml", LibraryXml({{"bg", "drawing", "bg.svg"},
                                                                                   {"bg_m", "drawing", "m.svg"},
                                                                                   {"other", "drawing", "bg.svg"}})},
                                                       {"bg.svg", Svg(40, 30, "#ff0000")},
                                                       {"m.svg", Svg(40, 30, "#808080")}})));
    WriteFile(folder + "/snd.zip", ToText(MakeZip({{"library.xml", LibraryXml({{"click", "sound", "click.wav"}})},
                                                   {"click.wav", "RIFFdata"}})));
    WriteFile(folder + "/audio.xml",
              R"(<sounds><sound id="btn" link="click" group="sound" maxVolume="0.5"/><sound id="gone" link="nothing" group="music"/></sounds>)");
    WriteFile(folder + "/strings.xml", R"(<strings><string id="hi" text="Hello"/></strings>)");
    WriteFile(folder + "/levels.xml", "<levels/>");
    WriteFile(folder + "/ui/b.xml", R"(<root>
      <item type="image" res="bg" id="bg" x="10" y="20"/>
      <item type="image" res="bg" mask="bg_m" id="title"/>
      <item type="image" res="bg" ui="false" id="hidden"/>
      <item type="image" res="other" ui="false"/>
      <item type="image" res="missing"/>
    </root>)");
    WriteFile(folder + "/font.xml", "<font/>");
    WriteFile(folder + "/font.png", Png(4, 4, 0xFFFFFFFF));
    auto& h = SLoaderResource::HandOver();
    saved = h;
    h.language = [] { return std::string("en"); };
    h.strings = [this](const platform::XmlDoc& d, const std::string& lang) {
      calls.push_back("strings " + lang + (SResource::instance()->HasXMLFile("levels.xml") ? " xml" : " noxml") +
                      (SResource::instance()->IsExistLibrary("A", false) ? " lib" : " nolib"));
      (void)d;
    };
    h.sound = [this](const std::shared_ptr<SSoundFile>& s, const std::string& id, const std::string& group, double v) {
      calls.push_back("sound " + id + " " + group + " " + std::to_string(int(v * 10)) + (s ? " bytes" : " none"));
    };
    h.generateFont = [this](const SResourceHandOver::GeneratedFont& f) {
      calls.push_back("generate " + f.fontCustomID + " " + std::to_string(f.fontSize) + " " +
                      std::to_string(f.charMarginX));
    };
    h.addFonts = [this](const std::string& name, const platform::SRef<platform::Bitmap>&, const platform::XmlDoc&) {
      calls.push_back("add " + name);
    };
    h.unionFonts = [this] { calls.push_back("union"); };
  }
  void TearDown() override {
    SLoaderResource::HandOver() = saved;
    SResource::ResetForTests();
  }
  SResource& res() { return *SResource::instance(); }
  void Descriptor(const std::string& xml) {
    WriteFile(folder + "/config/resource.xml", xml);
    bool started = false;
    res().SetResourceXML("config/resource.xml", [&] { started = true; });
    ASSERT_TRUE(started);
  }
  std::shared_ptr<Request> Load(const std::string& id, SDK::CORE::SWindow* wnd = nullptr) {
    auto r = std::make_shared<Request>();
    res().LoadResourceByID(id, [r] { r->done = true; }, [r] { r->failed = true; }, wnd);
    return r;
  }
  // Frames until the request ends (at most `limit`); the count of frames it took.
  int Pump(const std::shared_ptr<Request>& r, int limit = 30) {
    int frames = 0;
    while (!r->done && !r->failed && frames < limit) {
      fp->Frame(16);
      ++frames;
    }
    return frames;
  }
  pugi::xml_node ResNode(const std::string& id) {
    return res().manager().resourceXML()->document_element().find_child_by_attribute("res", "id", id.c_str());
  }
  std::string folder;
  std::vector<std::string> calls;
  SResourceHandOver saved;
};

TEST_F(SetLoaderTest, ItemsAreReadInTheFixedOrderOfTypesAfterTheLastFile) {
  Descriptor(R"(<root><res id="A" clear="false">
    <item type="xmlFile" path="levels.xml" id="levels.xml"/>
    <item type="strings" path="strings.xml"><lang>en</lang></item>
    <item type="soundLibrary" path="snd.zip" config="audio.xml"/>
    <item type="bitmapLibrary" path="[language]/art.zip"/>
    <item type="xmlFile" path="levels.xml" id="flash" render="flash"/>
  </res></root>)");
  auto r = Load("A");
  EXPECT_FALSE(r->done);
  EXPECT_DOUBLE_EQ(res().CalcProcLoaded("A"), 1);  // every file is in; the set waits for frames
  EXPECT_EQ(Pump(r), 3);
  EXPECT_TRUE(r->done);
  EXPECT_EQ(calls, (std::vector<std::string>{"sound btn sound 5 bytes", "sound gone music 0 none",
                                             "strings en noxml lib", "union"}));
  EXPECT_TRUE(res().GetXMLFile("levels.xml"));
  EXPECT_FALSE(res().HasXMLFile("flash"));
  EXPECT_TRUE(res().GetBitmap("bg", true, "en/art.zip"));
  // Load-once items are not loaded again by a later job of the set.
  calls.clear();
  auto again = Load("A");
  Pump(again);
  EXPECT_TRUE(again->done);
  EXPECT_EQ(calls, std::vector<std::string>{"union"});
}

TEST_F(SetLoaderTest, TheLayoutIsBuiltIntoTheWindowAndItsFields) {
  Descriptor(R"(<root><res id="B" ui="ui/b.xml"><item type="bitmapLibrary" path="en/art.zip" clear="false"/></res></root>)");
  auto wnd = platform::Create<LayoutWnd>();
  auto r = Load("B", wnd.get());
  Pump(r);
  ASSERT_TRUE(r->done);
  wnd->MakeUI();
  ASSERT_TRUE(wnd->bg);
  EXPECT_DOUBLE_EQ(wnd->bg->_x(), 10);
  EXPECT_DOUBLE_EQ(wnd->bg->_y(), 20);
  EXPECT_EQ(wnd->bg->parent(), wnd.get());
  ASSERT_TRUE(wnd->title);
  EXPECT_EQ(wnd->title->_id(), "$mask_bg_bg_m");
  ASSERT_TRUE(wnd->hidden);
  EXPECT_EQ(wnd->hidden->parent(), nullptr);  // built and kept, not shown
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "SResource.GetTexture -> resouce [missing] not found"));
  // The layout file is fetched once and then served by the registry.
  EXPECT_TRUE(res().HasXMLFile("ui/b.xml"));
}

TEST_F(SetLoaderTest, WindowsAskingForOneSetShareOneJobAndTheFirstWindowsEdits) {
  Descriptor(R"(<root><res id="B" ui="ui/b.xml"><item type="bitmapLibrary" path="en/art.zip" clear="false"/></res></root>)");
  auto w1 = platform::Create<LayoutWnd>(), w2 = platform::Create<LayoutWnd>();
  auto edit = platform::ParseXml(R"(<item type="image" res="other" id="extra"/>)");
  w1->EditItemUI("extra", edit->document_element());
  w1->DeleteItemUI("hidden");
  auto r1 = Load("B", w1.get());
  auto r2 = Load("B", w2.get());
  EXPECT_EQ(res().manager().runningJobs(), 1u);
  Pump(r1);
  EXPECT_TRUE(r1->done && r2->done);
  w2->MakeUI();
  EXPECT_FALSE(w2->hidden);  // deleted by the first window's edit
  EXPECT_EQ(res().manager().runningJobs(), 0u);
}

TEST_F(SetLoaderTest, AFailingFileFailsTheSetAndALaterLoadTriesItsItemsAgain) {
  Descriptor(R"(<root><res id="F" clear="false">
    <item type="strings" path="strings.xml"/>
    <item type="xmlFile" path="later.xml" id="later"/>
  </res><res id="G"><item type="xmlFile" path="nope.xml" id="nope" skipError="true"/></res></root>)");
  auto r = Load("F");
  EXPECT_TRUE(r->failed);  // before LoadResourceByID returned
  EXPECT_FALSE(r->done);
  EXPECT_TRUE(calls.empty());  // nothing was read into a registry
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "  SLoaderAssets.Error -> id = later, path = later.xml"));
  WriteFile(folder + "/later.xml", "<later/>");
  auto again = Load("F");
  Pump(again);
  EXPECT_TRUE(again->done);
  EXPECT_TRUE(res().GetXMLFile("later"));
  EXPECT_EQ(calls.front(), "strings  noxml nolib");  // no lang child: the empty code
  auto skip = Load("G");
  Pump(skip);
  EXPECT_TRUE(skip->done);
}

TEST_F(SetLoaderTest, WithoutADescriptorEverySetCompletesAtOnce) {
  bool started = false;
  res().SetResourceXML("config/none.xml", [&] { started = true; });
  EXPECT_TRUE(started);
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "SManagerResource.OnLoadConfigError"));
  EXPECT_TRUE(Load("A")->done);
}

TEST_F(SetLoaderTest, InMemoryAtlasPagesServeTheLayoutsImages) {
  Descriptor(R"(<root>
    <res id="C" ui="ui/b.xml" build_atlas="save_ram"><item type="bitmapLibrary" path="en/art.zip" clear="true"/></res>
    <res id="L" ui="ui/b.xml" build_atlas="load_ram"><item type="bitmapLibrary" path="en/art.zip" clear="true"/></res>
  </root>)");
  auto wnd = platform::Create<LayoutWnd>();
  auto r = Load("C", wnd.get());
  Pump(r);
  ASSERT_TRUE(r->done);
  EXPECT_TRUE(res().IsExistLibrary("C", true));
  auto bg = res().GetBitmap("bg");
  ASSERT_TRUE(bg && bg->_texture()->texture);
  EXPECT_TRUE(bg->_texture()->texture->parent());  // a region of a page
  EXPECT_EQ(bg->_texture()->iPath, "en/art.zip");
  ASSERT_TRUE(bg->_texture()->dp);
  EXPECT_DOUBLE_EQ(bg->_texture()->dp->x, 2);
  EXPECT_EQ(bg->_texture()->bitmapData()->getPixel32(22, 17), 0xFFFF0000u);  // cut from the page
  EXPECT_TRUE(res().GetBitmap("$mask_bg_bg_m"));
  EXPECT_TRUE(res().GetBitmap("other"));  // listed with ui false: packed too
  // The element now loads the pages.
  pugi::xml_node c = ResNode("C");
  EXPECT_EQ(std::string(c.attribute("build_atlas").value()), "none");
  EXPECT_FALSE(c.find_child_by_attribute("item", "type", "bitmapLibrary"));
  pugi::xml_node page = c.find_child_by_attribute("item", "type", "atlas");
  EXPECT_EQ(std::string(page.attribute("img").value()), "generate/C/0.png");
  EXPECT_EQ(std::string(page.attribute("format").value()), "bytes");
  // The temporary copies made while gathering are gone; the art library itself was clearable
  // and empty, so only the atlas library serves the set.
  EXPECT_EQ(log.Count("=== CreateAtlasFiles (start) -> 0 ==="), 0u);
  res().ClearResource();
  EXPECT_FALSE(res().IsExistLibrary("C", true));
  auto again = Load("C", wnd.get());
  Pump(again);
  EXPECT_TRUE(again->done);
  EXPECT_TRUE(res().IsExistLibrary("C", true));  // cut again from the pages kept in memory
  size_t builds = 0;
  for (auto& l : log.lines) builds += l.text.rfind("=== CreateAtlasFiles (start)", 0) == 0;
  EXPECT_EQ(builds, 1u);

  auto l = Load("L", wnd.get());
  Pump(l);
  EXPECT_TRUE(l->done);
  EXPECT_EQ(std::string(ResNode("L").attribute("build_atlas").value()), "load_ram");
  EXPECT_FALSE(SLoaderAssets::LIST_EMBED_XML.count("generate/L/0.xml"));
  EXPECT_TRUE(SLoaderAssets::LIST_EMBED_XML.count("generate/C/0.xml"));
}

TEST_F(SetLoaderTest, ImagesLookedUpWhileABuildRunsKeepTheirTextures) {
  Descriptor(R"(<root>
    <res id="K"><item type="bitmapLibrary" path="en/art.zip" clear="false"/></res>
    <res id="C" ui="ui/b.xml" build_atlas="save_ram"/>
  </root>)");
  auto k = Load("K");
  Pump(k);
  auto r = Load("C");
  platform::SRef<SDK::CORE::SBitmap> meanwhile;
  for (int i = 0; i < 30 && !r->done; ++i) {
    fp->Frame(16);
    if (!meanwhile && log.HasContaining(SLoger::Channel::Log, "=== CreateAtlasFiles (start)")) {
      EXPECT_TRUE(SResource::IS_NEED_CREATE_TEXTURE);
      meanwhile = res().GetBitmap("other", true, "en/art.zip");
    }
  }
  ASSERT_TRUE(r->done);
  ASSERT_TRUE(meanwhile);
  EXPECT_TRUE(meanwhile->_texture()->texture);  // not a temporary bitmap-only copy
  EXPECT_FALSE(meanwhile->_texture()->texture->disposed());
}

TEST_F(SetLoaderTest, FontsAreMadeOnceEvenWhenTheSetRestartsForItsAtlas) {
  Descriptor(R"(<root>
    <res id="D" clear="false">
      <item type="bitmapFont" generate="true" name="Face" fontCustomID="FaceShadow" fontSize="20" charMarginX="-8.3" chars="abc"/>
      <item type="bitmapFont" generate="true" name="Face" chars=""/>
      <item type="bitmapFont" name="Loaded" info="font.xml" image="font.png"/>
    </res>
    <res id="E" ui="ui/b.xml" build_atlas="save_ram">
      <item type="bitmapLibrary" path="en/art.zip" clear="true"/>
      <item type="bitmapFont" generate="true" name="Face" fontSize="30" chars="xyz"/>
    </res>
  </root>)");
  auto d = Load("D");
  Pump(d);
  EXPECT_EQ(calls, (std::vector<std::string>{"generate FaceShadow 20 -8", "add Loaded", "union"}));
  calls.clear();
  auto e = Load("E");
  Pump(e, 60);
  ASSERT_TRUE(e->done);
  EXPECT_EQ(calls, (std::vector<std::string>{"generate Face 30 0", "union"}));
}

TEST_F(SetLoaderTest, FontItemsWhoseSizesWouldOutgrowAPageAreRefused) {
  Descriptor(R"(<root><res id="Z" clear="false">
    <item type="bitmapFont" generate="true" name="Face" fontCustomID="Huge" fontSize="99999" chars="a"/>
    <item type="bitmapFont" generate="true" name="Face" fontCustomID="None" fontSize="0" chars="a"/>
    <item type="bitmapFont" generate="true" name="Face" fontCustomID="Blur" chars="a"><filter type="glow" blurX="1e9"/></item>
    <item type="bitmapFont" generate="true" name="Face" fontCustomID="Passes" chars="a"><filter type="glow" quality="1e12"/></item>
    <item type="bitmapFont" generate="true" name="Face" fontCustomID="Far" chars="a"><filter type="shadow" distance="-1e300"/></item>
    <item type="bitmapFont" generate="true" name="Face" fontCustomID="Fine" fontSize="40" chars="a"><filter type="shadow" distance="7" blurX="5"/></item>
  </res></root>)");
  auto z = Load("Z");
  Pump(z);
  ASSERT_TRUE(z->done);
  EXPECT_EQ(calls, (std::vector<std::string>{"generate Fine 40 0", "union"}));
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "SLoaderResource.ReadFonts -> font [Huge] size 99999 or a filter is out of range"));
}

TEST_F(SetLoaderTest, FontsReachTheFontRegistryAlsoFromASetThatRestartsForItsAtlas) {
  using SDK::TEXT::SFontManager;
  SFontManager::ResetForTests();
  auto& h = SLoaderResource::HandOver();
  auto defaults = SResourceHandOver::Defaults();
  h.generateFont = defaults.generateFont;
  h.addFonts = defaults.addFonts;
  h.unionFonts = defaults.unionFonts;
  WriteFile(folder + "/font.xml", R"(<font><info size="12"/></font>)");
  Descriptor(R"(<root>
    <res id="Fonts" clear="false">
      <item type="bitmapFont" generate="true" name="InternationalPlayboy" fontCustomID="Tiny" fontSize="20" chars="ab">
        <filter type="glow" color="0x000000" blurX="2" blurY="2" strength="3"/>
      </item>
      <item type="bitmapFont" name="Loaded" info="font.xml" image="font.png"/>
      <item type="bitmapFont" generate="true" fontCustomID="FromField" src="art.title" chars="ab"/>
    </res>
    <res id="E" ui="ui/b.xml" build_atlas="save_ram">
      <item type="bitmapLibrary" path="en/art.zip" clear="true"/>
      <item type="bitmapFont" generate="true" name="InternationalPlayboy" fontCustomID="TinyAtlas" fontSize="30" chars="xy"/>
    </res>
  </root>)");
  auto fonts = Load("Fonts");
  Pump(fonts);
  ASSERT_TRUE(fonts->done);
  EXPECT_EQ(SFontManager::instance().GetFontName("Tiny", 20, false), "Tiny_20_false");
  EXPECT_TRUE(SFontManager::instance().GetBitmapFont("Tiny", 20, false));
  EXPECT_TRUE(SFontManager::instance().family("Loaded"));
  EXPECT_EQ(SFontManager::instance().queued(), 0u);  // united at the end of the set
  // Library members carry no text field, so a font drawn from one is named as missing.
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "SFontManager.GenerateFontFromTextField -> textfield is null"));
  EXPECT_FALSE(SFontManager::instance().family("FromField"));
  auto e = Load("E");
  Pump(e, 60);
  ASSERT_TRUE(e->done);
  EXPECT_TRUE(res().IsExistLibrary("E", true));
  EXPECT_TRUE(SFontManager::instance().GetBitmapFont("TinyAtlas", 30, false));
  SFontManager::ResetForTests();
}

}  // namespace

namespace {

TEST_F(SetLoaderTest, StoredRawPicturesAreCheckedAgainstTheirSize) {
  std::map<std::string, Bytes> stored = {
      {"textures/ok.png", [] {  // A, R, G, B per pixel
         auto v = std::make_shared<std::vector<uint8_t>>();
         for (int i = 0; i < 2 * 3; ++i) v->insert(v->end(), {0xFF, 0x12, 0x34, 0x56});
         return Bytes(v);
       }()},
      {"textures/short.png", std::make_shared<const std::vector<uint8_t>>(5, 0xFF)}};
  SLoaderResource::HandOver().readStored = [&](const std::string& p) -> std::optional<Bytes> {
    auto it = stored.find(p);
    return it == stored.end() ? nullptr : it->second;
  };
  Descriptor(R"(<root>
    <res id="S"><item type="picFile" id="ok" path="textures/ok.png" storage="sd" format="bytes" width="2" height="3"/></res>
    <res id="T"><item type="picFile" id="bad" path="textures/short.png" storage="sd" format="bytes" width="2" height="3"/></res>
    <res id="U"><item type="picFile" id="huge" path="textures/ok.png" storage="sd" format="bytes" width="99999999" height="99999999"/></res>
  </root>)");
  auto s = Load("S");
  Pump(s);
  ASSERT_TRUE(s->done);
  auto pic = res().GetBitmap("ok");
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->_texture()->bitmapData()->width(), 2);
  EXPECT_EQ(pic->_texture()->bitmapData()->getPixel32(1, 2), 0xFF123456u);
  EXPECT_TRUE(Load("T")->failed);
  EXPECT_TRUE(Load("U")->failed);  // refused before anything is allocated
}

}  // namespace
