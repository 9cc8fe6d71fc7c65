#pragma once
// The asset window: invisible and modal over the loading screen; its resource set holds all
// other assets, and it reports to the loading screen when they have loaded or failed.
#include "SDK/CORE/SWindow.h"

namespace APPLICATION::WINDOW {

class CWndLoader;

class CWndAssets2 : public SDK::CORE::SWindow {
  S_CLASS_FACTORY(CWndAssets2, SDK::CORE::SWindow, "APPLICATION.WINDOW")

 public:
  // The first parameter is the loading screen to report to.
  explicit CWndAssets2(const platform::SParams& aP);
  CWndAssets2() : CWndAssets2(platform::SParams{}) {}
  void Free() override;

 protected:
  void Init() override;
  void OnLoadingResourceError() override;

 private:
  // Held weakly: a loading screen released first is not reported to.
  platform::SWeak<CWndLoader> iWndLoading;
  bool iFailed = false;
};

}  // namespace APPLICATION::WINDOW
