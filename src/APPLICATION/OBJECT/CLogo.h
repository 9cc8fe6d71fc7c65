#pragma once
// The maker's logo place on the loading screen and the main menu: empty in this build, it
// ignores its position, draws nothing and takes no touches.
#include "SDK/CORE/SSprite.h"

namespace APPLICATION::OBJECT {

class CLogo : public SDK::CORE::SSprite {
  S_CLASS(CLogo, SDK::CORE::SSprite, "APPLICATION.OBJECT")

 public:
  CLogo(double ax = 0, double ay = 0) { (void)ax, (void)ay; }
};

}  // namespace APPLICATION::OBJECT
