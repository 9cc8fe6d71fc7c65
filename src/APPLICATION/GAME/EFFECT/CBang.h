#pragma once
// The flash of a crash: grows from 0.1 to 1.3 in 0.6 s and fades out in 0.7 s on the tween
// engine's clock, then leaves its layer.
#include "SDK/CORE/SSprite.h"

namespace APPLICATION::GAME::EFFECT {

class CBang : public SDK::CORE::SSprite {
  S_CLASS(CBang, SDK::CORE::SSprite, "APPLICATION.GAME.EFFECT")

 public:
  static constexpr double SCALE_MIN = 0.1;
  static constexpr double SCALE_MAX = 1.3;
  static constexpr double TIME_SCALE = 0.6;
  static constexpr double TIME_ALPHA = 0.7;

 protected:
  void Construct() override;
};

}  // namespace APPLICATION::GAME::EFFECT
