/*
 * Shows a busy indicator: a dimming blocker under a ring of circles, one of which is lit at a time
 * while the others fade. Start and Stop join and leave the frame list, and OnEnterFrame moves the
 * light.
 */
#include "APPLICATION/OBJECT/CWaiter.h"

#include <cmath>

#include "SDK/CORE/SApplication.h"
#include "SDK/CORE/SWindow.h"
#include "SDK/LOADER/SResource.h"

namespace APPLICATION::OBJECT {

using SDK::CORE::SApplication;

void CWaiter::Construct() {
  SSprite::Construct();
  if (SApplication::sInstance)
    if (auto blocker = SApplication::sInstance->MakeBlocker()) {
      blocker->_width(SApplication::STAGE_WIDTH);
      blocker->_height(SApplication::STAGE_HEIGHT);
      // Shifted back by the application's offset, so the blocker starts at the stage's corner and
      // not at this sprite's origin.
      blocker->_x(-SApplication::X);
      blocker->_y(-SApplication::Y);
      blocker->_alpha(SDK::CORE::SWindow::BLOCKER_ALPHA);
      addChild(blocker);
      AddDispose(blocker);
    }
  auto* res = SDK::LOADER::SResource::instance();
  const double cx = SApplication::WIDTH / 2.0, cy = SApplication::HEIGHT / 2.0;
  for (int i = 0; i < NUM_CIRCLES && res; ++i) {
    auto c = res->GetBitmap("circle");
    if (!c) break;
    const double a = i * 36 * M_PI / 180;
    // Half the size is taken off to centre each circle on a radius of 50: circle 0 lies right of
    // the middle, circle 5 at 180 degrees to the left.
    c->_x(cx + 50 * std::cos(a) - c->_width() / 2);
    c->_y(cy + 50 * std::sin(a) - c->_height() / 2);
    c->_alpha(ALPHA_MIN);
    addChild(c);
    AddDispose(c);
    iCircles.push_back(c);
  }
}

void CWaiter::Start() {
  iCurrent = iCount = 0;
  for (auto& c : iCircles) c->_alpha(ALPHA_MIN);
  // A repeated Start restarts the light without registering twice.
  if (!iRunning && SApplication::sInstance) SApplication::sInstance->AddAnimateByRender(this);
  iRunning = true;
}

void CWaiter::Stop() {
  if (iRunning && SApplication::sInstance) SApplication::sInstance->RemoveAnimate(this);
  iRunning = false;
}

void CWaiter::OnEnterFrame() {
  // The empty check also protects the modulo below from a zero divisor.
  if (isDispose || !iRunning || iCircles.empty()) return;
  if (++iCount >= TIME_SHAPE) {
    iCount = 0;
    iCurrent = (iCurrent + 1) % int(iCircles.size());
  }
  for (int i = 0; i < int(iCircles.size()); ++i) {
    auto& c = iCircles[size_t(i)];
    if (i == iCurrent) {
      if (c->_alpha() < 1) c->_alpha(1);
    } else if (c->_alpha() > ALPHA_MIN) {
      c->_alpha(c->_alpha() - DA);
    }
  }
}

void CWaiter::Free() {
  Stop();
  SSprite::Free();
}

}  // namespace APPLICATION::OBJECT
