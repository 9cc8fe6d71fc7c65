/*
 * Resolves a fork's branches to pairs of lines and keeps the chosen pair in the start and end
 * fields, which cars read when they cross. A tap moves on one branch if no car covers the
 * junctions, and the choice is passed down to the synced forks. The busy look works separately: a
 * car's move triggers it, and a timer polls until the junctions are free.
 */
#include "APPLICATION/GAME/CFork.h"

#include "APPLICATION/GAME/CGameSound.h"
#include "APPLICATION/GAME/CManagerPath.h"
#include "APPLICATION/GAME/CPath.h"
#include "APPLICATION/GAME/CTurnRecord.h"
#include "platform/Platform.h"

namespace APPLICATION::GAME {

CFork::CFork(const DATA::CInfoFork& aInfo, CManagerPath* aManager, int aNameRec, CTurnRecord* aRecord)
    : iID(aInfo.id), iSyncID(aInfo.sync), iNameREC(aNameRec), iManagerPath(aManager), iRecord(aRecord) {
  // Counts the branches in the level data, including those the loop below skips because a line is
  // unknown or the first race is empty.
  flag_multy_path = aInfo.lineCount > 1;
  for (const auto& br : aInfo.lines) {
    CPath* b = aManager->GetPathByID(br.begin);
    CPath* e = aManager->GetPathByID(br.end);
    if (!b || !e || b->iRace.empty()) continue;
    iListLine.push_back({b, int(b->iRace.size()) - 1, e, 0});
  }
  if (!iListLine.empty()) {
    const auto& p = iListLine[0].begin->iRace.back();
    iPos = {p.x, p.y};
    iUgol = p.u;
  }
  SwitchLine(0);
}

CFork::~CFork() { Free(); }

void CFork::SwitchLine(int aLine) {
  // A synced fork with fewer branches than its master falls back to branch 0: index 2 on a
  // two-branch fork gives 0.
  if (aLine < 0 || aLine >= int(iListLine.size())) aLine = 0;
  iCurLine = aLine;
  if (!iListLine.empty()) {
    const Branch& b = iListLine[std::size_t(aLine)];
    iStartPath = b.begin;
    iStartPos = b.beginPos;
    iEndPath = b.end;
    iEndPos = b.endPos;
  }
  for (CFork* s : iListSync) s->SwitchLine(aLine);
}

void CFork::UserClick() {
  // A refused tap returns before the record is written, so only taps that were accepted are
  // recorded.
  if (!IsFree()) return;
  if (!iListLine.empty()) SwitchLine((iCurLine + 1) % int(iListLine.size()));
  if (iRecord) iRecord->RecFork(iNameREC);
  CGameSound::Play("fork");
}

bool CFork::JunctionFree() const {
  if (!iStartPath || !iEndPath) return true;
  return iManagerPath->IsFreePoint(iStartPath->iNumPath, iStartPos) &&
         iManagerPath->IsFreePoint(iEndPath->iNumPath, iEndPos);
}

bool CFork::IsFree() const {
  if (!flag_multy_path) return true;
  if (!JunctionFree()) return false;
  for (const CFork* s : iListSync)
    if (!s->JunctionFree()) return false;
  return !iMasterFork || iMasterFork->JunctionFree();
}

void CFork::Busy() {
  if (iBusy) return;
  iBusy = true;
  ShowBusy();
  CheckBusy();
}

void CFork::CheckBusy() {
  auto* platform = platform::Platform::Current();
  if (!platform) return;
  if (iTimeOutWaitBusy != -1) platform->ClearTimeout(iTimeOutWaitBusy);
  // The timer holds only a weak pointer, so it cannot keep a fork alive. This needs the fork to be
  // owned by a shared_ptr.
  std::weak_ptr<CFork> weak = weak_from_this();
  iTimeOutWaitBusy = platform->SetTimeout(TIME_WAIT_BUSY, [weak] {
    auto self = weak.lock();
    if (!self || !self->iManagerPath) return;
    // Cleared first, so that re-arming below does not cancel a timer that has already fired.
    self->iTimeOutWaitBusy = -1;
    if (self->IsFree()) {
      self->iBusy = false;
      self->ShowUnBusy();
    } else {
      self->CheckBusy();
    }
  });
}

void CFork::ShowBusy() {
  iAlpha = ALPHA_BUSY;
  if (iMasterFork) iMasterFork->ShowBusy();
}

void CFork::ShowUnBusy() {
  iAlpha = 1;
  if (iMasterFork) iMasterFork->ShowUnBusy();
}

void CFork::AddSync(CFork* aFork) {
  iListSync.push_back(aFork);
  // The follower is hidden, so its busy look has to be passed up to the master.
  aFork->iVisible = false;
  aFork->SetMasterFork(this);
}

void CFork::Replay() {
  SwitchLine(0);
  iBusy = false;
  ShowUnBusy();
  if (iTimeOutWaitBusy != -1) {
    if (auto* p = platform::Platform::Current()) p->ClearTimeout(iTimeOutWaitBusy);
    iTimeOutWaitBusy = -1;
  }
}

void CFork::Free() {
  if (iTimeOutWaitBusy != -1) {
    if (auto* p = platform::Platform::Current()) p->ClearTimeout(iTimeOutWaitBusy);
    iTimeOutWaitBusy = -1;
  }
  iManagerPath = nullptr;
  iListSync.clear();
  iMasterFork = nullptr;
  iStartPath = iEndPath = nullptr;
  iListLine.clear();
}

}  // namespace APPLICATION::GAME
