#pragma once
// A developer overlay for trying level changes: the XML of the current level in a large text
// field, Apply replaces that level in the level list and plays it again, Close hides it.
// Drawn on the classic layer over the design area.
#include <string>

#include "SDK/DEBUG/SSimpleButton.h"
#include "platform/classic/Node.h"
#include "platform/classic/TextView.h"

namespace APPLICATION::OBJECT {

class CEditor : public platform::classic::Container {
  S_CLASS(CEditor, platform::classic::Container, "APPLICATION.OBJECT")

  // Shows the level text under a heading comment naming the current level.
  void ReadLevel(const std::string& aLevel);
  void Free();
  bool IsReleased() const override { return isDispose; }

  const platform::SRef<SDK::DEBUG::SSimpleButton>& iApplyButton() const { return iApply; }
  const platform::SRef<SDK::DEBUG::SSimpleButton>& iCloseButton() const { return iClose; }
  const platform::SRef<platform::classic::TextView>& editor() const { return iEditor; }
  // Why the last Apply changed nothing; empty after a good one.
  std::string message() const { return iMsg ? iMsg->text() : std::string(); }

 protected:
  void Construct() override;

 private:
  void OnPress(const platform::SValue& aButton);
  void Apply();
  void Hide();

  platform::SRef<SDK::DEBUG::SSimpleButton> iApply, iClose;
  platform::SRef<platform::classic::TextView> iEditor, iMsg;
  bool isDispose = false;
};

}  // namespace APPLICATION::OBJECT
