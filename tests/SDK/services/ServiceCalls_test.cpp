// The calls that the framework core, text and controls make of the resource pipeline and
// the file system exist with the forms they are called in, and answer as they rely on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>

#include "SDK/CORE/SWindow.h"
#include "SDK/GAME/SFileSystem.h"
#include "SDK/LOADER/QResInfo.h"
#include "SDK/LOADER/SAtlasBuilder.h"
#include "SDK/LOADER/SBuilderUI.h"
#include "SDK/LOADER/SResource.h"
#include "ShellFixture.h"

using namespace SDK::LOADER;
using SDK::GAME::SFileSystem;

namespace {

// Signatures, checked where they are declared.
static_assert(std::is_same_v<decltype(static_cast<void (*)(double, double)>(&SResource::Initialize)), void (*)(double, double)>);
// Comparing the exact pointer type breaks the build when a parameter or the result changes. It
// also needs the name to have no overloads, or its address would be ambiguous.
static_assert(std::is_same_v<decltype(&SResource::instance), SResource* (*)()>);
static_assert(std::is_same_v<decltype(&SResource::SetScale), void (SResource::*)(double)>);
static_assert(std::is_same_v<decltype(&SResource::ClearResource), void (SResource::*)()>);
static_assert(std::is_same_v<decltype(&SResource::MemmoryCurrentResource), void (SResource::*)(const std::string&)>);
// The cast picks the overload that takes a ClassInfo, since the plain name may stand for several.
static_assert(std::is_invocable_r_v<std::string, decltype(static_cast<std::string (*)(const platform::ClassInfo&)>(
                                                          &SResource::GetResourceID)),
                                    const platform::ClassInfo&>);
// This form is looser than the exact comparison: it accepts whatever signature can be called with
// these arguments, conversions included.
static_assert(std::is_invocable_v<decltype(&SResource::LoadResourceByID), SResource&, const std::string&,
                                  std::function<void()>, std::function<void()>, SDK::CORE::SWindow*>);
static_assert(std::is_invocable_v<decltype(&SBuilderUI::BuildUI), SDK::CORE::SWindow*, const platform::XmlDoc&>);
static_assert(std::is_default_constructible_v<SFileSystem>);
// Default arguments are not part of a function's type, so all five must be listed here even if
// callers leave some out.
static_assert(std::is_invocable_r_v<bool, decltype(&SFileSystem::SaveToFile), SFileSystem&, const std::string&,
                                    const std::string&, const SDK::GAME::SFileData&, bool, const std::string&>);
static_assert(std::is_constructible_v<SAtlasBuilder, platform::XmlDoc, std::string>);
static_assert(std::is_constructible_v<QResInfo, std::string> && std::is_constructible_v<QResInfo, std::string, std::string>);

// The shell is started before each test; the first one relies on a registry existing by then.
class ServiceCalls : public testing_support::ShellTest {
 protected:
  void SetUp() override { StartShell(); }
};

TEST_F(ServiceCalls, RegistryAnswersAsTheCoreReliesOn) {
  ASSERT_TRUE(SResource::instance());
  try {
    // A registry exists already, so this call must throw. FAIL is reached only if it returns.
    SResource::Initialize(800, 600);
    FAIL() << "a second registry";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "SResource.constructor -> sInstance is exists");
  }
  EXPECT_EQ(SResource::GetResourceID(SDK::CORE::SWindow::StaticClass()), "SDK.CORE::SWindow");
  int done = 0;
  // The set is unknown and the callback has to run before the call returns, because done is
  // checked straight after it. The second callback and the window are null.
  SResource::instance()->LoadResourceByID("no.such.set", [&] { ++done; }, nullptr, nullptr);
  EXPECT_EQ(done, 1) << "without a manifest a set completes at once";
  // There is nothing to compare: the call passes by returning with no window and an empty
  // document.
  SBuilderUI::BuildUI(nullptr, {});
}

TEST_F(ServiceCalls, FileSystemRefusesBadSavesAndWritesText) {
  // The process id keeps test programs that run at the same time out of one another's folder.
  auto dir = std::filesystem::temp_directory_path() / ("tolvaran_services_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The three folders are one temporary directory, so the file lands there whichever of them is
  // chosen.
  SFileSystem::SetFolderOverrides({dir.string(), dir.string(), dir.string()});
  SFileSystem fs;
  // The refusals are for an empty name, an unknown format, and text handed over as "bytes".
  EXPECT_FALSE(fs.SaveToFile("", "text", std::string("x"), true, "doc"));
  EXPECT_FALSE(fs.SaveToFile("a.txt", "poem", std::string("x"), true, "doc"));
  EXPECT_FALSE(fs.SaveToFile("a.txt", "bytes", std::string("x"), true, "doc"));
  EXPECT_TRUE(fs.SaveToFile("a.txt", "text", std::string("hello"), true, "doc"));
  // The fourth argument decides between starting anew and appending: false adds " world" to the
  // "hello" already there.
  EXPECT_TRUE(fs.SaveToFile("a.txt", "text", std::string(" world"), false, "doc"));
  EXPECT_EQ(std::get<std::string>(fs.GetFile("a.txt", "text", "doc")), "hello world");
  // The overrides belong to the class, not to fs, so they are cleared before the folder they name
  // is removed.
  SFileSystem::ClearFolderOverrides();
  std::filesystem::remove_all(dir);
}

TEST_F(ServiceCalls, AtlasBuilderPlacesBitmapsAndDescribesThem) {
  SAtlasBuilder empty({}, "");
  int calls = 0;
  // With nothing to place, the callback still has to run.
  empty.CreateAtlasFiles([&](SAtlasBuilder&) { ++calls; });
  EXPECT_EQ(calls, 1);

  SAtlasBuilder b({}, "");
  b.CreateAtlasFiles([&](SAtlasBuilder&) { ++calls; }, std::vector<QResInfo>{QResInfo("glyphs")},
                     {platform::Bitmap::Make(30, 20, true, 0xFFFF0000)});
  EXPECT_EQ(calls, 2) << "done before the call returns";
  // These sizes are asserted because the lines below index the first element.
  ASSERT_EQ(b.listImage().size(), 1u);
  ASSERT_EQ(b.listXML().size(), 1u);
  ASSERT_TRUE(b.listXML()[0]);
  // The entry takes its name from the QResInfo and its size, 30 by 20, from the bitmap passed
  // alongside.
  auto sub = b.listXML()[0]->document_element().child("SubTexture");
  EXPECT_STREQ(sub.attribute("name").as_string(), "glyphs");
  EXPECT_EQ(sub.attribute("width").as_int(), 30);
  EXPECT_EQ(sub.attribute("height").as_int(), 20);
  EXPECT_GE(sub.attribute("x").as_int(), 1) << "inside its border";
}

}  // namespace
