#pragma once
// The controller of this build: a profile store over the profile file, the start event,
// the games service, the backdrop behind every window and the store links.
#include "CMainApp.h"

class CMainAppMobile : public CMainApp {
 public:
  explicit CMainAppMobile(GameApp* aApp) : CMainApp(aApp) {}

  void clickMoreGames() override;
  void ClickRateApp() override;

 protected:
  void InitGameProfile() override;
  void InitStatistic() override;
  void InitGameServices() override;
  void StartGame() override;

 private:
  void SendStartEvent();
};
