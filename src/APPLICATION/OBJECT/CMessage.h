#pragma once
// A one-line banner: fades in over 20 rendered frames, holds, fades out, calls its owner back
// and leaves its parent. Counts only frames in which its owner's pause hook says "running".
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "SDK/CORE/IDisplay.h"
#include "SDK/CORE/SSprite.h"
#include "SDK/TEXT/STextField.h"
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

  // `aSize` and `aColor` are the text format's size and colour; `aTime` the hold in frames
  // (negative: hold for ever).
  CMessage(std::string aMessage, int aSize, std::uint32_t aColor, int aTime, bool aAutoClose, CallFunc aCallFunc,
           platform::SValue aParam, PauseFunc aPauseFunc);

  // Adds a text in the game's shadowed face, centred on the banner's origin.
  void AddMessage(const std::string& aMessage, int aSize, std::uint32_t aColor);
  void OnEnterFrame() override;
  void Stop();
  int state() const { return iState; }
  const std::vector<platform::SRef<SDK::TEXT::STextField>>& texts() const { return iTexts; }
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
  std::vector<platform::SRef<SDK::TEXT::STextField>> iTexts;
};

}  // namespace APPLICATION::OBJECT
