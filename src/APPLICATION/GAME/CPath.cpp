/*
 * Turns a line's authored schedule into step counts and answers the questions moving cars ask of
 * it. Delays and intervals are converted from seconds using the frame rate, then scaled by the
 * difficulty factor, which must be set before the schedule is read. Wagon counts and intervals are
 * used in rotation as trains are released. The race and the info are references, so the level data
 * must outlive the line.
 */
#include "APPLICATION/GAME/CPath.h"

#include <algorithm>
#include <cmath>

#include "APPLICATION/GAME/CFork.h"
#include "APPLICATION/GAME/CVagon.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/MATH/SMath.h"

namespace APPLICATION::GAME {

using SDK::DEBUG::SLoger;
using SDK::MATH::SMath;

namespace {

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
int RoundHalfUp(double v) { return SMath::ToInt(std::floor(v + 0.5)); }

}  // namespace

CPath::CPath(const DATA::CInfoLine& aInfo, int aNumPath, const DATA::CInfoLevel& aLevel, int aDifficult,
             const DATA::CScreen* aScreen, const std::vector<platform::Rect>& aMask)
    : iRace(aInfo.race), iNumPath(aNumPath), iInfo(aInfo), iFPS(aLevel.iFPS), iDifficult(aDifficult) {
  double factor = 0;
  if (aLevel.iDiff) {
    bool ok = true;
    auto entries = DATA::CInfoLevel::ParseList(*aLevel.iDiff, 0, ok);
    if (aDifficult >= 0 && aDifficult < int(entries.size())) {
      factor = entries[std::size_t(aDifficult)];
      // A factor must shorten or stretch time, never reverse or stop it.
      if (!(factor > 0)) factor = 0;
    }
  }
  if (factor == 0) factor = DATA::CInfoLevel::GetDifficultMutator(aDifficult);
  iDifficultMutator = factor;
  SLoger::LOG("CPath.AnaliseDifficulte, iDifficultMutator = " + std::to_string(factor));
  ReadSchedule();
  const DATA::CScreen& screen = aScreen ? *aScreen : aLevel.iScreen;
  const double left = -screen.x + 25, top = -screen.y + 20;
  const double right = -screen.x + screen.stageWidth - 25, bottom = -screen.y + screen.stageHeight - 20;
  int found = 0;
  // Fallback for a line with fewer than three usable points on the screen.
  if (!iRace.empty()) iCountdownPoint = {iRace.back().x, iRace.back().y};
  for (const auto& p : iRace) {
    if (!(p.x >= left && p.x < right && p.y >= top && p.y < bottom)) continue;
    bool masked = false;
    for (const auto& r : aMask) masked = masked || r.contains(p.x, p.y);
    // The count goes up only for unmasked points, because the masked test short-circuits it.
    if (masked || ++found < 3) continue;
    iCountdownPoint = {p.x, p.y};
    break;
  }
}

void CPath::ReadSchedule() {
  iSkipTrain = iInfo.skip;
  iNumTrainValue = iInfo.train;
  // The factor scales the authored delay only; the lead-in added for this screen is not
  // scaled, so the screen's shape does not change the timing on any difficulty.
  const int authored = RoundHalfUp(iInfo.delay * iFPS);
  // With a delay of 2, a lead-in of 0.5, 60 frames and factor 1.5, authored is 120 and the lead-in
  // 30, so the timer is 180 + 30 = 210.
  const int leadIn = RoundHalfUp((iInfo.delay + iInfo.delayLeadIn) * iFPS) - authored;
  iTimerValue = SMath::ToInt(authored * iDifficultMutator) + leadIn;
  iListVagon = iInfo.vagon;
  if (iListVagon.empty()) iListVagon.push_back(NUM_VAGON_DEFAULT);
  // Starts on the last entry because the getter advances before it reads, so the first train takes
  // entry 0. The default pushed above keeps the modulo from dividing by zero.
  iCurVagon = int(iListVagon.size()) - 1;
  const std::vector<double>* times = &iInfo.time;
  if (iDifficult == 0 && iInfo.timeEasy) times = &*iInfo.timeEasy;
  else if (iDifficult == 1 && iInfo.timeMedium) times = &*iInfo.timeMedium;
  iListTime.clear();
  for (double t : *times) iListTime.push_back(RoundHalfUp(t * iFPS));
  // A gap of 0 releases the next train on the following step.
  if (iListTime.empty()) iListTime.push_back(0);
  iCurTime = int(iListTime.size()) - 1;
}

void CPath::InitSimafors(const std::vector<DATA::CInfoSimafor>& aList, int& aNextID, CTurnRecord* aRecord) {
  const int last = std::max(0, int(iRace.size()) - 1);
  for (auto info : aList) {
    // Keeps a stop position beyond the race on its last point. The info is a copy, so the level
    // data stays unchanged.
    info.n = std::clamp(info.n, 0, last);
    iListSimafor.push_back(std::make_unique<CSimafor>(info, aNextID++, aRecord));
  }
}

void CPath::AddFork(CFork* aFork) { iForks.push_back({aFork, aFork->GetStartPos()}); }

CSimafor* CPath::IsCanSimafor(double aNow, double aNext) const {
  for (const auto& s : iListSimafor)
    if (!s->IsCanMove(aNow, aNext)) return s.get();
  return nullptr;
}

bool CPath::IsCanFork(double aNow, double aNext, CVagon& aCar) const {
  for (const auto& f : iForks) {
    CFork* fork = f.iFork;
    // Busy only changes the look; a fork already shown busy needs no new check.
    if (fork->IsMultyPath() && !fork->IsBusy() && !fork->IsFree()) fork->Busy();
    // Both ends are inclusive, so a car standing exactly on the junction crosses. The branch is
    // read at this moment, so each car follows the setting in force when it crosses.
    if (aNow <= f.iPoint && f.iPoint <= aNext) {
      CPath* end = fork->GetEndPath();
      if (end && end != this) {
        aCar.iNumPath = end->iNumPath;
        aCar.iPos = fork->GetEndPos();
        return true;
      }
      // With no other line to enter, the car stays on this one and runs on past its end.
      return false;
    }
  }
  return false;
}

int CPath::GetNumVagon() {
  iCurVagon = (iCurVagon + 1) % int(iListVagon.size());
  return iListVagon[std::size_t(iCurVagon)];
}

void CPath::CalcTime() {
  iCurTime = (iCurTime + 1) % int(iListTime.size());
  // Bypasses the setter, so the countdown is not refreshed until the next step. An interval of 300
  // steps at factor 0.5 becomes 150.
  iTimerValue = SMath::ToInt(iListTime[std::size_t(iCurTime)] * iDifficultMutator);
}

CSimafor* CPath::GetSimaforByRecName(int aID) const {
  for (const auto& s : iListSimafor)
    if (s->GetNameRec() == aID) return s.get();
  return nullptr;
}

void CPath::iTimer(int v) {
  iTimerValue = v;
  if (!HasCountdown()) return;
  // At 60 frames, 90 steps show 2 and 89 show 1.
  iCurCounter = RoundHalfUp(double(v) / iFPS);
  iCounterShown = iNumTrainValue > 0;
}

void CPath::iNumTrain(int v) {
  iNumTrainValue = v;
  if (v <= 0) iCounterShown = false;
}

void CPath::Replay() {
  // Must come first, since the train count tested below is restored here.
  ReadSchedule();
  // Shown again with its last number until the next refresh.
  iCounterShown = HasCountdown() && iCurCounter >= 0 && iNumTrainValue > 0;
  for (auto& s : iListSimafor) s->Replay();
}

}  // namespace APPLICATION::GAME
