/*
 * Brings the game up in stages and then answers a few application-wide requests. WaitForStage puts
 * up the splash once there is a stage; InitApplication sets up the services in a fixed order and
 * ends by asking for the resource descriptor, whose completion calls StartGame to open the first
 * window. The Init steps are virtual, so a derived controller can replace or extend them, and they
 * share their state through CGlobal. Event callbacks are bound to iApp and reach the controller
 * through mainApp().
 */
#include "CMainApp.h"

#include <ctime>

#include "APPLICATION/WINDOW/CWindowClasses.h"
#include "APPLICATION/WINDOW/CWndAssets1.h"
#include "APPLICATION/WINDOW/IInGameMenu.h"
#include "CGlobal.h"
#include "CPreloaderApp.h"
#include "GameApp.h"
#include "SDK/API/RATING/SRating.h"
#include "SDK/API/SSettings.h"
#include "SDK/API/SStatistic.h"
#include "SDK/CORE/SApplication.h"
#include "SDK/CORE/SWindow.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/LOADER/SAtlasGenerate.h"
#include "SDK/LOADER/SPackagedFiles.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/SOUND/SSoundManager.h"
#include "SDK/TEXT/SFontManager.h"
#include "SDK/TEXT/SLanguage.h"
#include "platform/AudioDevice.h"
#include "platform/Platform.h"
#include "platform/text/GlyphFace.h"

using SDK::DEBUG::SLoger;

CMainApp* CMainApp::sInstance = nullptr;

CMainApp::CMainApp(GameApp* aApp) : iApp(aApp) {
  sInstance = this;
  auto& lang = SDK::TEXT::SLanguage::instance();
  lang.AddLanguage("en", true);
  auto* platform = platform::Platform::Current();
  lang.language(platform ? platform->capabilities().language : std::string("en"));
}

// The pointer is cleared only while it still names this object, so destroying an older controller
// leaves a newer one registered.
CMainApp::~CMainApp() {
  if (sInstance == this) sInstance = nullptr;
}

// Shows the splash at once if the stage is there, else waits for the event with a listener that
// removes itself after the first call.
void CMainApp::WaitForStage() {
  if (iApp->stage()) {
    ShowSplash();
    return;
  }
  // The listener needs its own id to remove itself, but the id is known only after the listener
  // has been added. The shared cell is captured first and filled when addEventListener returns; a
  // plain copy would stay 0.
  auto id = std::make_shared<platform::ListenerId>(0);
  *id = iApp->addEventListener(platform::classic::ADDED_TO_STAGE,
                               platform::WeakCallback(iApp, [id](GameApp* app, platform::Event&) {
                                 app->removeEventListener(platform::classic::ADDED_TO_STAGE, *id);
                                 app->mainApp().ShowSplash();
                               }));
}

void CMainApp::ShowSplash() {
  auto* stage = iApp->stage();
  // CPreloaderApp registers itself in sInstance while it is being made, so a second call does not
  // add a second splash.
  if (!stage || CPreloaderApp::sInstance) return;
  stage->addChild(platform::Create<CPreloaderApp>());
}

void CMainApp::InitApplication() {
  // A second call would add the stage listeners twice and load the descriptor again. The flag is
  // raised before any step runs, so a call from inside a step returns too.
  if (iStarted) return;
  iStarted = true;
  auto* platform = platform::Platform::Current();
  SLoger::LOG("CMainApp.InitApplication -> runtime " + (platform ? platform->capabilities().version : std::string("none")) +
              ", render " + SDK::CORE::SApplication::RENDER);
  // The profile store comes first because later steps may read it, as the mobile controller's
  // start event does. Fonts and sound come before the resources, whose completion can open the
  // first window inside the call.
  InitGameProfile();
  InitStatistic();
  InitRating();
  InitMouse();
  InitGameServices();
  InitFonts();
  InitSound();
  InitResource();
  auto* stage = SDK::CORE::SApplication::STAGE;
  // Without a stage the services are still set up, but focus changes go unheard.
  if (!stage) return;
  // After the shell's own listeners, which therefore run first.
  stage->addEventListener(platform::classic::NativeStage::ACTIVATE,
                          platform::WeakCallback(iApp, [](GameApp* a, platform::Event& e) { a->mainApp().OnActivate(&e); }));
  stage->addEventListener(platform::classic::NativeStage::DEACTIVATE, platform::WeakCallback(iApp, [](GameApp* a, platform::Event& e) {
                            a->mainApp().OnDeactivate(&e);
                          }));
}

// Takes the saved level from the current profile; a value that is not a number leaves iCurLevel as
// it was.
void CMainApp::InitGameProfile() {
  auto store = CGlobal::iGameProfile;
  if (!store || !store->curProfile()) return;
  if (auto v = store->curProfile()->GetValue("curLevel", 0); v.is_number()) CGlobal::iCurLevel = v.get<std::int32_t>();
}

void CMainApp::InitStatistic() {
  CGlobal::STATISTIC_ENABLED = true;
  SDK::API::SStatistic::Initialize(CGlobal::STATISTIC_GOOGLE, CGlobal::STATISTIC_ENABLED);
}

