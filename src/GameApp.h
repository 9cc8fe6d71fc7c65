#pragma once
#include "SDK/CORE/SApplication.h"

// The entry class: the shell set up for the 800 x 600 design space. Until the game's
// start-up controller is built, it shows the design area on the background layer.
class GameApp : public SDK::CORE::SApplicationBase {
  S_CLASS(GameApp, SDK::CORE::SApplicationBase, "")

  GameApp() : SApplicationBase(800, 600, 800, 600, true, true) {}

 protected:
  void InitApplication() override;
};
