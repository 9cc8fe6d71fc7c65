#include <gtest/gtest.h>

#include "SDK/BUTTONS/SButtonBitmap.h"
#include "SDK/CORE/SWindow.h"
#include "SDK/LOADER/SBuilderUI.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/TEXT/SStrings.h"
#include "SDK/TEXT/STextField.h"
#include "ShellFixture.h"

using namespace SDK::LOADER;

namespace {

class PanelWnd : public SDK::CORE::SWindow {
  S_CLASS(PanelWnd, SDK::CORE::SWindow, "APPLICATION.WINDOW")

 public:
  PanelWnd() {
    UIField("shown", shown);
    UIField("kept", kept);
    UIField("group", group);
    UIField("inner", inner);
    UIField("btnPlay", btnPlay);
    UIField("btnClip", btnClip);
    UIField("btnNone", btnNone);
    UIField("btnBare", btnBare);
    UIField("msg", msg);
    UIField("entry", entry);
  }
  platform::SRef<SDK::CORE::SBitmap> shown, kept, inner;
  platform::SRef<SDK::CORE::SSprite> group;
  platform::SRef<SDK::BUTTONS::SButtonBitmap> btnPlay, btnClip, btnNone, btnBare;
  platform::SRef<SDK::TEXT::STextField> msg, entry;
};

class BuilderTest : public testing_support::FrameworkTest {
 protected:
  void SetUp() override {
    SResource::Initialize(800, 600, 800, 600);
    for (const char* id : {"dot", "up", "press", "f0", "f1", "f2", "f3"})
      SResource::instance()->AddPictureFile(id, platform::Bitmap::Make(40, 20), true, true);
    SDK::TEXT::SStrings::ResetForTests();
    SDK::TEXT::SStrings::AddString("strPlay", "Play");
    SDK::TEXT::SStrings::AddString("strHello", "Hello");
  }
  void TearDown() override {
    SDK::TEXT::SStrings::ResetForTests();
    SResource::ResetForTests();
  }
  // Files pictures as the frames of one clip, as an atlas page's "$movie|" regions are.
  void AddClip(const std::string& id, const std::vector<std::string>& frames) {
    auto lib = std::make_shared<SBitmapAssets>(nullptr, "clips", "clips.xml", true);
    std::vector<std::shared_ptr<SDK::CORE::STexture>> textures;
    for (auto& f : frames) textures.push_back(SResource::instance()->GetTexture(f));
    lib->SaveTextures(id, textures, true);
    SResource::instance()->AddResource(lib);
  }
};

std::string FaceId(const SDK::BUTTONS::SButtonBitmap::Face& f) {
  auto* b = dynamic_cast<SDK::CORE::SBitmap*>(f.get());
  return b ? b->_id() : "?";
}

TEST_F(BuilderTest, ItemsAreShownKeptOrOnlyListed) {
  auto wnd = platform::Create<PanelWnd>();
  SBuilderUI::BuildUI(wnd.get(), platform::ParseXml(R"(<root>
    <item type="image" res="dot" id="shown" x="5" y="abc"/>
    <item type="image" res="dot" id="kept" ui="false"/>
    <item type="image" res="dot" ui="TRUE"/>
    <item type="sprite" id="group" x="50"><item type="image" res="dot" id="inner" y="7"/></item>
    <item type="image" res="nothing" id="lost"/>
    <item type="image" res="dot" id="notAField"/>
  </root>)"));
  ASSERT_TRUE(wnd->shown && wnd->kept && wnd->group && wnd->inner);
  EXPECT_EQ(wnd->shown->parent(), wnd.get());
  EXPECT_DOUBLE_EQ(wnd->shown->_x(), 5);
  EXPECT_DOUBLE_EQ(wnd->shown->_y(), 0);  // not a number: left as built
  EXPECT_EQ(wnd->kept->parent(), nullptr);
  EXPECT_EQ(wnd->inner->parent(), wnd->group.get());
  EXPECT_DOUBLE_EQ(wnd->group->_x(), 50);
  EXPECT_DOUBLE_EQ(wnd->inner->_y(), 7);
  EXPECT_EQ(wnd->numChildren(), 3);  // shown, group and the one bound to no field ("TRUE" is false)
}

TEST_F(BuilderTest, ButtonsTakeTheirFacesFromStateChildrenOrClipFrames) {
  AddClip("clip", {"f0", "f1", "f2", "f3"});
  auto wnd = platform::Create<PanelWnd>();
  SBuilderUI::BuildUI(wnd.get(), platform::ParseXml(R"(<root>
    <item type="button" id="btnPlay" x="30"><out image="up"/><down image="press"/></item>
    <item type="button" id="btnClip" movie="clip"><down image="press"/></item>
    <item type="button" id="btnNone"><out image="nothing"/></item>
    <item type="button" id="btnBare"/>
  </root>)"));
  ASSERT_TRUE(wnd->btnPlay && wnd->btnClip);
  EXPECT_EQ(wnd->btnPlay->parent(), wnd.get());
  EXPECT_DOUBLE_EQ(wnd->btnPlay->_x(), 30);
  std::vector<std::string> faces;
  for (auto& f : wnd->btnPlay->faces()) faces.push_back(FaceId(f));
  EXPECT_EQ(faces, (std::vector<std::string>{"up", "up", "press", "up"}));  // the first face fills the gaps
  EXPECT_TRUE(wnd->btnPlay->textFields().empty());  // no font and no text id: no caption
  faces.clear();
  for (auto& f : wnd->btnClip->faces()) faces.push_back(FaceId(f));
  EXPECT_EQ(faces, (std::vector<std::string>{"clip_out", "clip_out", "press", "clip_disable"}));
  // Faces that are all missing build nothing, and the member keeps its value.
  EXPECT_FALSE(wnd->btnNone);
  EXPECT_FALSE(wnd->btnBare);
  EXPECT_EQ(wnd->numChildren(), 2);
}

TEST_F(BuilderTest, ButtonCaptionsTakeTheItemsLookWhereAStateSaysNothing) {
  struct Case {
    const char* what;
    const char* item;
    std::vector<int> sizes;  // one per caption field made
    std::string caption;
  };
  const Case cases[] = {
      {"item caption, down larger", R"(<item type="button" id="btnPlay" font="F" size="20" color="0xffd361" textId="strPlay">
          <out image="up"/><down image="press" size="24" dy="2"/></item>)", {20, 20, 24, 20}, "Play"},
      {"text id on out only: fields without text", R"(<item type="button" id="btnPlay"><out image="up" textId="strPlay"/></item>)",
       {14, 14, 14, 14}, ""},
      {"font on out only", R"(<item type="button" id="btnPlay" textId="strMissing"><out image="up" font="G" size="30"/></item>)",
       {30, 14, 14, 14}, "@strMissing@"},
  };
  for (const Case& c : cases) {
    auto wnd = platform::Create<PanelWnd>();
    SBuilderUI::BuildUI(wnd.get(), platform::ParseXml(std::string("<root>") + c.item + "</root>"));
    ASSERT_TRUE(wnd->btnPlay) << c.what;
    const auto& fields = wnd->btnPlay->textFields();
    ASSERT_EQ(fields.size(), 4u) << c.what;
    std::vector<int> sizes;
    for (auto& f : fields) sizes.push_back(f->_fontSize());
    EXPECT_EQ(sizes, c.sizes) << c.what;
    EXPECT_EQ(static_cast<const SDK::BUTTONS::SButton&>(*wnd->btnPlay)._caption(), c.caption) << c.what;
    for (auto& f : fields) EXPECT_EQ(f->_text(), c.caption) << c.what;
  }
  auto wnd = platform::Create<PanelWnd>();
  SBuilderUI::BuildUI(wnd.get(), platform::ParseXml(std::string("<root>") + cases[0].item + "</root>"));
  ASSERT_TRUE(wnd->btnPlay);
  const auto& fields = wnd->btnPlay->textFields();
  EXPECT_EQ(fields[0]->_color(), 0xffd361u);
  EXPECT_EQ(fields[0]->_fontName(), "F");
  EXPECT_EQ(fields[0], fields[1]);  // equal settings share one field
  EXPECT_DOUBLE_EQ(fields[2]->_y() - fields[0]->_y(), 2);
}

TEST_F(BuilderTest, TextFieldsAreAlwaysBuiltWithTheirText) {
  auto wnd = platform::Create<PanelWnd>();
  SBuilderUI::BuildUI(wnd.get(), platform::ParseXml(R"(<root>
    <item type="textfield" id="msg" font="F" size="50" color="0x336699" width="600" textId="strHello" bold="1" x="100" y="40"/>
    <item type="textfield" id="entry" mode="typed" textId="strNone" ui="false" size="1e12" width="nan" autosize="1"/>
  </root>)"));
  ASSERT_TRUE(wnd->msg && wnd->entry);
  EXPECT_EQ(wnd->msg->parent(), wnd.get());
  EXPECT_EQ(wnd->msg->_text(), "Hello");
  EXPECT_EQ(wnd->msg->_fontName(), "F");
  EXPECT_EQ(wnd->msg->_fontSize(), 50);
  EXPECT_EQ(wnd->msg->_color(), 0x336699u);
  EXPECT_DOUBLE_EQ(wnd->msg->_x(), 100);
  EXPECT_FALSE(wnd->msg->_textInput());
  // Any mode but "dynamic" is an input field; a missing string gives the table's placeholder.
  EXPECT_TRUE(wnd->entry->_textInput());
  EXPECT_EQ(wnd->entry->_text(), "@strNone@");
  EXPECT_EQ(wnd->entry->parent(), nullptr);
  EXPECT_EQ(wnd->entry->_fontName(), "");  // an empty font id is passed on as it is
  EXPECT_EQ(wnd->entry->_fontSize(), 1000);  // held to a usable size
}

// Groups nested 100,000 deep: built and collected to MAX_DEPTH, the deeper items left out with
// one error, without reaching the end of the stack.
TEST_F(BuilderTest, LayoutsNestedPastTheDepthLimitStopThere) {
  testing_support::LogRecorder log;
  const int deep = 100000;
  std::string xml = "<root>";
  xml.reserve(size_t(deep) * 60);
  for (int i = 0; i < deep; ++i) xml += "<item type=\"sprite\">";
  for (int i = 0; i < deep; ++i) xml += "<item type=\"image\" res=\"dot\"/></item>";
  xml += "</root>";
  auto doc = platform::ParseXml(xml);
  ASSERT_TRUE(doc);

  auto listed = SBuilderUI::CollectResource(doc->document_element().first_child());
  EXPECT_EQ(int(listed.size()), SBuilderUI::MAX_DEPTH - 1) << "the images at depths 2 to the limit";

  auto wnd = platform::Create<PanelWnd>();
  SBuilderUI::BuildUI(wnd.get(), doc);
  int groups = 0, images = 0;
  for (platform::gpu::DisplayObject* d = wnd->numChildren() ? wnd->getChildAt(0) : nullptr; d;) {
    auto* group = dynamic_cast<SDK::CORE::SSprite*>(d);
    if (!group) break;
    ++groups;
    d = nullptr;
    for (auto& c : group->children()) {
      if (dynamic_cast<SDK::CORE::SBitmap*>(c.get())) ++images;
      else d = c.get();
    }
  }
  EXPECT_EQ(groups, SBuilderUI::MAX_DEPTH);
  EXPECT_EQ(images, SBuilderUI::MAX_DEPTH - 1);
  EXPECT_TRUE(log.Has(SDK::DEBUG::SLoger::Channel::Error,
                      "SBuilderUI.MakeUI -> items nested deeper than " + std::to_string(SBuilderUI::MAX_DEPTH) +
                          " are left out"));
  wnd->Free();
}

TEST(SBuilderUIStatics, ImagesNeededByEachKindOfItem) {
  auto doc = platform::ParseXml(R"(<root>
    <item type="image" res="a" mask="a_m" path="lib" ui="false"/>
    <item type="image" res="b"/>
    <item type="button" movie="clip"><out image="o"/><down image="d"/><over image=""/></item>
    <item type="movie" res="run"/>
    <item type="sprite"><item type="image" res="c" path="p2"/><item type="textfield" textId="x"/></item>
    <item type="image"/>
  </root>)");
  std::vector<std::string> got;
  for (pugi::xml_node it : doc->document_element().children("item"))
    for (auto& r : SBuilderUI::CollectResource(it)) got.push_back(r.iResID + "@" + r.iPath);
  EXPECT_EQ(got, (std::vector<std::string>{"$mask|a|a_m@lib", "b@", "o@", "d@", "$movie|clip@", "$movie|run@", "c@p2"}));
  for (auto [text, v] : std::vector<std::pair<const char*, int>>{{"left", 1}, {"center", 2}, {"right", 3}, {"Left", 0}, {"", 0}})
    EXPECT_EQ(SBuilderUI::ConvertAlign(text), v) << text;
  for (auto [text, v] : std::vector<std::pair<const char*, int>>{{"dynamic", 0}, {"input", 1}, {"static", 1}})
    EXPECT_EQ(SBuilderUI::ConvertTextfieldType(text), v) << text;
}

}  // namespace
