#include <gtest/gtest.h>

#include "SDK/CORE/SWindow.h"
#include "SDK/LOADER/SBuilderUI.h"
#include "SDK/LOADER/SResource.h"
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
  }
  platform::SRef<SDK::CORE::SBitmap> shown, kept, inner;
  platform::SRef<SDK::CORE::SSprite> group;
};

class BuilderTest : public testing_support::FrameworkTest {
 protected:
  void SetUp() override {
    SResource::Initialize(800, 600, 800, 600);
    SResource::instance()->AddPictureFile("dot", platform::Bitmap::Make(4, 4), true, true);
  }
  void TearDown() override { SResource::ResetForTests(); }
};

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
