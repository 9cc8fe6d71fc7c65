#include "CMainAppMobile.h"

#include "SDK/API/SSettings.h"

void CMainAppMobile::clickMoreGames() {
  OpenStorePage(SDK::API::SSettings::Get(SDK::API::SSettings::STORE_PACKAGE_MORE_GAMES));
  CMainApp::clickMoreGames();
}

void CMainAppMobile::ClickRateApp() {
  OpenStorePage(SDK::API::SSettings::Get(SDK::API::SSettings::STORE_PACKAGE));
  CMainApp::ClickRateApp();
}

void CMainAppMobile::InitGameProfile() {}
void CMainAppMobile::InitStatistic() { CMainApp::InitStatistic(); }
void CMainAppMobile::InitGameServices() {}
void CMainAppMobile::StartGame() { CMainApp::StartGame(); }
