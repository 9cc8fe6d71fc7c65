/*
 * Centres the flash picture on the sprite's origin, so that it grows from its middle, and starts
 * the growing and fading tweens together.
 */
#include "APPLICATION/GAME/EFFECT/CBang.h"

#include "SDK/ANIMATORS/STransit.h"
#include "SDK/ANIMATORS/STween.h"
#include "SDK/LOADER/SResource.h"

namespace APPLICATION::GAME::EFFECT {

using SDK::ANIMATORS::STransit;
using SDK::ANIMATORS::STween;

void CBang::Construct() {
  SSprite::Construct();
  mouseEnabled(false);
  if (auto* res = SDK::LOADER::SResource::instance())
    if (auto img = res->GetBitmap("particle_bang")) {
      img->_smoothing(true);
      img->_x(-img->_width() / 2);
      img->_y(-img->_height() / 2);
      addChild(img);
    }
  _scale(SCALE_MIN);
  auto self = Self<CBang>();
  STween::Tween(self, "_scale", SCALE_MAX, TIME_SCALE, STransit::EASE_OUT_SINE);
  // A weak reference, so the callback does not keep the flash alive. The fade is the longer tween,
  // so its end removes the sprite.
  std::weak_ptr<CBang> weak = self;
  STween::Tween(self, "_alpha", 0, TIME_ALPHA, STransit::EASE_OUT_SINE, [weak] {
    if (auto s = weak.lock(); s && !s->IsReleased()) s->removeFromParent();
  });
}

}  // namespace APPLICATION::GAME::EFFECT
