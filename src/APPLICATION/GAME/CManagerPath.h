#pragma once
// The simulation of one board: builds the forks, collects the semaphores, owns the trains,
// and runs one fixed step at a time (move, collide, release). Decided in design units only,
// so the outcome does not depend on the window's pixel size.
#include <functional>
#include <memory>
#include <vector>

#include "APPLICATION/DATA/CInfoLevel.h"
#include "APPLICATION/GAME/CFork.h"
#include "APPLICATION/GAME/CPath.h"
#include "APPLICATION/GAME/CTrain.h"

namespace APPLICATION::GAME {

class CTurnRecord;

class CManagerPath {
 public:
  static constexpr double TAP_RADIUS = 70;

  // Forks are numbered from 0 in the level's order and write their switches into `aRecord`.
  CManagerPath(std::vector<std::unique_ptr<CPath>>& aLines, const DATA::CInfoLevel& aLevel,
               CTurnRecord* aRecord = nullptr);
  ~CManagerPath();
  CManagerPath(const CManagerPath&) = delete;
  CManagerPath& operator=(const CManagerPath&) = delete;

  void OnEnterFrame();
  void SetFuncBang(std::function<void()> f) { iFuncBangTrain = std::move(f); }
  // Called with the released train's line index once it has left the board.
  void SetFuncTrainToEndPath(std::function<void(int aStartPath)> f) { iFuncTrainToEndPath = std::move(f); }
  // Called with each crash point (design units) as the crash happens.
  void SetFuncBangEffect(std::function<void(double, double)> f) { iFuncBangEffect = std::move(f); }

  CPath* GetPathByID(const std::string& aID) const;
  CPath* GetPathByNum(int aNum) const;
  const std::vector<std::unique_ptr<CPath>>& GetListPath() const { return iListPath; }
  const std::vector<std::unique_ptr<CTrain>>& GetListTrain() const { return iListTrain; }
  const std::vector<std::shared_ptr<CFork>>& GetListFork() const { return iListFork; }
  const std::vector<CSimafor*>& GetListSimafor() const { return iListSimafor; }
  bool IsFreePoint(int aNumPath, double aPos) const;
  int LastIndex(int aNumPath) const;
  void ClickSimafor(int aID);
  void ClickFork(int aID);
  // A tap at a point in design units: the nearest semaphore or shown switch within 70 units
  // gets it. True when something took it.
  bool Tap(double aX, double aY);
  bool IsBang() const { return flag_bang; }
  // Trains released since building or the last replay.
  int Released() const { return iReleased; }
  void Replay();
  void Free();

 private:
  void MoveVagon(CVagon& aCar, double aSpeed);
  void AddTrain(CPath& aPath);
  void Collide();

  std::vector<std::unique_ptr<CPath>>& iListPath;
  std::vector<std::unique_ptr<CTrain>> iListTrain;
  std::vector<std::shared_ptr<CFork>> iListFork;
  std::vector<CSimafor*> iListSimafor;
  const DATA::CInfoLevel& iInfoLevel;
  bool flag_bang = false;
  bool iFreed = false;
  int iReleased = 0;
  int iNextTrainID = 0;
  std::function<void()> iFuncBangTrain;
  std::function<void(int)> iFuncTrainToEndPath;
  std::function<void(double, double)> iFuncBangEffect;
};

}  // namespace APPLICATION::GAME
