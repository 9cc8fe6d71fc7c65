#pragma once
// The menus on the shipped data: a running shell on a fake stage, the descriptor read, the
// two asset windows loaded (art, text art, sounds on a recording device, strings, levels), a
// profile store in a temp folder, the controller's store links and a statistics sink.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "APPLICATION/DATA/CLevel.h"
#include "APPLICATION/OBJECT/CWaitApp.h"
#include "APPLICATION/WINDOW/CWindowClasses.h"
#include "CGlobal.h"
#include "CMainApp.h"
#include "CMainAppMobile.h"
#include "CProfile.h"
#include "FakeAudio.h"
#include "GameHarness.h"
#include "SDK/ANIMATORS/STween.h"
#include "SDK/API/SHttp.h"
#include "SDK/API/SSettings.h"
#include "SDK/API/SStatistic.h"
#include "SDK/CORE/SWindow.h"
#include "SDK/GAME/GAMESERVICES/SGameServices.h"
#include "SDK/GAME/SFileSystem.h"
#include "SDK/LOADER/SPackagedFiles.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/SOUND/SSoundManager.h"
#include "SDK/TEXT/SFontManager.h"
#include "SDK/TEXT/SLanguage.h"
#include "SDK/TEXT/SStrings.h"
#include "ShellFixture.h"
#include "TempFolder.h"

namespace menu_test {

// Decodes every sound into a fake one named by its library file.
class RecordingAudio : public platform::AudioDevice {
 public:
  platform::SRef<platform::AudioSound> Decode(const std::vector<std::uint8_t>&, const std::string& aName,
                                              std::string* = nullptr) override {
    auto s = std::make_shared<testing_support::FakeSound>(30000, aName);
    sounds[aName] = s;
    return s;
  }
  // Plays of the sound whose library file is `file` so far.
  int Plays(const std::string& file) const {
    auto it = sounds.find(file);
    return it == sounds.end() ? 0 : int(it->second->channels.size());
  }
  std::map<std::string, std::shared_ptr<testing_support::FakeSound>> sounds;
};

// A controller without the start-up sequence: the windows reach its volume and store links.
class TestMainApp : public CMainAppMobile {
 public:
  TestMainApp() : CMainAppMobile(nullptr) {}
};

class MenuTest : public testing_support::ShellTest {
 protected:
  // The statics every game test starts from; the storage folders are set again in Start.
  static void ResetStatics() { testing_support::GameHarness::ResetStatics(); }

  void SetUp() override { ResetStatics(); }
  void TearDown() override {
    platform::AudioDevice::SetCurrent(nullptr);
    main.reset();
    if (app) app->CloseAllWindows();
    // What the windows filled, gone before the shell; the rest waits for the next SetUp.
    CGlobal::ResetForTests();
    CMainApp::ResetForTests();
    APPLICATION::OBJECT::CWaitApp::ResetForTests();
    APPLICATION::DATA::CLevel::ResetForTests();
    SDK::SOUND::SSoundManager::ResetForTests();
    SDK::API::SStatistic::ResetForTests();
    SDK::API::SStatistic::SetSinkForTests(nullptr);
    SDK::API::SHttp::ResetForTests();
  }

  // The shell at a stage size, with the asset windows loaded and a store at "now".
  void Start(int w = 800, int h = 600) {
    auto exe = std::filesystem::read_symlink("/proc/self/exe");
    appFolder = (exe.parent_path().parent_path() / "data").string();
    SDK::LOADER::SPackagedFiles::SetAppFolder(appFolder);
    SDK::GAME::SFileSystem::SetFolderOverrides({appFolder, folders.storage(), folders.doc()});
    SDK::API::SStatistic::SetSinkForTests([this](const std::string& v) { events.push_back(v); });
    SDK::API::SSettings::Set(SDK::API::SSettings::STORE_LINK, "market://details?id=");
    SDK::API::SSettings::Set(SDK::API::SSettings::STORE_PACKAGE, "org.tolvaran.game");
    SDK::API::SSettings::Set(SDK::API::SSettings::LEADERBOARD_ID, "board");
    SDK::GAME::SManagerProfile::sNow = [this] { return now; };
    platform::AudioDevice::SetCurrent(&audio);
    StartShell(w, h);
    SDK::CORE::SApplication::RENDER = "gpu";
    bool read = false;
    SDK::LOADER::SResource::instance()->SetResourceXML("config/resource.xml", [&] { read = true; });
    ASSERT_TRUE(read);
    SDK::TEXT::SFontManager::FONT_GPU_DEFAULT = CGlobal::FONT_GPU_DEFAULT;
    ASSERT_TRUE(OpenAndInit("CWndAssets1"));
    ASSERT_TRUE(OpenAndInit("CWndAssets2"));
    // Their sets are kept for the run; the windows themselves go, as the loader's do.
    app->CloseAllWindows();
    APPLICATION::DATA::CLevel::initializeLevels();
    SDK::API::SStatistic::Initialize("test", true);
    main = std::make_unique<TestMainApp>();
    OpenStore();
  }

