#pragma once
// Smoke puffs from the front of a moving engine, stepped with the simulation. The puffs are
// plain data; the board's view draws them.
#include <vector>

namespace APPLICATION::GAME {
class CTrain;
}

namespace APPLICATION::GAME::EFFECT {

class CSmog {
 public:
  static constexpr int TIME_MIN = 7, TIME_MAX = 7;
  static constexpr double ROTATE_MIN = 0.1, ROTATE_MAX = 0.2;
  static constexpr double ALPHA_MIN = 0.012, ALPHA_MAX = 0.012;
  static constexpr double SCALE_MIN = 0.0028, SCALE_MAX = 0.028;
  static constexpr double START_SCALE = 0.1;

  struct QParticle {
    double x = 0, y = 0;
    double rotation = 0, scale = START_SCALE, alpha = 1;
    double iRotate = 0, iScale = 0, iAlpha = 0;
    unsigned serial = 0;  // lets a view follow a puff from step to step
  };

  explicit CSmog(const CTrain* aTrain) : iTrain(aTrain) {}

  void OnEnterFrame();
  void Free() {
    iListParticles.clear();
    iTrain = nullptr;
  }
  const std::vector<QParticle>& particles() const { return iListParticles; }

 private:
  const CTrain* iTrain;
  int iTimeNextParticle = 0;
  unsigned iSerial = 0;
  std::vector<QParticle> iListParticles;
};

}  // namespace APPLICATION::GAME::EFFECT
