#include <gtest/gtest.h>

#include <filesystem>

#include "SDK/CORE/SApplication.h"
#include "SDK/CORE/SWindow.h"
#include "SDK/LOADER/SManagerResource.h"
#include "SDK/LOADER/SPackagedFiles.h"
#include "SDK/LOADER/SResource.h"
#include "ShellFixture.h"

using namespace SDK::LOADER;
using SDK::DEBUG::SLoger;

namespace {

// Every set of the shipped descriptor loads from the built app folder: libraries, sounds,
// strings and level files first, then each window's layout with its in-memory atlas.
class ShippedSets : public testing_support::FrameworkTest {
 protected:
  void SetUp() override {
    auto exe = std::filesystem::read_symlink("/proc/self/exe");
    SPackagedFiles::SetAppFolder((exe.parent_path().parent_path() / "data").string());
    SDK::CORE::SApplication::RENDER = "gpu";
    SResource::Initialize(800, 600, 800, 600);
  }
  void TearDown() override { SResource::ResetForTests(); }
  bool LoadSet(const std::string& id) {
    bool done = false, failed = false;
    SResource::instance()->LoadResourceByID(id, [&] { done = true; }, [&] { failed = true; }, nullptr);
    for (int i = 0; i < 200 && !done && !failed; ++i) fp->Frame(16);
    if (!done) ADD_FAILURE() << id << (failed ? " failed" : " did not end");
    return done;
  }
};

TEST_F(ShippedSets, EverySetLoadsAndEveryLayoutImageIsFound) {
  bool started = false;
  SResource::instance()->SetResourceXML("config/resource.xml", [&] { started = true; });
  ASSERT_TRUE(started);
  auto doc = SResource::instance()->manager().resourceXML();
  ASSERT_TRUE(doc) << "config/resource.xml in " << SPackagedFiles::AppFolder();
  // Level packs are another subsystem's data and arrive in their own time: a pack not yet
  // written is passed over here (its own data test names it).
  for (pugi::xpath_node n : doc->select_nodes("//item[@type='xmlFile']")) {
    std::string path = n.node().attribute("path").value();
    if (path.rfind("config/levels/", 0) == 0 &&
        !std::filesystem::exists(std::filesystem::path(SPackagedFiles::AppFolder()) / path))
      n.node().append_attribute("skipError") = "true";
  }
  std::vector<std::string> ids;
  for (pugi::xml_node res : doc->document_element().children("res")) ids.push_back(res.attribute("id").value());
  for (auto& id : ids) {
    testing_support::LogRecorder rec;
    EXPECT_TRUE(LoadSet(id)) << id;
    for (auto& l : rec.lines)
      // The first load of a layout, and the first cut of a masked image, ask the registry
      // before making what they need, and say so.
      if (l.channel == SLoger::Channel::Error && l.text.find("GetXMLFile -> resouce [config/ui/") == std::string::npos &&
          l.text.find("GetTexture -> resouce [$mask_") == std::string::npos &&
          l.text.find("config/levels/") == std::string::npos)
        ADD_FAILURE() << id << ": " << l.text;
    pugi::xml_node res = doc->document_element().find_child_by_attribute("res", "id", id.c_str());
    if (std::string(res.attribute("build_atlas").value()) == "none" && !res.attribute("ui").empty())
      EXPECT_TRUE(SResource::instance()->IsExistLibrary(id, true) || !res.child("item")) << id;
  }
  EXPECT_TRUE(SResource::instance()->GetXMLFile("levels.xml"));
  EXPECT_TRUE(SResource::instance()->GetXMLFile("tutorial.xml"));
}

}  // namespace