  // A store over the temp folder's file, as after a start.
  void OpenStore() {
    files = std::make_unique<SDK::GAME::SFileSystem>();
    CGlobal::iGameProfile = CProfile::MakeStore(files.get());
  }
  // The store with one profile "user" holding these values.
  platform::SRef<CProfile> AddUser(const nlohmann::json& aValues = nlohmann::json::object()) {
    auto p = platform::Create<CProfile>("user");
    for (auto& [k, v] : aValues.items()) p->SetValue(k, v);
    CGlobal::iGameProfile->AddProfile(p);
    CGlobal::iGameProfile->SaveProfiles();
    return p;
  }

  const platform::ClassInfo& Class(const std::string& aName) {
    auto* c = APPLICATION::WINDOW::FindWindowClass("APPLICATION.WINDOW::" + aName);
    if (!c) throw std::runtime_error("no window class " + aName);
    return *c;
  }
  platform::SRef<SDK::CORE::SWindow> Open(const std::string& aName, platform::SParams aP = {}, bool aModal = false) {
    return app->OpenWindow(Class(aName), std::move(aP), 0, aModal);
  }
  bool RunUntil(const std::function<bool()>& aDone, int aFrames = 600) {
    for (int i = 0; i < aFrames && !aDone(); ++i) fp->Frame(16);
    return aDone();
  }
  platform::SRef<SDK::CORE::SWindow> OpenAndInit(const std::string& aName, platform::SParams aP = {},
                                                  bool aModal = false) {
    auto w = Open(aName, std::move(aP), aModal);
    if (!RunUntil([&] { return w->isInit(); })) {
      ADD_FAILURE() << aName << " did not initialise";
      return nullptr;
    }
    return w;
  }
  template <class T>
  platform::SRef<T> OpenAs(const std::string& aName, platform::SParams aP = {}, bool aModal = false) {
    return std::dynamic_pointer_cast<T>(OpenAndInit(aName, std::move(aP), aModal));
  }
  // The windows on the stack, bottom first, by class name.
  std::vector<std::string> Stack() const {
    std::vector<std::string> names;
    for (auto& w : app->listWindows()) names.emplace_back(w->GetClass().name);
    return names;
  }
  // Frames until the overlay is hidden again.
  bool SettleOverlay() {
    return RunUntil([] {
      return !APPLICATION::OBJECT::CWaitApp::exists() || !APPLICATION::OBJECT::CWaitApp::instance().shown();
    });
  }

  // Pointer input at design coordinates.
  static platform::Point Pixel(double x, double y) {
    using SDK::CORE::SApplication;
    return {(SApplication::X + x) * SApplication::SCALE, (SApplication::Y + y) * SApplication::SCALE};
  }
  void Tap(double x, double y) {
    auto p = Pixel(x, y);
    fp->TouchBegin(p.x, p.y);
    fp->ProcessTouches();
    Release(x, y);
  }
  // A display object's place in design units (global places count from the stage's corner).
  static platform::Point DesignPlace(const SDK::CORE::IDisplay& d) {
    return {d._globalX() - SDK::CORE::SApplication::X, d._globalY() - SDK::CORE::SApplication::Y};
  }
  // Taps the centre of a display object.
  void TapOn(const SDK::CORE::IDisplay& d) {
    auto p = DesignPlace(d);
    Tap(p.x + d._width() / 2, p.y + d._height() / 2);
  }
  void Press(double x, double y) {
    auto p = Pixel(x, y);
    fp->TouchBegin(p.x, p.y);
    fp->ProcessTouches();
  }
  void Move(double x, double y) {
    auto p = Pixel(x, y);
    fp->TouchMove(p.x, p.y);
  }
  // The platform raises the stage's mouse-up from the touch end, just before the touch.
  void Release(double x, double y) {
    auto p = Pixel(x, y);
    fp->TouchEnd(p.x, p.y);
    fp->ProcessTouches();
  }

  // Statistics events sent so far, as the posted text, and those from the n-th on.
  const std::vector<std::string>& Events() const { return events; }
  std::vector<std::string> EventsSince(size_t n) const {
    return {events.begin() + long(std::min(n, events.size())), events.end()};
  }
  int Clicks() const { return audio.Plays("btn_click_wav.ogg"); }
  std::string StoreFile() const {
    return testing_support::TempFolder::Read(folders.storage() + "/GameApp.dat");
  }
  // A value of the current profile in the store's file (null when absent).
  nlohmann::json FileValue(const std::string& aKey) const {
    auto file = nlohmann::json::parse(StoreFile(), nullptr, false);
    if (!file.is_object()) return nullptr;
    int active = file.value("activeProfile", -1);
    if (active < 0 || active >= int(file["listProfile"].size())) return nullptr;
    return file["listProfile"][size_t(active)][5].value(aKey, nlohmann::json());
  }
  // A global value in the store's file (null when absent).
  nlohmann::json FileGlobal(const std::string& aKey) const {
    auto file = nlohmann::json::parse(StoreFile(), nullptr, false);
    return file.is_object() && file.contains("global") ? file["global"].value(aKey, nlohmann::json()) : nullptr;
  }

  testing_support::TempFileSystemFolders folders;
  std::vector<std::string> events;
  RecordingAudio audio;
  std::unique_ptr<TestMainApp> main;
  std::unique_ptr<SDK::GAME::SFileSystem> files;
  std::string appFolder;
  double now = 1.7e12;
};

}  // namespace menu_test
