#pragma once
// A running shell on the built app folder with the shipped descriptor, its fonts, art,
// sounds, strings and levels loaded, so that a screen can be opened directly by class.
#include <string>

#include "SDK/CORE/SWindow.h"
#include "SDK/GAME/SManagerProfile.h"
#include "ShellFixture.h"

namespace testing_support {

class ShippedWindows : public ShellTest {
 protected:
  ~ShippedWindows() override;
  // Starts the shell on a stage of the given size and loads the two asset windows' sets.
  void StartShipped(int stageW = 800, int stageH = 600);
  // Opens a window by class and runs frames until it has run its Init.
  template <class W>
  platform::SRef<W> Open(platform::SParams aP = {}, bool aModal = false) {
    return std::static_pointer_cast<W>(OpenClass(W::StaticClass(), std::move(aP), aModal));
  }
  platform::SRef<SDK::CORE::SWindow> OpenClass(const platform::ClassInfo& c, platform::SParams aP, bool aModal);
  // An in-memory profile store of the game's profile class, with these players (the last
  // one current), saved once; set as the game's store.
  platform::SRef<SDK::GAME::SManagerProfile> MakeStore(const std::vector<std::string>& aNames);
  // A touch began and ended at a design point, then a frame.
  void TapDesign(double x, double y);
  // Whether the window is still on the window stack.
  bool IsOpen(const SDK::CORE::SWindow* w) const;
};

}  // namespace testing_support
