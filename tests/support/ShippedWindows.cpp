/*
 * Brings a test shell up on the built data folder, opens windows on it and taps them through the
 * fake platform. The order is fixed: statics and the app folder first, then the shell, then the
 * descriptor and asset sets, since loading needs running frames. Teardown closes the windows
 * before it resets the statics they were filled from.
 */
#include "ShippedWindows.h"

#include <filesystem>

#include "APPLICATION/DATA/CLevel.h"
#include "APPLICATION/WINDOW/CWndAssets1.h"
#include "APPLICATION/WINDOW/CWndAssets2.h"
#include "CGlobal.h"
#include "CProfile.h"
#include "SDK/LOADER/SPackagedFiles.h"
#include "SDK/TEXT/SFontManager.h"
#include "SDK/TEXT/SStrings.h"

namespace testing_support {

void PrepareShipped() {
  CGlobal::ResetForTests();
  SDK::TEXT::SFontManager::ResetForTests();
  SDK::TEXT::SStrings::ResetForTests();
  APPLICATION::DATA::CLevel::ResetForTests();
  // The data folder is found from the running binary, two levels up: /build/bin/tests gives
  // /build/data.
  auto exe = std::filesystem::read_symlink("/proc/self/exe");
  SDK::LOADER::SPackagedFiles::SetAppFolder((exe.parent_path().parent_path() / "data").string());
}

void LoadShipped(platform::FakePlatform& fp) {
  SDK::CORE::SApplication::RENDER = "gpu";
  bool started = false;
  SDK::LOADER::SResource::instance()->SetResourceXML("config/resource.xml", [&] { started = true; });
  // The callback must have run before SetResourceXML returns, as no frame is run in between.
  ASSERT_TRUE(started);
  // The two asset windows' sets, loaded without the windows, whose start-up flow would open
  // the loading screen and the menu over the screen under test.
  for (const platform::ClassInfo* c :
       {&APPLICATION::WINDOW::CWndAssets1::StaticClass(), &APPLICATION::WINDOW::CWndAssets2::StaticClass()}) {
    bool done = false, failed = false;
    SDK::LOADER::SResource::instance()->LoadResourceByID(c->QualifiedName(), [&] { done = true; }, [&] { failed = true; },
                                                         nullptr);
    // Loading advances with the frames, so the wait is bounded at 600 frames of 16 ms, 9.6 s of
    // fake time, and ends early on failure.
    for (int i = 0; i < 600 && !done && !failed; ++i) fp.Frame(16);
    ASSERT_TRUE(done) << c->QualifiedName() << (failed ? " failed" : " did not load");
  }
}

void EndShipped(platform::FakePlatform& fp, SDK::CORE::SApplication* app) {
  // A null app means the shell was never made, so only the statics need resetting.
  if (app) {
    app->CloseAllWindows();
    fp.Frames(2);
  }
  CGlobal::ResetForTests();
  SDK::TEXT::SFontManager::ResetForTests();
  SDK::TEXT::SStrings::ResetForTests();
  APPLICATION::DATA::CLevel::ResetForTests();
}

platform::SRef<SDK::CORE::SWindow> OpenShippedWindow(platform::FakePlatform& fp, SDK::CORE::SApplication& app,
                                                     const platform::ClassInfo& c, platform::SParams aP, bool aModal) {
  auto wnd = app.OpenWindow(c, std::move(aP), 0, aModal);
  for (int i = 0; i < 600 && !wnd->isInit(); ++i) fp.Frame(16);
  // A fatal assertion cannot be used in a function that returns a value, so a window that did not
  // initialise is reported and still returned.
  EXPECT_TRUE(wnd->isInit()) << c.QualifiedName() << " did not open";
  return wnd;
}

platform::SRef<SDK::GAME::SManagerProfile> MakeShippedStore(const std::vector<std::string>& aNames) {
  auto store = platform::Create<SDK::GAME::SManagerProfile>(
      "GameApp", [](const std::string& n) -> platform::SRef<SDK::GAME::SProfile> { return platform::Create<CProfile>(n); });
  for (auto& n : aNames) store->AddProfile(platform::Create<CProfile>(n));
  store->SaveProfiles();
  CGlobal::iGameProfile = store;
  return store;
}

// Runs before the base fixtures release app and fp, which closing the windows and running frames
// both need.
ShippedWindows::~ShippedWindows() { EndShipped(*fp, app.get()); }

void ShippedWindows::StartShipped(int stageW, int stageH) {
  PrepareShipped();
  StartShell(stageW, stageH);
  LoadShipped(*fp);
}

void ShippedWindows::TapDesign(double x, double y) {
  using SDK::CORE::SApplication;
  // The offset is in design units, so it is added before scaling: with X 10 and SCALE 2, x 100
  // becomes pixel 220.
  fp->Tap((SApplication::X + x) * SApplication::SCALE, (SApplication::Y + y) * SApplication::SCALE);
  fp->Frame(16);
}

// TapDesign adds the offset again, so it is taken off here: with X 10, a global x of 110 and width
// 40 give design x 120.
void ShippedWindows::TapCentre(const SDK::CORE::SSprite& aObject) {
  using SDK::CORE::SApplication;
  // Global design positions already hold the centring offset.
  TapDesign(aObject._globalX() - SApplication::X + aObject._width() / 2,
            aObject._globalY() - SApplication::Y + aObject._height() / 2);
}

bool ShippedWindows::IsOpen(const SDK::CORE::SWindow* w) const {
  // Compares addresses only, so w is never dereferenced.
  for (auto& o : app->listWindows())
    if (o.get() == w) return true;
  return false;
}

}  // namespace testing_support
