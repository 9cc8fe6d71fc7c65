#pragma once
// The prompt asking the player to rate the game. Its due rule is read by the result window.
#include <string>

#include "SDK/CORE/SWindow.h"

namespace APPLICATION::WINDOW {

class CWndRateApp : public SDK::CORE::SWindow {
  S_CLASS_FACTORY(CWndRateApp, SDK::CORE::SWindow, "APPLICATION.WINDOW")

  static constexpr double TIME_POPUP = 86400000;  // ms: at most once a day
  static inline const std::string PROP_RATE_LAST_POPUP = "rate_last_popup";

  // Whether the prompt is due: never once declined or rated, else more than a day after it
  // last opened (the wall clock of the profile store).
  static bool needPopup();
};

}  // namespace APPLICATION::WINDOW
