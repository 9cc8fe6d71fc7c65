/*
 * Fills the base controller's start-up steps with what this build needs: a real profile store, a
 * start event, the games service and a backdrop. Most overrides add to the base step, but
 * InitGameProfile replaces it. The store it makes must exist before InitStatistic runs, because
 * the start event reads its counters.
 */
#include "CMainAppMobile.h"

#include "CGlobal.h"
#include "CProfile.h"
#include "SDK/API/SSettings.h"
#include "SDK/API/SStatistic.h"
#include "SDK/CORE/SApplication.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/GAME/GAMESERVICES/SGameServices.h"
#include "SDK/GAME/GAMESERVICES/SGameServicesGoogle.h"
#include "platform/Platform.h"

using SDK::CORE::SApplication;

void CMainAppMobile::clickMoreGames() {
  OpenStorePage(SDK::API::SSettings::Get(SDK::API::SSettings::STORE_PACKAGE_MORE_GAMES));
  CMainApp::clickMoreGames();
}

void CMainAppMobile::ClickRateApp() {
  OpenStorePage(SDK::API::SSettings::Get(SDK::API::SSettings::STORE_PACKAGE));
  CMainApp::ClickRateApp();
}

// The base version is not called, so a saved curLevel is not read back.
void CMainAppMobile::InitGameProfile() {
  auto store = CProfile::MakeStore();
  CGlobal::iGameProfile = store;
  SDK::DEBUG::SLoger::version(store->versionCurrent());
  // The level to play is chosen anew after every start.
  CGlobal::iCurLevel = 0;
}

// The base step sets up the statistics client that SendStartEvent looks for, so it must come
// first.
void CMainAppMobile::InitStatistic() {
  CMainApp::InitStatistic();
  SendStartEvent();
}

void CMainAppMobile::SendStartEvent() {
  auto stat = SDK::API::SStatistic::sInstance;
  auto store = CGlobal::iGameProfile;
  if (!stat || !store) {
    SDK::DEBUG::SLoger::WARNING("CMainAppMobile -> no statistics client or profile store: no start event");
    return;
  }
  // Without a platform the event still goes out, with the default capabilities. The arguments
  // after the event name alternate between key and value.
  platform::Capabilities caps;
  if (auto* p = platform::Platform::Current()) caps = p->capabilities();
  stat->Send("start", "lang", caps.language, "os", caps.os, "vers", caps.version, "days", store->GetDaysInstalled(),
             "start", store->GetCountStart());
}

void CMainAppMobile::InitGameServices() {
  using namespace SDK::GAME::GAMESERVICES;
  // The service's class is chosen here, before instance() is first used to start it.
  SGameServices::Initialize<SGameServicesGoogle>();
  SGameServices::instance().StartServices(3);
}

void CMainAppMobile::StartGame() {
  if (auto* app = SApplication::sInstance) {
    // Behind every window, a tenth larger than the whole screen; laid out once.
    auto backdrop = app->MakeBlocker();
    if (backdrop) {
      // X and Y are the margins beyond the design area on either side. With WIDTH 800 and X 50 the
      // screen is 900 wide and the backdrop 990: it starts at -50 and ends at 940, past the
      // screen's edge at 850.
      backdrop->_width((SApplication::WIDTH + 2 * SApplication::X) * 1.1);
      backdrop->_height((SApplication::HEIGHT + 2 * SApplication::Y) * 1.1);
      backdrop->_x(-SApplication::X);
      backdrop->_y(-SApplication::Y);
      app->layerBackground()->addChild(backdrop);
    }
  }
  CMainApp::StartGame();
}
