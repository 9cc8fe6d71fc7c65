#pragma once
// Asks the player to rate the game in the store. Rate opens the store page and keeps the
// prompt open; Remind closes it; No thanks closes it for good. On closing it opens the window
// class it was handed. The result window asks needPopup() whether it is due.
#include <string>

#include "SDK/BUTTONS/SButtonBitmap.h"
#include "SDK/CORE/SWindow.h"
#include "SDK/TEXT/STextField.h"

namespace APPLICATION::WINDOW {

class CWndRateApp : public SDK::CORE::SWindow {
  S_CLASS_FACTORY(CWndRateApp, SDK::CORE::SWindow, "APPLICATION.WINDOW")

  static constexpr double TIME_POPUP = 86400000;  // ms: at most once a day
  static inline const std::string PROP_RATE_LAST_POPUP = "rate_last_popup";

  // The first parameter, when it is a window class, opens when the prompt closes.
  explicit CWndRateApp(const platform::SParams& aP = {});

  // Whether the prompt is due: never once declined or rated, else more than a day after it
  // last opened (the wall clock of the profile store).
  static bool needPopup();

  void Close() override;
  void Free() override;
  const platform::ClassInfo* wndOpen() const { return iWndOpen; }

  platform::SRef<SDK::TEXT::STextField> labelTitle, labelMessage;
  platform::SRef<SDK::BUTTONS::SButtonBitmap> btnRate, btnRemind, btnNoThank;

 protected:
  void Init() override;
  virtual void InitBackground() {}

 private:
  void OnButtonClick(SDK::BUTTONS::SButton& aButton);

  const platform::ClassInfo* iWndOpen = nullptr;
};

}  // namespace APPLICATION::WINDOW
