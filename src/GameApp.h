#pragma once
#include <memory>

#include "CMainAppMobile.h"
#include "SDK/CORE/SApplicationMobile.h"

// The entry class: the shell set up for the 800 x 600 design space, owning the start-up
// controller, which it makes before the shell starts any work of its own.
class GameApp : public SDK::CORE::SApplicationMobile {
  S_CLASS(GameApp, SDK::CORE::SApplicationMobile, "")

  GameApp();

  CMainApp& mainApp() { return *iMainApp; }

 protected:
  void Construct() override;
  void InitApplication() override;

 private:
  std::unique_ptr<CMainAppMobile> iMainApp;
};
