#pragma once
// The engine of a train: its wagons, speed samples with eased stop and start ramps, its
// state, and its smoke.
#include <deque>
#include <memory>
#include <vector>

#include "APPLICATION/DATA/CInfoTrain.h"
#include "APPLICATION/GAME/CVagon.h"
#include "APPLICATION/GAME/EFFECT/CSmog.h"

namespace APPLICATION::GAME {

class CSimafor;

class CTrain : public CVagon {
 public:
  static constexpr int STATE_MOVE = 0, STATE_STOP = 1, STATE_BANG = 2;
  static constexpr double TRAIN_LENGTH = 37.5;
  static constexpr double TRAIN_WIDTH = 15.625;
  static constexpr double VAGON_STEP = 6.25;
  static constexpr double SPEED = 0.6;
  // `aID`: its creation index on its board.
  CTrain(int aNumVagon, CManagerPath* aManager, int aID = 0);

  bool IsEngine() const override { return true; }

  std::vector<std::unique_ptr<CVagon>> iListVagon;
  DATA::CInfoTrain iInfoTrain;
  int iID = 0;
  int iStartPath = 0;  // the line that released the train

  void CalcVagonPositions();
  void CalcPosition();
  double GetSpeed();
  int GetState() const { return iState; }
  bool isBang() const { return iState == STATE_BANG; }
  void StopTrain(CSimafor* aSimafor);
  void WaitStart();
  void Bang();
  void OnEnterFrame() { iParticles.OnEnterFrame(); }
  const EFFECT::CSmog& smoke() const { return iParticles; }
  // Samples still to be used (the last one is kept).
  const std::deque<double>& speeds() const { return iListSpeed; }

 private:
  void SetState(int aState);

  std::deque<double> iListSpeed{SPEED};
  int iState = STATE_MOVE;
  CSimafor* iSimaforStop = nullptr;
  EFFECT::CSmog iParticles;
};

}  // namespace APPLICATION::GAME
