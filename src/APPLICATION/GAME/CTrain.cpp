/*
 * Keeps an engine's state and speed and derives its wagons' positions from its own. Each switch to
 * moving or stopping replaces the queue of speed samples with an eased ramp, which GetSpeed hands
 * out one call at a time. CalcVagonPositions has to run before CalcPosition, which reads the last
 * wagon to find the train's tail.
 */
#include "APPLICATION/GAME/CTrain.h"

#include "APPLICATION/GAME/CGameSound.h"
#include "APPLICATION/GAME/CManagerPath.h"
#include "APPLICATION/GAME/CSimafor.h"
#include "SDK/ANIMATORS/STransit.h"
#include "SDK/ANIMATORS/STween.h"

namespace APPLICATION::GAME {

using SDK::ANIMATORS::STransit;
using SDK::ANIMATORS::STween;

CTrain::CTrain(int aNumVagon, CManagerPath* aManager, int aID) : CVagon(aManager), iParticles(this) {
  // (37.5 + 6.25) / 1.25 gives 35 race indices.
  iLength = int((TRAIN_LENGTH + VAGON_STEP) / 1.25);
  iID = aID;
  for (int k = 1; k <= aNumVagon; ++k) {
    auto v = std::make_unique<CVagon>(aManager);
    // Wagons trail the engine by 40, 85, 130 and so on.
    v->iDistance = 40 + 45.0 * (k - 1);
    iListVagon.push_back(std::move(v));
  }
}

void CTrain::CalcVagonPositions() {
  for (auto& v : iListVagon) {
    v->iNumPath = iNumPath;
    v->iPos = iPos - v->iDistance;
  }
}

void CTrain::CalcPosition() {
  const CVagon& last = iListVagon.empty() ? static_cast<const CVagon&>(*this) : *iListVagon.back();
  iInfoTrain.iPathBegin = iNumPath;
  iInfoTrain.iPosBegin = GetBeginPos();
  iInfoTrain.iPathEnd = last.iNumPath;
  iInfoTrain.iPosEnd = last.GetEndPos();
}

double CTrain::GetSpeed() {
  // The last sample stays queued as the steady speed, so the queue never runs empty.
  if (iListSpeed.size() == 1) return iListSpeed.front();
  double v = iListSpeed.front();
  iListSpeed.pop_front();
  return v;
}

void CTrain::SetState(int aState) {
  // A crash is final: no later call leaves STATE_BANG.
  if (iState == STATE_BANG || iState == aState) return;
  iState = aState;
  // Read before assign() below discards the old samples.
  const double start = iListSpeed.back();
  if (aState == STATE_MOVE) {
    auto list = STween::CalcTween(STransit::EASE_OUT_SINE, start, SPEED, 1);
    iListSpeed.assign(list.begin(), list.end());
  } else if (aState == STATE_STOP) {
    auto list = STween::CalcTween(STransit::EASE_IN_SINE, start, 0, 1);
    iListSpeed.assign(list.begin(), list.end());
  }
  if (iListSpeed.empty()) iListSpeed.push_back(aState == STATE_MOVE ? SPEED : 0);
}

void CTrain::StopTrain(CSimafor* aSimafor) {
  if (iState == STATE_BANG) return;
  iSimaforStop = aSimafor;
  SetState(STATE_STOP);
  CGameSound::PlayOnce("train_stop");
}

void CTrain::WaitStart() {
  if (iState != STATE_STOP) return;
  // A red semaphore holds the train; a stop without one ends at the next call.
  if (iSimaforStop && iSimaforStop->GetColor() == CSimafor::COLOR_RED) return;
  SetState(STATE_MOVE);
  iSimaforStop = nullptr;
  CGameSound::PlayOneOf({"train_start_1m", "train_start_2m", "train_start_3m", "train_start_4m"});
}

void CTrain::Bang() { SetState(STATE_BANG); }

}  // namespace APPLICATION::GAME
