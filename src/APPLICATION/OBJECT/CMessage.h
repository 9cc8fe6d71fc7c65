#pragma once
// A one-line banner: fades in over 20 rendered frames, holds, fades out, calls its owner back
// and leaves its parent. Counts only frames in which its owner's pause hook says "running".
#include <cstdint>
#include <functional>
#include <string>

#include "SDK/CORE/IDisplay.h"
#include "SDK/CORE/SSprite.h"
#include "platform/Object.h"

namespace APPLICATION::OBJECT {

class CMessage : public SDK::CORE::SSprite, public SDK::CORE::IAnimate {
  S_CLASS(CMessage, SDK::CORE::SSprite, "APPLICATION.OBJECT")

 public:
  static constexpr int STATE_SHOW = 0;
  static constexpr int STATE_NORM = 1;
  static constexpr int STATE_CLOSE = 2;
  static constexpr double DA = 0.05;

  using CallFunc = std::function<void(const platform::SValue&)>;
  using PauseFunc = std::function<bool()>;
  // Makes the banner's text field (font, size, colour, centred in a box of the given width)
  // with its top-left corner at the origin; installed by the text system.
  static inline std::function<platform::SRef<SDK::CORE::SSprite>(const std::string& aText, const std::string& aFont,
                                                                 int aSize, std::uint32_t aColor, double aWidth)>
      sMakeTextField;

  // `aSize` and `aColor` are the text format's size and colour; `aTime` the hold in frames
  // (negative: hold for ever).
  CMessage(std::string aMessage, int aSize, std::uint32_t aColor, int aTime, bool aAutoClose, CallFunc aCallFunc,
           platform::SValue aParam, PauseFunc aPauseFunc);

  void AddMessage(const std::string& aMessage, int aSize, std::uint32_t aColor);
  void OnEnterFrame() override;
  void Stop();
  int state() const { return iState; }
  void Free() override;

 protected:
  void Construct() override;

 private:
  void Close();

  std::string iText;
  int iSize;
  std::uint32_t iColor;
  CallFunc iCallFunc;
  platform::SValue iParam;
  bool iAutoClose;
  int iTimer;
  int iState = STATE_SHOW;
  PauseFunc iPauseFunc;
  bool iOnList = false;
  bool iStopped = false;
};

}  // namespace APPLICATION::OBJECT
