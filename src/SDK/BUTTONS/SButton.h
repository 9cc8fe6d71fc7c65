/*
 * Keeps the state, caption, enable flag and callbacks that concrete buttons share. Presses pass
 * through the virtual clickButton, which hands funcPress to callFunc, so a subclass can change
 * what a click does. Looks are left to subclasses: RefreshView is empty here and setState is
 * virtual, so they can follow a state change with their own drawing.
 */
#pragma once
// The touch button: a container that follows the pointer events of its hit object through six
// states and calls up to five callbacks of its owner.
#include <functional>

#include "SDK/CORE/SSprite.h"

namespace SDK::BUTTONS {

class SButton : public CORE::SSprite {
  S_CLASS(SButton, CORE::SSprite, "SDK.BUTTONS")
 public:
  using Callback = std::function<void(SButton&)>;

  explicit SButton(Callback aFuncPress = nullptr, Callback aFuncDown = nullptr, Callback aFuncUp = nullptr,
                   Callback aFuncOut = nullptr, Callback aFuncOver = nullptr);

  void registerFunc(Callback aFuncPress = nullptr, Callback aFuncDown = nullptr, Callback aFuncUp = nullptr,
                    Callback aFuncOut = nullptr, Callback aFuncOver = nullptr);
  const std::string& _caption() const { return iCaption; }
  virtual void _caption(const std::string& v) { iCaption = v; }
  virtual void setEnable(bool aEnable);
  bool getEnable() const { return iEnable; }
  bool isOver() const { return iOver; }
  void Pos(double ax, double ay) {
    _x(ax);
    _y(ay);
  }
  virtual void RefreshView() {}
  void Free() override;

  // The disabled states repeat the enabled ones three higher: STATE_OVER 1 becomes
  // STATE_DISABLE_OVER 4. STATE_NONE is the value held before a first state is set.
  static constexpr int STATE_NONE = -1, STATE_OUT = 0, STATE_OVER = 1, STATE_DOWN = 2, STATE_DISABLE_OUT = 3,
                       STATE_DISABLE_OVER = 4, STATE_DISABLE_DOWN = 5;
  int getState() const { return iState; }

 protected:
  void Construct() override;
  virtual void InitHitArea();
  void setHit(CORE::SSpriteBase* aHit);
  virtual void setState(int aState);
  virtual void clickButton() { callFunc(funcPress); }
  void callFunc(const Callback& aFunc);

  int iState = STATE_NONE;
  std::string iCaption;
  Callback funcPress, funcOut, funcOver, funcDown, funcUp;

 private:
  void OnRollOver();
  void OnRollOut();
  void OnDown();
  void OnUp();
  void Listen(bool on);

  bool iEnable = true;
  // A plain pointer keeps nothing alive, so the hit object must be owned elsewhere.
  CORE::SSpriteBase* iHit = nullptr;
  bool iOver = false;
};

}  // namespace SDK::BUTTONS
