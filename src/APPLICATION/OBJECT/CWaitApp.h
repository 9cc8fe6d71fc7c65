#pragma once
// The one overlay through which a screen replaces another: it shows itself above every
// window, closes on its next frame step, opens on the step after and hides at the first step
// after the new window's Init.
#include "SDK/CORE/IDisplay.h"
#include "SDK/CORE/SBitmap.h"
#include "SDK/CORE/SSprite.h"
#include "platform/Object.h"

namespace SDK::CORE {
class SWindow;
}

namespace APPLICATION::OBJECT {

class CWaitApp : public SDK::CORE::SSprite, public SDK::CORE::IAnimate {
  S_CLASS(CWaitApp, SDK::CORE::SSprite, "APPLICATION.OBJECT")

 public:
  static constexpr int STATE_NONE = 0;
  static constexpr int STATE_CLOSE = 1;
  static constexpr int STATE_OPEN = 2;
  static constexpr int STATE_INIT = 3;
  static constexpr int TIME_MIN = 50;  // ms: the default delay before the new window's Init
  static constexpr int DS = 12;        // capsules of the spinner
  static constexpr double DR = 30;     // degrees per spinner turn
  static constexpr int SPEED = 50;     // ms between spinner turns

  // The overlay, made on the first call (after the asset set has loaded).
  static CWaitApp& instance();
  static bool exists() { return bool(sInstance); }

  // Closes `aWndClose` (or every window) and opens `aWndOpenClass`; a null class does nothing.
  void OpenWindow(SDK::CORE::SWindow* aWndClose, const platform::ClassInfo* aWndOpenClass, bool aNeedCloseAll = false,
                  platform::SParams aP = {}, int aDelayInit = TIME_MIN, bool aModalMode = false);
  void OnEnterFrame() override;
  int state() const { return iState; }
  bool shown() const { return iIsVisible; }
  const platform::SRef<SDK::CORE::SBitmap>& background() const { return iBackground; }
  const platform::SRef<SDK::CORE::SSprite>& spinner() const { return iLoader; }

  static void ResetForTests();

 private:
  void SetState(int s);
  void Show();
  void Hide();

  static platform::SRef<CWaitApp> sInstance;

 protected:
  void Construct() override;

 private:
  void MakeSpinner();
  platform::SRef<SDK::CORE::SBitmap> iBackground;
  platform::SRef<SDK::CORE::SSprite> iLoader;
  int iTimeRender = 0;

  bool iIsVisible = false;
  // Held weakly: a window released behind the overlay's back counts as done.
  platform::SWeak<SDK::CORE::SWindow> iWndClose;
  bool iNeedCloseAll = false;
  const platform::ClassInfo* iWndOpenClass = nullptr;
  platform::SParams iWndOpenParam;
  int iWndOpenDelayInit = 0;
  bool iWndOpenModalMode = false;
  platform::SWeak<SDK::CORE::SWindow> iWndOpen;
  int iState = STATE_NONE;
};

}  // namespace APPLICATION::OBJECT
