#pragma once
// The loading screen: opens the asset window over itself, shows the progress of the slower
// of loading and time, stays at least MIN_TIME_LOADING ms, builds the level list, applies
// the volumes and hands over to the main menu through the transition overlay.
#include <vector>

#include "SDK/CORE/IDisplay.h"
#include "SDK/CORE/SWindow.h"

namespace APPLICATION::OBJECT {
class CViewLoader;
}
namespace SDK::TEXT {
class STextField;
}

namespace APPLICATION::WINDOW {

class CWndLoader : public SDK::CORE::SWindow, public SDK::CORE::IAnimate {
  S_CLASS_FACTORY(CWndLoader, SDK::CORE::SWindow, "APPLICATION.WINDOW")

 public:
  static constexpr int STATE_NONE = 0;
  static constexpr int STATE_COMPLETE = 1;
  static constexpr int STATE_LOADING = 2;
  static constexpr int STATE_ERROR = 3;
  static constexpr int STATE_WAIT_TIME = 5;
  static constexpr int STATE_CLOSE = 6;
  static inline int MIN_TIME_LOADING = 3000;

  CWndLoader() : SWindow(true, true) {}

  // Called by the asset window.
  void LoadingAssetsComplete();
  void LoadingAssetsError();
  void OnEnterFrame() override;
  void Free() override;

  int state() const { return iState; }
  int startTime() const { return iTimer; }
  const platform::SRef<APPLICATION::OBJECT::CViewLoader>& viewLoader() const { return iViewLoader; }
  bool showsError() const { return !iErrorText.empty(); }

 protected:
  void Init() override;
  void OnLoadingResourceError() override;

 private:
  void SetState(int s);
  void StartInitialize();

  int iState = STATE_NONE;
  int iTimer = 0;
  bool iOwnSetFailed = false;
  bool iStepping = false;
  platform::SRef<APPLICATION::OBJECT::CViewLoader> iViewLoader;
  platform::SWeak<SDK::CORE::SWindow> iWndAssets;
  std::vector<platform::SRef<SDK::TEXT::STextField>> iErrorText;
};

}  // namespace APPLICATION::WINDOW
