// The windows of the shipped descriptor against the game's table of window classes, and one
// window opened by class through the whole resource pipeline on the built app folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "APPLICATION/WINDOW/CWindowClasses.h"
#include "SDK/BUTTONS/SButtonBitmap.h"
#include "SDK/CORE/SWindow.h"
#include "SDK/LOADER/SManagerResource.h"
#include "SDK/LOADER/SPackagedFiles.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/TEXT/SFontManager.h"
#include "SDK/TEXT/SStrings.h"
#include "SDK/TEXT/STextField.h"
#include "ShellFixture.h"

using APPLICATION::WINDOW::FindWindowClass;
using APPLICATION::WINDOW::WindowClasses;
using SDK::LOADER::SResource;

namespace {

// The one set of the descriptor that no window of the game asks for.
const std::string kIntro = "APPLICATION.WINDOW::CWndIntro";

TEST(WindowClasses, EveryWindowTheDescriptorNamesIsARegisteredClassAndNoOther) {
  pugi::xml_document doc;
  const char* root = std::getenv("TOLVARAN_SOURCE_DIR");
  ASSERT_TRUE(doc.load_file((std::string(root ? root : ".") + "/data/config/resource.xml").c_str()));
  std::set<std::string> named;
  for (pugi::xml_node res : doc.document_element().children("res")) {
    std::string id = res.attribute("id").value();
    named.insert(id);
    if (id == kIntro) continue;
    const platform::ClassInfo* cls = FindWindowClass(id);
    ASSERT_TRUE(cls) << id << " names no window class";
    ASSERT_TRUE(cls->factory) << id;
    auto wnd = std::dynamic_pointer_cast<SDK::CORE::SWindow>(cls->factory({}));
    ASSERT_TRUE(wnd) << id << " is not a window";
    EXPECT_EQ(wnd->_resID(), id);
    wnd->Free();
  }
  EXPECT_FALSE(FindWindowClass(kIntro));
  for (const platform::ClassInfo* c : WindowClasses())
    EXPECT_TRUE(named.count(c->QualifiedName())) << c->QualifiedName() << " has no resource set";
  EXPECT_EQ(WindowClasses().size() + 1, named.size());
}

class WindowByClass : public testing_support::ShellTest {
 protected:
  void SetUp() override {
    SDK::TEXT::SFontManager::ResetForTests();
    SDK::TEXT::SStrings::ResetForTests();
    auto exe = std::filesystem::read_symlink("/proc/self/exe");
    SDK::LOADER::SPackagedFiles::SetAppFolder((exe.parent_path().parent_path() / "data").string());
    StartShell();
    SDK::CORE::SApplication::RENDER = "gpu";
  }
  void TearDown() override {
    SDK::TEXT::SFontManager::ResetForTests();
    SDK::TEXT::SStrings::ResetForTests();
  }
  // Opens a window by its class name and runs frames until its layout is built.
  platform::SRef<SDK::CORE::SWindow> Open(const std::string& name) {
    const platform::ClassInfo* cls = FindWindowClass("APPLICATION.WINDOW::" + name);
    if (!cls) return nullptr;
    auto wnd = app->OpenWindow(*cls, {}, 0, false);
    for (int i = 0; i < 300 && !wnd->isInit(); ++i) fp->Frame(16);
    return wnd->isInit() ? wnd : nullptr;
  }
};

TEST_F(WindowByClass, TheMainMenuOpensWithItsAtlasFontsButtonsAndTextFields) {
  bool started = false;
  SResource::instance()->SetResourceXML("config/resource.xml", [&] { started = true; });
  ASSERT_TRUE(started && SResource::instance()->manager().resourceXML());
  ASSERT_TRUE(Open("CWndAssets1"));
  ASSERT_TRUE(Open("CWndAssets2"));
  EXPECT_EQ(SDK::TEXT::SStrings::getString("strLevelComplete"), "Level Complete!");
  auto menu = Open("CWndMenu");
  ASSERT_TRUE(menu);
  int images = 0, buttons = 0, fields = 0;
  for (int i = 0; i < menu->numChildren(); ++i) {
    auto* child = menu->getChildAt(i);
    images += dynamic_cast<SDK::CORE::SBitmap*>(child) != nullptr;
    buttons += dynamic_cast<SDK::BUTTONS::SButtonBitmap*>(child) != nullptr;
    fields += dynamic_cast<SDK::TEXT::STextField*>(child) != nullptr;
  }
  EXPECT_EQ(images, 2);  // the backdrop and the title
  EXPECT_EQ(buttons, 7);  // the layout's six and the rate button the menu adds to it
  EXPECT_EQ(fields, 2);
  // The menu's images come from its atlas pages in memory; the first set made the four fonts.
  EXPECT_TRUE(SResource::instance()->IsExistLibrary(menu->_resID(), true));
  auto& fonts = SDK::TEXT::SFontManager::instance();
  EXPECT_TRUE(fonts.GetBitmapFont("InternationalPlayboy", 50, false));
  for (int size : {50, 70, 90})
    EXPECT_EQ(fonts.GetFontName("InternationalPlayboyShadow", size, false),
              "InternationalPlayboyShadow_" + std::to_string(size) + "_false");
}

}  // namespace
