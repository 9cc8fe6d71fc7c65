#include "APPLICATION/OBJECT/CWaitApp.h"

#include "SDK/CORE/SApplication.h"
#include "SDK/CORE/SWindow.h"

namespace APPLICATION::OBJECT {

using SDK::CORE::SApplication;

platform::SRef<CWaitApp> CWaitApp::sInstance;

CWaitApp& CWaitApp::instance() {
  if (!sInstance) sInstance = platform::Create<CWaitApp>();
  return *sInstance;
}

void CWaitApp::ResetForTests() {
  if (sInstance) sInstance->Hide();
  sInstance.reset();
}

void CWaitApp::OpenWindow(SDK::CORE::SWindow* aWndClose, const platform::ClassInfo* aWndOpenClass, bool aNeedCloseAll,
                          platform::SParams aP, int aDelayInit, bool aModalMode) {
  if (!aWndOpenClass) return;
  iWndClose = aWndClose ? aWndClose->WeakSelf<SDK::CORE::SWindow>() : platform::SWeak<SDK::CORE::SWindow>();
  iNeedCloseAll = aNeedCloseAll;
  iWndOpenClass = aWndOpenClass;
  iWndOpenParam = std::move(aP);
  iWndOpenDelayInit = aDelayInit;
  iWndOpenModalMode = aModalMode;
  SetState(STATE_CLOSE);
}

void CWaitApp::SetState(int s) {
  if (s == iState) return;
  iState = s;
  switch (s) {
    case STATE_NONE:
      iWndClose.reset();
      iWndOpen.reset();
      iWndOpenClass = nullptr;
      iWndOpenParam.clear();
      Hide();
      break;
    case STATE_CLOSE:
      Show();
      break;
    default:
      break;
  }
}

void CWaitApp::Show() {
  auto* app = SApplication::sInstance;
  if (!app) return;
  if (parent() != app->layerBlocker().get()) app->layerBlocker()->addChild(Self<CWaitApp>());
  if (!iIsVisible) {
    iIsVisible = true;
    app->AddAnimateByRender(this);
  }
}

void CWaitApp::Hide() {
  if (parent()) removeFromParent();
  if (iIsVisible) {
    iIsVisible = false;
    if (SApplication::sInstance) SApplication::sInstance->RemoveAnimate(this);
  }
}

void CWaitApp::OnEnterFrame() {
  if (!iIsVisible) return;  // stepped once more after leaving the frame list
  auto* app = SApplication::sInstance;
  if (!app) return;
  switch (iState) {
    case STATE_CLOSE: {
      if (iNeedCloseAll) {
        app->CloseAllWindows();
      } else if (auto w = iWndClose.lock(); w && !w->IsReleased()) {
        w->Close();
      }
      iWndClose.reset();
      SetState(STATE_OPEN);
      break;
    }
    case STATE_OPEN:
      if (iWndOpenClass) {
        iWndOpen = app->OpenWindow(*iWndOpenClass, iWndOpenParam, iWndOpenDelayInit, iWndOpenModalMode);
        SetState(STATE_INIT);
      } else {
        SetState(STATE_NONE);
      }
      break;
    case STATE_INIT: {
      auto w = iWndOpen.lock();
      if (!w || w->IsReleased() || w->isInit()) SetState(STATE_NONE);
      break;
    }
    default:
      break;
  }
}

}  // namespace APPLICATION::OBJECT
