#pragma once
#include "SDK/CORE/SApplicationMobile.h"

// The entry class: the shell set up for the 800 x 600 design space. Until the game's
// start-up controller is built, it shows the design area on the background layer.
class GameApp : public SDK::CORE::SApplicationMobile {
  S_CLASS(GameApp, SDK::CORE::SApplicationMobile, "")

  GameApp() : SApplicationMobile(800, 600, 800, 600, true) {}

 protected:
  void InitApplication() override;
};
