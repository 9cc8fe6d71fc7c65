/*
 * Passes the outcome of one asset load to the loading screen given at construction, if that screen
 * is still there.
 */
#include "APPLICATION/WINDOW/CWndAssets2.h"

#include "APPLICATION/WINDOW/CWndLoader.h"

namespace APPLICATION::WINDOW {

CWndAssets2::CWndAssets2(const platform::SParams& aP) {
  // No parameter, or one of another type, leaves the pointer empty, and then nothing is reported.
  if (!aP.empty())
    if (auto* o = std::get_if<platform::SRef<platform::Object>>(&aP[0]))
      iWndLoading = std::dynamic_pointer_cast<CWndLoader>(*o);
}

void CWndAssets2::Init() {
  SWindow::Init();
  // A failed load must not also be reported as complete.
  if (iFailed) return;
  if (auto loader = iWndLoading.lock(); loader && !loader->IsReleased()) loader->LoadingAssetsComplete();
}

void CWndAssets2::OnLoadingResourceError() {
  iFailed = true;
  if (auto loader = iWndLoading.lock(); loader && !loader->IsReleased()) loader->LoadingAssetsError();
  SWindow::OnLoadingResourceError();
}

void CWndAssets2::Free() {
  iWndLoading.reset();
  SWindow::Free();
}

}  // namespace APPLICATION::WINDOW
