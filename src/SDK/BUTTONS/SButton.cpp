/*
 * Turns pointer events on a hit area into button states and callbacks. Listen binds four events to
 * the handlers, which pick the enabled or disabled form of a state and pass it to setState; that
 * calls the matching callback. A press is completed in OnUp, and Free cuts both callbacks and
 * listeners.
 */
#include "SDK/BUTTONS/SButton.h"

#include "SDK/CORE/SEventName.h"

namespace SDK::BUTTONS {

using CORE::SEventName;

SButton::SButton(Callback aFuncPress, Callback aFuncDown, Callback aFuncUp, Callback aFuncOut, Callback aFuncOver) {
  registerFunc(std::move(aFuncPress), std::move(aFuncDown), std::move(aFuncUp), std::move(aFuncOut),
               std::move(aFuncOver));
}

void SButton::Construct() {
  CORE::SSprite::Construct();
  InitHitArea();
  // This already calls funcOut, so the callback must cope with a button still being constructed.
  setState(STATE_OUT);
}

void SButton::registerFunc(Callback aFuncPress, Callback aFuncDown, Callback aFuncUp, Callback aFuncOut,
                           Callback aFuncOver) {
  funcPress = std::move(aFuncPress);
  funcDown = std::move(aFuncDown);
  funcUp = std::move(aFuncUp);
  funcOut = std::move(aFuncOut);
  funcOver = std::move(aFuncOver);
}

void SButton::InitHitArea() { setHit(this); }

void SButton::Listen(bool on) {
  if (!iHit) return;
  const std::string* types[] = {&SEventName::ROLL_OVER, &SEventName::ROLL_OUT, &SEventName::MOUSE_DOWN,
                                &SEventName::MOUSE_UP};
  if (!on) {
    for (auto* t : types) iHit->removeEventListener(*t);
    return;
  }
  // The button may be freed by its own callback: the listeners hold it weakly and keep it
  // alive while one of them runs.
  auto weak = WeakSelf<SButton>();
  auto bind = [weak](void (SButton::*fn)()) {
    return [weak, fn](platform::Event&) {
      // The locked reference lasts until the handler returns, and a button that was freed but is
      // still referenced ignores the event.
      if (auto self = weak.lock(); self && !self->isFree) ((*self).*fn)();
    };
  };
  iHit->addEventListener(SEventName::ROLL_OVER, bind(&SButton::OnRollOver));
  iHit->addEventListener(SEventName::ROLL_OUT, bind(&SButton::OnRollOut));
  iHit->addEventListener(SEventName::MOUSE_DOWN, bind(&SButton::OnDown));
  iHit->addEventListener(SEventName::MOUSE_UP, bind(&SButton::OnUp));
}

void SButton::setHit(CORE::SSpriteBase* aHit) {
  // The listeners must leave the old area before iHit changes, as Listen reaches only the current
  // one.
  Listen(false);
  iHit = aHit ? aHit : this;
  Listen(true);
}

// The disabled states are stored but call nothing.
void SButton::setState(int aState) {
  iState = aState;
  if (aState == STATE_OUT) callFunc(funcOut);
  else if (aState == STATE_OVER) callFunc(funcOver);
  else if (aState == STATE_DOWN) callFunc(funcDown);
}

void SButton::setEnable(bool aEnable) {
  iEnable = aEnable;
  setState(aEnable ? STATE_OUT : STATE_DISABLE_OUT);
}

void SButton::callFunc(const Callback& aFunc) {
  if (!aFunc) return;
  auto fn = aFunc;  // the callback may replace or clear the callbacks
  fn(*this);
}

void SButton::OnRollOver() {
  iOver = true;
  setState(iEnable ? STATE_OVER : STATE_DISABLE_OVER);
}

void SButton::OnRollOut() {
  iOver = false;
  setState(iEnable ? STATE_OUT : STATE_DISABLE_OUT);
}

void SButton::OnDown() { setState(iEnable ? STATE_DOWN : STATE_DISABLE_DOWN); }

void SButton::OnUp() {
  // A release counts as a press only if the button is still down. Rolling out resets the state, so
  // pressing, leaving, returning and releasing ends in funcUp without a click.
  if (iState != STATE_DOWN && iState != STATE_DISABLE_DOWN) {
    callFunc(funcUp);
    return;
  }
  if (iEnable) {
    clickButton();
    if (isFree) return;  // freed by its own press: nothing more happens
    // iEnable is read again because the click may have disabled the button.
    setState(iEnable ? STATE_OVER : STATE_DISABLE_OVER);
  } else {
    setState(STATE_DISABLE_OVER);
  }
}

void SButton::Free() {
  if (isFree) return;
  registerFunc();
  // Needs iHit, so it comes before the pointer is cleared.
  Listen(false);
  iHit = nullptr;
  CORE::SSprite::Free();
}

}  // namespace SDK::BUTTONS
