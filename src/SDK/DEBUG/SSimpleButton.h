/*
 * Holds the state behind a clickable rectangle. flag_loop, fixed at construction, chooses between
 * one call per click and repeated calls while held; iDown serves the first way, and flag_wait with
 * iTimeLastCall the second. Enable and Disable can alternate freely, while isDispose is never
 * taken back and stops Press for good.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "SDK/CORE/IDisplay.h"
#include "platform/Bitmap.h"
#include "platform/classic/Node.h"

namespace SDK::DEBUG {

// A developer button of the classic layer: a rectangle with a caption that calls a function
// when clicked, or in repeat mode at the press and then every `delay` ms while held.
class SSimpleButton : public platform::classic::Container, public CORE::IAnimate {
  S_CLASS(SSimpleButton, platform::classic::Container, "SDK.DEBUG")

  static constexpr int BTN_WIDTH = 90;
  static constexpr int BTN_HEIGHT = 20;
  // Shared by the buttons and read at each draw, so a change shows once a button is redrawn.
  static uint32_t BUTTON_FILL_ENABLE, BUTTON_LINE_ENABLE, BUTTON_FILL_DISABLE, BUTTON_LINE_DISABLE;

  using FuncPress = std::function<void(const platform::SValue&)>;

  SSimpleButton(std::string aCaption, FuncPress aFuncPress, platform::SValue aParam = {}, double aWidth = BTN_WIDTH,
                double aHeight = BTN_HEIGHT, bool a_flag_loop = false, int a_delay_press = 150);

  void OnEnterFrame() override;
  int GetTimeClick() const;
  void AddBitmap(const platform::SRef<platform::Bitmap>& bmp, double sc, double dx = 0, double dy = 0,
                 bool aClearGraphics = false, double aAlpha = 1);
  void AddText(const std::string& aText, double sc, const std::string& fontName, int size, uint32_t color = 0,
               double dx = 0, double dy = 0);
  void Enable();
  void Disable();
  bool IsEnable() const { return isEnable; }
  bool IsDisable() const { return !isEnable; }
  double _x() const;
  void _x(double v);
  double _y() const;
  void _y(double v);
  const std::string& caption() const { return iCaption; }
  bool isRepeating() const { return flag_wait; }

  void Free() { dispose(); }
  void dispose();
  bool IsReleased() const override { return isDispose; }

  platform::SValue iUserData;

  void draw(cairo_t* cr) override;
  bool hitTestLocal(double x, double y) const override;

 protected:
  void Construct() override;

 private:
  bool Contains(double stageX, double stageY) const;
  void Press();
  void StartRepeat();
  void StopRepeat();
  // Paints nothing itself: it requests a redraw and brings back a face that AddBitmap had cleared.
  void DrawFace() { iFaceCleared = false; invalidate(); }

  FuncPress iFuncPress;
  platform::SValue iParam;
  // True when no parameter was given, in which case the button passes itself. A flag is kept
  // because a reference to itself in iParam would keep the button alive.
  bool iParamIsSelf;
  std::string iCaption;
  // In design units, unlike the node's own x and y.
  double iW, iH;
  bool flag_loop;
  bool flag_wait = false;
  int iTimeClick = 0, iTimeLastCall = 0;
  int iDelayPress;
  bool isEnable = true;
  bool isDispose = false;
  bool iFaceCleared = false;
  bool iDown = false;
  // 0 stands for no listener.
  platform::ListenerId iStageDown = 0, iStageUp = 0, iRepeatUp = 0;
};

}  // namespace SDK::DEBUG
