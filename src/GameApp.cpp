#include "GameApp.h"

// The shell's constructor only stores its arguments; its work starts in Construct, so the
// controller made here exists before any of it.
GameApp::GameApp() : SApplicationMobile(800, 600, 800, 600, true) { iMainApp = std::make_unique<CMainAppMobile>(this); }

void GameApp::Construct() {
  SApplicationMobile::Construct();
  iMainApp->WaitForStage();
}

void GameApp::InitApplication() {
  SApplicationMobile::InitApplication();
  iMainApp->InitApplication();
}
