/*
 * Advances a board step by step: trains move, then crashes are tested, then due trains are
 * released, so a new train first moves on the following step. Lines supply the schedule,
 * semaphores and forks; each car carries its own line number and position, so a train can stretch
 * over two lines. A crash stops further steps until a replay, while freeing stops them for good.
 * The callbacks may free the board in mid-step, which is why the freed flag is tested after them.
 */
#include "APPLICATION/GAME/CManagerPath.h"

#include <cmath>

#include "APPLICATION/GAME/CGameSound.h"
#include "SDK/DEBUG/SLoger.h"

namespace APPLICATION::GAME {

using SDK::DEBUG::SLoger;

namespace {

constexpr double kFrontOffset = 17.5;    // half an engine's occupancy
constexpr double kProbeAhead = 35.0 / 3;  // collision probe ahead of the engine's centre

// Whether making `slave` follow `master` would close a loop of masters.
bool ClosesLoop(const CFork* master, const CFork* slave) {
  // With B already following A, making A follow B walks from B to A and finds the slave. A loop
  // would make switching and dimming call each other without end.
  for (const CFork* f = master; f; f = f->GetMasterFork())
    if (f == slave) return true;
  return false;
}

}  // namespace

CManagerPath::CManagerPath(std::vector<std::unique_ptr<CPath>>& aLines, const DATA::CInfoLevel& aLevel,
                           CTurnRecord* aRecord)
    : iListPath(aLines), iInfoLevel(aLevel) {
  for (const auto& info : aLevel.GetForks()) {
    // A shared_ptr is needed for the fork's timer to take a weak pointer. The list size before the
    // push is the fork's number, and a fork that joins no lines is still kept, so later numbers do
    // not shift.
    auto fork = std::make_shared<CFork>(info, this, int(iListFork.size()), aRecord);
    if (fork->GetStartPath()) fork->GetStartPath()->AddFork(fork.get());
    else SLoger::WARNING("CManagerPath -> fork " + std::to_string(fork->GetNameRec()) + " joins no lines");
    iListFork.push_back(std::move(fork));
  }
  // Linking waits until all forks exist, so a fork can follow one that comes later in the level.
  for (auto& fork : iListFork) {
    if (fork->GetSyncID().empty()) continue;
    for (auto& master : iListFork) {
      if (master == fork || master->GetID().empty() || master->GetID() != fork->GetSyncID()) continue;
      if (fork->GetMasterFork() || ClosesLoop(master.get(), fork.get())) {
        SLoger::WARNING("CManagerPath -> fork " + std::to_string(fork->GetNameRec()) +
                        " would follow its own follower; it stays an ordinary fork");
      } else {
        master->AddSync(fork.get());
      }
      break;
    }
  }
  // The semaphores must already be set up on the lines here; ones added later would not be found
  // by taps. The lines own them, so these pointers are valid only as long as the lines are.
  for (auto& line : iListPath)
    for (auto& s : line->GetListSimafor()) iListSimafor.push_back(s.get());
  SLoger::LOG("CManagerPath -> simafors = " + std::to_string(iListSimafor.size()));
}

CManagerPath::~CManagerPath() { Free(); }

CPath* CManagerPath::GetPathByID(const std::string& aID) const {
  if (aID.empty()) return nullptr;
  for (auto& p : iListPath)
    if (p->GetID() == aID) return p.get();
  return nullptr;
}

CPath* CManagerPath::GetPathByNum(int aNum) const {
  // A line's number is used as its index in the list, so the two must agree.
  if (aNum < 0 || aNum >= int(iListPath.size())) return nullptr;
  return iListPath[std::size_t(aNum)].get();
}

int CManagerPath::LastIndex(int aNumPath) const {
  const CPath* p = GetPathByNum(aNumPath);
  return p ? int(p->iRace.size()) - 1 : 0;
}

bool CManagerPath::IsFreePoint(int aNumPath, double aPos) const {
  for (const auto& t : iListTrain) {
    if (t->iNumPath == aNumPath && t->IsLeavePoint(aPos)) return false;
    for (const auto& v : t->iListVagon)
      if (v->iNumPath == aNumPath && v->IsLeavePoint(aPos)) return false;
  }
  return true;
}

void CManagerPath::MoveVagon(CVagon& aCar, double aSpeed) {
  const CPath* line = GetPathByNum(aCar.iNumPath);
  if (!line) return;
  // At a junction the fork check rewrites the car's line and position, and the rest of the step is
  // dropped. A car at 98 with speed 2.5 and a junction at 99 starts at 0 on the next line, not at
  // 1.5.
  double next = aCar.iPos + aSpeed;
  if (line->IsCanFork(aCar.iPos, next, aCar)) {
    next = aCar.iPos;
    line = GetPathByNum(aCar.iNumPath);
  }
  aCar.MoveToPos(next, line->iRace);
}

void CManagerPath::OnEnterFrame() {
  if (flag_bang || iFreed) return;
  // Pass 1: moving.
  for (std::size_t i = 0; i < iListTrain.size();) {
    CTrain& t = *iListTrain[i];
    t.OnEnterFrame();
    if (t.isBang()) {
      ++i;
      continue;
    }
    const double next = t.iPos + t.GetSpeed();
    if (t.GetState() == CTrain::STATE_MOVE) {
      // The test uses the engine's front, not its centre: at position 100 with speed 2 it covers
      // 117.5 to 119.5.
      if (const CPath* line = GetPathByNum(t.iNumPath))
        if (CSimafor* s = line->IsCanSimafor(t.iPos + kFrontOffset, next + kFrontOffset)) t.StopTrain(s);
    } else {
      t.WaitStart();
    }
    // Read again because stopping or waiting may have changed the speed since the look-ahead.
    const double speed = t.GetSpeed();
    bool arrived = true;
    MoveVagon(t, speed);
    // Arrival means one whole point past the last index: on a race of 100 points, position 100.
    // Every wagon must get there too, or the train stays.
    arrived = t.iPos >= double(LastIndex(t.iNumPath) + 1);
    for (auto& v : t.iListVagon) {
      MoveVagon(*v, speed);
      if (!(v->iPos >= double(LastIndex(v->iNumPath) + 1))) arrived = false;
    }
    t.CalcPosition();
    if (arrived) {
      // Copied before the erase destroys the train. The erase moves the next train into slot i, so
      // the loop goes on without advancing.
      const int start = t.iStartPath;
      iListTrain.erase(iListTrain.begin() + std::ptrdiff_t(i));
      if (iFuncTrainToEndPath) iFuncTrainToEndPath(start);
      if (iFreed) return;
      continue;
    }
    ++i;
  }
  Collide();
  // Pass 3: releasing.
  if (flag_bang) return;
  for (auto& line : iListPath) {
    if (line->iNumTrain() > 0) {
      // Going through the setter refreshes the countdown. A timer of 1 drops to 0 and releases a
      // train in this step.
      line->iTimer(line->iTimer() - 1);
      if (line->iTimer() <= 0) {
        AddTrain(*line);
        line->iNumTrain(line->iNumTrain() - 1);
        line->CalcTime();
      }
    }
  }
}

void CManagerPath::Collide() {
  for (auto& a : iListTrain) {
    if (a->isBang()) continue;
    const CPath* line = GetPathByNum(a->iNumPath);
    if (!line || line->iRace.empty()) continue;
    const int last = int(line->iRace.size()) - 1;
    double fi = std::floor(a->iPos + kProbeAhead);
    // The probe is clamped to the engine's own line: on 100 points, position 40 probes point 51,
    // while position 95 would give 106 and uses 99.
    int idx = fi > last ? last : (fi < 0 ? 0 : int(fi));
    const auto& probe = line->iRace[std::size_t(idx)];
    for (auto& b : iListTrain) {
      if (b == a) continue;
      bool hit = b->HitTestPoint(probe.x, probe.y);
      for (std::size_t k = 0; !hit && k < b->iListVagon.size(); ++k) hit = b->iListVagon[k]->HitTestPoint(probe.x, probe.y);
      if (hit) {
        // The crash callback runs once, but trains hit later in the same pass still get their own
        // bang and effect.
        if (!flag_bang) {
          flag_bang = true;
          if (iFuncBangTrain) iFuncBangTrain();
          if (iFreed) return;
        }
        a->Bang();
        b->Bang();
        if (iFuncBangEffect) iFuncBangEffect(probe.x, probe.y);
        CGameSound::PlayOnce("train_crash");
      }
      if (b->isBang()) break;
    }
  }
}

void CManagerPath::AddTrain(CPath& aPath) {
  auto t = std::make_unique<CTrain>(aPath.GetNumVagon(), this, iNextTrainID++);
  t->iNumPath = aPath.iNumPath;
  t->iStartPath = aPath.iNumPath;
  t->iPos = 0;
  t->CalcVagonPositions();
  iListTrain.push_back(std::move(t));
  ++iReleased;
  CGameSound::PlayOneOf({"train_start_1", "train_start_2", "train_start_3", "train_start_4"});
}

void CManagerPath::ClickSimafor(int aID) {
  for (CSimafor* s : iListSimafor)
    if (s->GetNameRec() == aID) {
      s->UserClick();
      return;
    }
}

void CManagerPath::ClickFork(int aID) {
  for (auto& f : iListFork)
    if (f->GetNameRec() == aID) {
      // Uses the same path as a finger tap, so a covered junction refuses this too.
      f->UserClick();
      return;
    }
}

bool CManagerPath::Tap(double aX, double aY) {
  double best = 1000000;
  CSimafor* simafor = nullptr;
  CFork* fork = nullptr;
  for (CSimafor* s : iListSimafor) {
    double d = std::hypot(s->x() - aX, s->y() - aY);
    if (d <= TAP_RADIUS && d < best) {
      best = d;
      simafor = s;
    }
  }
  for (auto& f : iListFork) {
    // Followers and single-branch connectors take no taps; the master is the one to hit.
    if (!f->IsMultyPath() || f->GetMasterFork() || f->branches().empty()) continue;
    double d = std::hypot(f->x() - aX, f->y() - aY);
    // The strict comparison gives a tie to the semaphore: both at 30 units picks it, a fork at 20
    // wins.
    if (d <= TAP_RADIUS && d < best) {
      best = d;
      fork = f.get();
      simafor = nullptr;
    }
  }
  if (fork) fork->UserClick();
  else if (simafor) simafor->UserClick();
  // A tap counts as taken even when the fork refuses to switch.
  return fork || simafor;
}

void CManagerPath::Replay() {
  iListTrain.clear();
  for (auto& f : iListFork) f->Replay();
  for (auto& p : iListPath) p->Replay();
  flag_bang = false;
  iReleased = 0;
  iNextTrainID = 0;
}

void CManagerPath::Free() {
  iFreed = true;
  iListTrain.clear();
  // Detaches each fork first, so one still held elsewhere keeps no pointer into this board.
  for (auto& f : iListFork) f->Free();
  iListFork.clear();
  iListSimafor.clear();
  iFuncBangTrain = nullptr;
  iFuncTrainToEndPath = nullptr;
  iFuncBangEffect = nullptr;
}

}  // namespace APPLICATION::GAME
