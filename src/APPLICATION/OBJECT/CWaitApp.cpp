/*
 * Carries one window change across several frames while a spinner turns. OpenWindow stores the
 * request and enters STATE_CLOSE; OnEnterFrame then handles one state per call, closing the old
 * window, opening the new one and waiting for its Init. STATE_NONE drops the request and hides the
 * overlay. The overlay is a single shared instance, so a later request overwrites the stored one.
 */
#include "APPLICATION/OBJECT/CWaitApp.h"

#include "SDK/CORE/SApplication.h"
#include "SDK/CORE/SWindow.h"
#include "SDK/DISPLAY/SScaleUtil.h"
#include "SDK/LOADER/SResource.h"
#include "platform/Bitmap.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

namespace APPLICATION::OBJECT {

using SDK::CORE::SApplication;

platform::SRef<CWaitApp> CWaitApp::sInstance;

CWaitApp& CWaitApp::instance() {
  if (!sInstance) sInstance = platform::Create<CWaitApp>();
  return *sInstance;
}

namespace {

// Coverage of a pixel by a capsule of radius r around the segment from (x0, y) to (x1, y).
double CapsuleCover(double px, double py, double x0, double x1, double y, double r) {
  // The nearest point of the segment; x0 must not exceed x1. The 0.5 below gives a soft edge one
  // pixel wide: coverage is 1 at distance r - 0.5, 0.5 at r and 0 at r + 0.5.
  const double cx = std::clamp(px, x0, x1);
  const double d = std::hypot(px - cx, py - y);
  return std::clamp(r - d + 0.5, 0.0, 1.0);
}

// One capsule in screen pixels: a dark rim and a light fill, over transparency.
platform::SRef<platform::Bitmap> DrawCapsule(double scale) {
  const double r = 5 * scale, b = 1 * scale;
  // At scale 1 the bitmap is 35 by 10 and the segment runs from x 5 to 30, so the round ends just
  // touch the borders.
  const int w = int(std::ceil(7 * r)), h = int(std::ceil(2 * r));
  auto bd = platform::Bitmap::Make(std::max(1, w), std::max(1, h), true, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double outer = CapsuleCover(px, py, r, 6 * r, r, r);
      const double inner = CapsuleCover(px, py, r, 6 * r, r, r - b);
      if (outer <= 0) continue;
      // Light fill over the dark rim, straight alpha.
      auto mix = [&](int shift) {
        const double dark = (0x5D5B45 >> shift) & 255, light = (0xD8D3A1 >> shift) & 255;
        // The two outer factors cancel, leaving inner as the share of light. With inner 0.5 and
        // outer 1 the top channel goes from 93 towards 216 and gives 155.
        return uint32_t(std::lround(dark + (light - dark) * inner / std::max(outer, 1e-9) * std::min(1.0, outer)));
      };
      const uint32_t a = uint32_t(std::lround(255 * outer));
      bd->setPixel32(x, y, a << 24 | mix(16) << 16 | mix(8) << 8 | mix(0));
    }
  return bd;
}

}  // namespace

void CWaitApp::Construct() {
  SSprite::Construct();
  auto* res = SDK::LOADER::SResource::instance();
  if (res) iBackground = res->GetBitmap("bg_main_menu", false);
  if (iBackground) {
    SDK::DISPLAY::SScaleUtil::ScaleToStage(*iBackground);
    addChild(iBackground);
  }
  MakeSpinner();
}

void CWaitApp::MakeSpinner() {
  iLoader = platform::Create<SDK::CORE::SSprite>();
  auto* res = SDK::LOADER::SResource::instance();
  platform::SRef<SDK::CORE::SBitmap> capsule;
  if (res) capsule = res->MakeBitmap(DrawCapsule(SApplication::SCALE), false);
  for (int i = 0; i < DS; ++i) {
    auto holder = platform::Create<SDK::CORE::SSprite>();
    if (capsule) {
      // Each holder needs a picture of its own, so the first takes the original and the rest take
      // clones.
      auto c = i == 0 ? capsule : capsule->Clone();
      c->_x(35);
      c->_y(-5);
      holder->addChild(c);
    }
    holder->_rotation(i * DR);
    // Alpha climbs from 0.1 to 1 at the tenth capsule, and the cap keeps the last two there. This
    // makes the tail of the spinner.
    holder->_alpha(std::min(0.1 + 0.1 * i, 1.0));
    iLoader->addChild(holder);
  }
  iLoader->_x(SApplication::WIDTH / 2.0);
  iLoader->_y(SApplication::HEIGHT / 2.0);
  addChild(iLoader);
}

void CWaitApp::ResetForTests() {
  // Hiding first takes the overlay off the frame list before the reference goes.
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
  // Comes last because entering STATE_CLOSE reads iWndClose and iNeedCloseAll.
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
      // The background shows only when something is to be closed; otherwise the spinner alone lies
      // over the current screen.
      if (iBackground) iBackground->visible(bool(iWndClose.lock()) || iNeedCloseAll);
      break;
    default:
      break;
  }
}

void CWaitApp::Show() {
  auto* app = SApplication::sInstance;
  if (!app) return;
  if (parent() != app->layerBlocker().get()) app->layerBlocker()->addChild(Self<CWaitApp>());
  // Guards against joining the frame list twice when a request arrives while the overlay is up.
  if (!iIsVisible) {
    iIsVisible = true;
    iTimeRender = platform::Platform::Now();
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
  if (const int now = platform::Platform::Now(); now - iTimeRender >= SPEED) {
    iTimeRender = now;
    // Turns at most one step per call, however late the frame, so a full turn takes at least 600
    // ms.
    if (iLoader) iLoader->_rotation(iLoader->_rotation() + DR);
  }
  switch (iState) {
    case STATE_CLOSE: {
      if (iNeedCloseAll) {
        app->CloseAllWindows();
      } else if (auto w = iWndClose.lock(); w && !w->IsReleased()) {
        w->Close();
      }
      iWndClose.reset();
      // Opening waits for the next call, so closing and opening never share a step.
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
      // A window that is gone or released also ends the wait, or the overlay would stay up for
      // good.
      if (!w || w->IsReleased() || w->isInit()) SetState(STATE_NONE);
      break;
    }
    default:
      break;
  }
}

}  // namespace APPLICATION::OBJECT
