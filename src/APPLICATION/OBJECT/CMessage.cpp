/*
 * Runs a banner as a small state machine stepped by the application's frame list: show, hold,
 * close. Construct registers the banner, OnEnterFrame advances alpha or the timer, and Close ends
 * the run by calling the owner back. Stop is final, since nothing clears iStopped again.
 */
#include "APPLICATION/OBJECT/CMessage.h"

#include <algorithm>

#include "CGlobal.h"
#include "SDK/CORE/SApplication.h"

namespace APPLICATION::OBJECT {

using SDK::CORE::SApplication;

namespace {
// Twenty steps of 0.05 do not sum to exactly 1 in binary; a banner still takes 20 frames.
constexpr double kEps = 1e-9;
}  // namespace

CMessage::CMessage(std::string aMessage, int aSize, std::uint32_t aColor, int aTime, bool aAutoClose,
                   CallFunc aCallFunc, platform::SValue aParam, PauseFunc aPauseFunc)
    : iText(std::move(aMessage)),
      iSize(aSize),
      iColor(aColor),
      iCallFunc(std::move(aCallFunc)),
      iParam(std::move(aParam)),
      iAutoClose(aAutoClose),
      iTimer(aTime),
      iPauseFunc(std::move(aPauseFunc)) {}

void CMessage::Construct() {
  SSprite::Construct();
  _alpha(0);
  AddMessage(iText, iSize, iColor);
  // Without an application nothing is registered, and the banner stays at alpha 0 unless someone
  // steps it directly.
  if (SApplication::sInstance) {
    SApplication::sInstance->AddAnimateByRender(this);
    iOnList = true;
  }
}

void CMessage::AddMessage(const std::string& aMessage, int aSize, std::uint32_t aColor) {
  using SDK::TEXT::STextField;
  const double width = SApplication::WIDTH > 0 ? SApplication::WIDTH : 800;
  auto tf = platform::Create<STextField>(CGlobal::FONT_GPU_SHADOW, aSize, aColor, STextField::ALIGN_CENTER, width);
  tf->_text(aMessage);
  tf->_x(-width / 2);
  // The height is read after the text is set, because it depends on it.
  tf->_y(-tf->_textHeight() / 2);
  addChild(tf);
  iTexts.push_back(tf);
}

void CMessage::OnEnterFrame() {
  if (iStopped || (iPauseFunc && iPauseFunc())) return;
  switch (iState) {
    case STATE_SHOW: {
      double a = _alpha() + DA;
      if (a >= 1 - kEps) {
        _alpha(1);
        iState = STATE_NORM;
        // A negative time must leave here: the next state would count it as run out and start
        // closing.
        if (iTimer < 0) Stop();
      } else {
        _alpha(a);
      }
      break;
    }
    case STATE_NORM:
      // A time of 30 holds for 30 steps, so the whole banner takes 20 + 30 + 20. Times 0 and 1
      // both hold for one step.
      if (--iTimer <= 0) iState = STATE_CLOSE;
      break;
    case STATE_CLOSE: {
      double a = _alpha() - DA;
      if (a <= kEps) {
        _alpha(0);
        visible(false);
        Close();
      } else {
        _alpha(a);
      }
      break;
    }
  }
}

void CMessage::Close() {
  Stop();
  // The callback may release the banner's owner; hold ourselves for the rest of the call.
  auto keep = Self<CMessage>();
  if (iCallFunc) iCallFunc(iParam);
  // The callback may already have released the banner, hence the check. Without iAutoClose it
  // stays in its parent, invisible.
  if (iAutoClose && !IsReleased()) removeFromParent();
}

void CMessage::Stop() {
  iStopped = true;
  if (iOnList && SApplication::sInstance) SApplication::sInstance->RemoveAnimate(this);
  iOnList = false;
}

void CMessage::Free() {
  Stop();
  iCallFunc = nullptr;
  iPauseFunc = nullptr;
  iTexts.clear();
  SSprite::Free();
}

}  // namespace APPLICATION::OBJECT