void CMainApp::InitRating() {
  // Overrides the default of true in CGlobal, and must come before Initialize, which is given the
  // flag.
  CGlobal::RATING_ENABLED = false;
  SDK::API::RATING::SRating::Initialize(CGlobal::RATING_ID, CGlobal::RATING_ENABLED, 50);
}

void CMainApp::InitFonts() {
  // The typefaces lie in the packaged data, wherever the process was started from.
  platform::text::GlyphFace::SetFontsFolder(SDK::LOADER::SPackagedFiles::AppFolder() + "/fonts");
  // Before the descriptor is read: a descriptor served from memory completes inside the call.
  SDK::TEXT::SFontManager::FONT_GPU_DEFAULT = CGlobal::FONT_GPU_DEFAULT;
}

void CMainApp::InitSound() {
  SDK::SOUND::SSoundManager::instance();
  if (!platform::AudioDevice::Current()) SLoger::WARNING("CMainApp.InitSound -> no audio device: the game runs silent");
}

// StartGame hangs on the descriptor's callback, so without a registry no window is opened from
// here. The atlas generator is installed first because the descriptor may be complete before
// SetResourceXML returns.
void CMainApp::InitResource() {
  auto* res = SDK::LOADER::SResource::instance();
  if (!res) {
    SLoger::ERROR("CMainApp.InitResource -> no resource registry");
    return;
  }
  SDK::LOADER::SAtlasGenerate::Install();
  res->SetResourceXML("config/resource.xml", platform::WeakCallback(iApp, [](GameApp* a) { a->mainApp().StartGame(); }));
}

void CMainApp::StartGame() {
  if (auto* app = SDK::CORE::SApplication::sInstance) app->OpenWindow(APPLICATION::WINDOW::CWndAssets1::StaticClass());
}

// Starts from the defaults, 0.75 for music and 1 for sound, and replaces them with numbers from
// the profile. A saved 0 counts as a number and mutes its group; a value of another type is passed
// over.
void CMainApp::updateVolume() {
  double music = CGlobal::VOLUME_DEFAULT_MUSIC;
  double sound = CGlobal::VOLUME_DEFAULT_SOUND;
  if (auto store = CGlobal::iGameProfile; store && store->curProfile()) {
    const auto& p = store->curProfile();
    auto m = p->GetValue("musicVolume", music);
    auto s = p->GetValue("soundVolume", sound);
    if (m.is_number()) music = m.get<double>();
    if (s.is_number()) sound = s.get<double>();
  }
  auto& sounds = SDK::SOUND::SSoundManager::instance();
  sounds.SetVolumeGroup("music", music);
  sounds.SetVolumeGroup("sound", sound);
}

// The link is the store prefix from the settings followed directly by the package name. A link the
// system cannot open is logged and the game goes on.
void CMainApp::OpenStorePage(const std::string& aPackage) {
  if (aPackage.empty()) return;
  auto* platform = platform::Platform::Current();
  if (!platform) return;
  std::string link = SDK::API::SSettings::Get(SDK::API::SSettings::STORE_LINK) + aPackage;
  if (!platform->OpenUrl(link)) SLoger::WARNING("CMainApp -> cannot open " + link);
}

void CMainApp::clickMoreGames() {
  if (SDK::API::SStatistic::sInstance) SDK::API::SStatistic::sInstance->Send("more_games");
}

// The mark is set on the store, not on the current profile, so it holds whichever profile is in
// use. It is saved at once and does not depend on a later save.
void CMainApp::ClickRateApp() {
  auto store = CGlobal::iGameProfile;
  if (!store) return;
  store->SetValue(PROP_RATE_NO_THANK, true);
  store->SaveProfiles();
}

// The clock gives milliseconds, strftime works from seconds: 86400000 becomes 86400 and prints as
// Fri Jan 02 00:00:00 GMT 1970. Without a clock the text shows the start of 1970.
std::string CMainApp::DateText() {
  const double ms = SDK::GAME::SManagerProfile::sNow ? SDK::GAME::SManagerProfile::sNow() : 0;
  std::time_t t = std::time_t(ms / 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%a %b %d %H:%M:%S GMT %Y", &tm);
  return buf;
}

void CMainApp::OnActivate(platform::Event*) { SLoger::LOG("--- OnActivate ---, time = " + DateText()); }

// Looks the game screen up by its class name and talks to it through IInGameMenu, so this code
// needs no header of that screen. A window that lacks the interface is skipped, and OpenInGameMenu
// itself decides whether there is a running game to pause.
void CMainApp::OnDeactivate(platform::Event*) {
  SLoger::LOG("--- OnDeactivate ---, time = " + DateText());
  auto* app = SDK::CORE::SApplication::sInstance;
  const auto* game = APPLICATION::WINDOW::FindWindowClass("APPLICATION.WINDOW::CWndGame");
  if (!app || !game) return;
  for (const auto& w : app->GetWindowByClass(*game))
    if (auto* g = dynamic_cast<APPLICATION::WINDOW::IInGameMenu*>(w.get())) g->OpenInGameMenu();
}
