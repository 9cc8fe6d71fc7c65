#pragma once
// A running shell on the built app folder with the shipped descriptor, its fonts, art,
// sounds, strings and levels loaded, so that a screen can be opened directly by class.
#include <string>

#include "SDK/CORE/SWindow.h"
#include "SDK/GAME/SManagerProfile.h"
#include "ShellFixture.h"

namespace testing_support {

// The steps, for fixtures of other kinds (a drawn shell): clean statics and the built app
// folder, before the shell starts; then the descriptor and the two asset windows' sets.
void PrepareShipped();
void LoadShipped(platform::FakePlatform& fp);
void EndShipped(platform::FakePlatform& fp, SDK::CORE::SApplication* app);
// Opens a window by class and runs frames until it has run its Init.
platform::SRef<SDK::CORE::SWindow> OpenShippedWindow(platform::FakePlatform& fp, SDK::CORE::SApplication& app,
                                                     const platform::ClassInfo& c, platform::SParams aP = {},
                                                     bool aModal = false);
// An in-memory profile store of the game's profile class, with these players (the last
// one current), saved once; set as the game's store.
platform::SRef<SDK::GAME::SManagerProfile> MakeShippedStore(const std::vector<std::string>& aNames);

class ShippedWindows : public ShellTest {
 protected:
  ~ShippedWindows() override;
  // Starts the shell on a stage of the given size and loads the two asset windows' sets.
  void StartShipped(int stageW = 800, int stageH = 600);
  template <class W>
  platform::SRef<W> Open(platform::SParams aP = {}, bool aModal = false) {
    return std::static_pointer_cast<W>(OpenShippedWindow(*fp, *app, W::StaticClass(), std::move(aP), aModal));
  }
  platform::SRef<SDK::GAME::SManagerProfile> MakeStore(const std::vector<std::string>& aNames) {
    return MakeShippedStore(aNames);
  }
  // A touch began and ended at a design point, then a frame.
  void TapDesign(double x, double y);
  // A tap at the centre of a shown object, then a frame.
  void TapCentre(const SDK::CORE::SSprite& aObject);
  // Whether the window is still on the window stack.
  bool IsOpen(const SDK::CORE::SWindow* w) const;
};

}  // namespace testing_support
