/*
 * Shows loading progress while the asset window does its work, then hands over to the main menu.
 * SetState drives the run: loading, complete, a wait for the minimum time, close.
 * LoadingAssetsComplete starts the second half, and OnEnterFrame moves the bar and ends the wait.
 * LoadingAssetsError stops the stepping for good and leaves an error text on the screen.
 */
#include "APPLICATION/WINDOW/CWndLoader.h"

#include <algorithm>

#include "APPLICATION/DATA/CLevel.h"
#include "APPLICATION/OBJECT/CLogo.h"
#include "APPLICATION/OBJECT/CViewLoader.h"
#include "APPLICATION/OBJECT/CWaitApp.h"
#include "APPLICATION/WINDOW/CWndAssets2.h"
#include "APPLICATION/WINDOW/CWndMenu.h"
#include "CGlobal.h"
#include "CMainApp.h"
#include "CPreloaderApp.h"
#include "SDK/CORE/SApplication.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/TEXT/STextField.h"
#include "platform/Platform.h"

namespace APPLICATION::WINDOW {

using SDK::CORE::SApplication;

void CWndLoader::Init() {
  SWindow::Init();
  // SetState ignores the state it is already in, so the start value must differ from
  // STATE_LOADING.
  iState = STATE_NONE;
  // The minimum time and the times in the log are both counted from here.
  iTimer = platform::Platform::Now();
  if (auto* app = SApplication::sInstance) {
    app->AddAnimateByRender(this);
    iStepping = true;
  }
  iViewLoader = platform::Create<APPLICATION::OBJECT::CViewLoader>();
  iViewLoader->_x(215);
  iViewLoader->_y(494);
  addChild(iViewLoader);
  addChild(platform::Create<APPLICATION::OBJECT::CLogo>(0, 0));
  SetState(STATE_LOADING);
  // Without its own set the screen still opens the asset window, but never steps.
  if (iOwnSetFailed) LoadingAssetsError();
}

void CWndLoader::OnLoadingResourceError() {
  // Set before the base class reacts, so that Init finds the flag whenever it runs.
  iOwnSetFailed = true;
  SWindow::OnLoadingResourceError();
}

void CWndLoader::SetState(int s) {
  if (s == iState) return;
  iState = s;
  auto* app = SApplication::sInstance;
  switch (s) {
    case STATE_LOADING:
      if (app)
        iWndAssets = app->OpenWindow(CWndAssets2::StaticClass(), {platform::SRef<platform::Object>(Self<CWndLoader>())}, 0, true);
      break;
    case STATE_COMPLETE:
      // This call enters SetState again: on return iState is already STATE_WAIT_TIME, so code
      // after the switch could not rely on s being the current state.
      StartInitialize();
      break;
    case STATE_CLOSE:
      SDK::DEBUG::SLoger::LOG("CWndLoader -> hand-over after " + std::to_string(platform::Platform::Now() - iTimer) +
                              " ms");
      // Leaves the frame list before the hand-over, so that no later step asks for the menu again.
      if (app) app->RemoveAnimate(this);
      iStepping = false;
      APPLICATION::OBJECT::CWaitApp::instance().OpenWindow(this, &CWndMenu::StaticClass());
      break;
    default:
      break;
  }
}

void CWndLoader::StartInitialize() {
  APPLICATION::DATA::CLevel::initializeLevels();
  if (auto* main = CMainApp::instance()) main->updateVolume();
  SetState(STATE_WAIT_TIME);
}

void CWndLoader::OnEnterFrame() {
  if (IsReleased() || !iStepping) return;  // stepped once more after leaving the frame list
  if (CPreloaderApp::sInstance) CPreloaderApp::sInstance->Close();
  // Elapsed time as a percentage of MIN_TIME_LOADING: half of it gives 50.
  const double t = 100.0 * (platform::Platform::Now() - iTimer) / MIN_TIME_LOADING;
  if (iState == STATE_LOADING) {
    double loaded = 0;
    auto wnd = iWndAssets.lock();
    if (wnd && SDK::LOADER::SResource::instance())
      loaded = 100 * SDK::LOADER::SResource::instance()->CalcProcLoaded(wnd->_resID());
    // The bar follows the slower of the two: with 80 percent loaded and 30 percent of the time
    // gone it shows 30. If the asset window is gone, loaded stays 0.
    if (iViewLoader) iViewLoader->setValue(std::min(loaded, t));
  } else if (iState == STATE_WAIT_TIME) {
    if (iViewLoader) iViewLoader->setValue(t);
    // When loading took longer than the minimum, the first step in this state already closes the
    // screen.
    if (t >= 100) SetState(STATE_CLOSE);
  }
}

void CWndLoader::LoadingAssetsComplete() {
  SDK::DEBUG::SLoger::LOG("CWndLoader -> assets loaded after " + std::to_string(platform::Platform::Now() - iTimer) +
                          " ms");
  // The window is held weakly and may be gone or released already, so it is closed only if it is
  // still alive.
  if (auto wnd = iWndAssets.lock(); wnd && !wnd->IsReleased()) wnd->Close();
  iWndAssets.reset();
  SetState(STATE_COMPLETE);
}

void CWndLoader::LoadingAssetsError() {
  if (auto* app = SApplication::sInstance) app->RemoveAnimate(this);
  iStepping = false;
  // The native splash would hide the error.
  if (CPreloaderApp::sInstance) CPreloaderApp::sInstance->Close();
  // The error can be reported more than once, but the text is made only once.
  if (!iErrorText.empty()) return;
  // The black text is added first and the white one over it, 2 up and to the left, so the black
  // shows as a shadow. The text is set before its position because centring needs the measured
  // size.
  for (auto [color, d] : {std::pair<uint32_t, double>{0x000000, 0}, {0xFFFFFF, -2}}) {
    auto t = platform::Create<SDK::TEXT::STextField>(CGlobal::FONT, 100, color, SDK::TEXT::STextField::ALIGN_LEFT);
    t->_text("Loading Error");
    t->_x(d + (SApplication::WIDTH - t->_textWidth()) / 2);
    t->_y(d + (SApplication::HEIGHT - t->_textHeight()) / 2);
    addChild(t);
    iErrorText.push_back(t);
  }
}

void CWndLoader::Free() {
  if (auto* app = SApplication::sInstance) app->RemoveAnimate(this);
  iStepping = false;
  if (iViewLoader) iViewLoader->Free();
  SWindow::Free();
}

}  // namespace APPLICATION::WINDOW
