#pragma once
// Asks for a new player's name and makes the profile. In new mode (no profile left) the
// screen cannot be left without a name and saves the store; in add mode Cancel leaves and
// nothing is saved.
#include <string>

#include "SDK/BUTTONS/SButtonBitmap.h"
#include "SDK/CORE/SWindow.h"
#include "SDK/TEXT/STextField.h"

namespace APPLICATION::WINDOW {

class CWndNewPlayer : public SDK::CORE::SWindow, public SDK::CORE::IAnimate {
  S_CLASS_FACTORY(CWndNewPlayer, SDK::CORE::SWindow, "APPLICATION.WINDOW")
 public:
  static constexpr int TYPE_NEW = 0;
  static constexpr int TYPE_ADD = 1;
  static constexpr int TIME_MESSAGE = 5000;
  static inline const std::string CHAR_LIST = "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM1234567890_ ";
  // The longest name (CHAR_MAX is the C library's macro).
  static constexpr int CHAR_MAX_NAME = 12;

  explicit CWndNewPlayer(const platform::SParams& aP);

  // Whether a name may be given to a profile: 1 to CHAR_MAX_NAME characters of CHAR_LIST.
  static bool IsValidName(const std::string& aName);

  void OnEnterFrame() override;
  void Free() override;
  bool IsReleased() const override { return isDispose; }

  int type() const { return iType; }
  bool messageShown() const { return iTimer != -1; }
  const platform::SRef<SDK::TEXT::STextField>& msg() const { return iMsg; }
  const platform::SRef<SDK::TEXT::STextField>& nameField() const { return iNameField; }
  platform::SRef<SDK::BUTTONS::SButtonBitmap> btnOK, btnCancel;

 protected:
  void Init() override;

 private:
  void OnPress(SDK::BUTTONS::SButton& aButton);
  void OnKeyDown(int aKeyCode);
  void clickOK();
  void clickCancel();
  void showMessage();

  platform::SRef<SDK::TEXT::STextField> iMsg, iNameField;
  int iTimer = -1;
  int iType;
  platform::ListenerId iKeyListener = 0;
};

}  // namespace APPLICATION::WINDOW
