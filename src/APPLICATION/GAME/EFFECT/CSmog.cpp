/*
 * Emits and ages smoke puffs, one step per call. New puffs need a moving engine, while existing
 * ones age in every state, so a stopped train's smoke still thins out.
 */
#include "APPLICATION/GAME/EFFECT/CSmog.h"

#include <algorithm>
#include <cmath>

#include "APPLICATION/GAME/CTrain.h"
#include "SDK/MATH/SMath.h"

namespace APPLICATION::GAME::EFFECT {

using SDK::MATH::SMath;

void CSmog::OnEnterFrame() {
  // The countdown runs only while moving. It starts at 0, so the first moving step emits a puff,
  // then every seventh.
  if (iTrain && iTrain->GetState() == CTrain::STATE_MOVE && --iTimeNextParticle <= 0) {
    iTimeNextParticle = SMath::randInt(TIME_MIN, TIME_MAX);
    QParticle p;
    p.iAlpha = SMath::randNum(ALPHA_MIN, ALPHA_MAX);
    p.iRotate = SMath::randNum(ROTATE_MIN, ROTATE_MAX);
    if (SMath::randNum(0, 100) < 50) p.iRotate = -p.iRotate;
    p.iScale = SMath::randNum(SCALE_MIN, SCALE_MAX);
    const double r = iTrain->rotation() * SMath::deg;
    const double half = CTrain::TRAIN_LENGTH / 2;
    p.x = iTrain->x() + half * std::cos(r);
    p.y = iTrain->y() + half * std::sin(r);
    p.rotation = SMath::randInt(0, 360);
    p.serial = ++iSerial;
    iListParticles.push_back(p);
  }
  for (auto& p : iListParticles) {
    p.alpha -= p.iAlpha;
    p.scale += p.iScale;
    p.rotation += p.iRotate;
  }
  // At 0.012 per step a puff is gone after 84 steps.
  iListParticles.erase(std::remove_if(iListParticles.begin(), iListParticles.end(),
                                      [](const QParticle& p) { return p.alpha <= 0; }),
                       iListParticles.end());
}

}  // namespace APPLICATION::GAME::EFFECT
