#include "CMainApp.h"

#include "APPLICATION/WINDOW/CWindowClasses.h"
#include "APPLICATION/WINDOW/IInGameMenu.h"
#include "CGlobal.h"
#include "SDK/API/SStatistic.h"
#include "SDK/API/SSettings.h"
#include "SDK/CORE/SApplication.h"
#include "SDK/CORE/SWindow.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/SOUND/SSoundManager.h"
#include "platform/Platform.h"

using SDK::DEBUG::SLoger;

CMainApp* CMainApp::sInstance = nullptr;

CMainApp::CMainApp(GameApp* aApp) : iApp(aApp) { sInstance = this; }

CMainApp::~CMainApp() {
  if (sInstance == this) sInstance = nullptr;
}

void CMainApp::InitApplication() {
  InitGameProfile();
  InitStatistic();
  InitRating();
  InitMouse();
  InitGameServices();
  InitResource();
}

void CMainApp::InitGameProfile() {}
void CMainApp::InitStatistic() {}
void CMainApp::InitRating() {}
void CMainApp::InitResource() {}
void CMainApp::StartGame() {}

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

void CMainApp::ClickRateApp() {
  auto store = CGlobal::iGameProfile;
  if (!store) return;
  store->SetValue(PROP_RATE_NO_THANK, true);
  store->SaveProfiles();
}

void CMainApp::OnActivate(platform::Event*) { SLoger::LOG("--- OnActivate ---"); }

void CMainApp::OnDeactivate(platform::Event*) {
  SLoger::LOG("--- OnDeactivate ---");
  auto* app = SDK::CORE::SApplication::sInstance;
  const auto* game = APPLICATION::WINDOW::FindWindowClass("APPLICATION.WINDOW::CWndGame");
  if (!app || !game) return;
  for (const auto& w : app->GetWindowByClass(*game))
    if (auto* g = dynamic_cast<APPLICATION::WINDOW::IInGameMenu*>(w.get())) g->OpenInGameMenu();
}
