#pragma once
// One line of a board: its race, its train schedule, its semaphores and the forks whose
// junction is its last race point.
#include <memory>
#include <string>
#include <vector>

#include "APPLICATION/DATA/CInfoLevel.h"
#include "APPLICATION/GAME/CSimafor.h"

namespace APPLICATION::GAME {

class CFork;
class CVagon;
class CTurnRecord;

class CPath {
 public:
  static constexpr int NUM_VAGON_DEFAULT = 3;

  struct QForkInfo {
    CFork* iFork;
    int iPoint;
  };

  // `aDifficult` is the game's difficulty (0 easy, 1 normal, 2 hard); `aScreen` the screen the
  // board shows (the level's own when null); `aMask` the corners of that screen that a heads-up
  // display covers, in design units, which the countdown keeps out of.
  CPath(const DATA::CInfoLine& aInfo, int aNumPath, const DATA::CInfoLevel& aLevel, int aDifficult,
        const DATA::CScreen* aScreen = nullptr, const std::vector<platform::Rect>& aMask = {});

  const DATA::Race& iRace;
  int iNumPath;
  bool iSkipTrain = false;

  int iTimer() const { return iTimerValue; }
  // Setting the timer refreshes the countdown.
  void iTimer(int v);
  int iNumTrain() const { return iNumTrainValue; }
  // None left hides the countdown.
  void iNumTrain(int v);

  // Numbers the semaphores on from `aNextID`, which it advances; they write into `aRecord`.
  void InitSimafors(const std::vector<DATA::CInfoSimafor>& aList, int& aNextID, CTurnRecord* aRecord = nullptr);
  void AddFork(CFork* aFork);
  CSimafor* IsCanSimafor(double aNow, double aNext) const;
  bool IsCanFork(double aNow, double aNext, CVagon& aCar) const;
  int GetNumVagon();
  void CalcTime();
  CSimafor* GetSimaforByRecName(int aID) const;
  const std::string& GetID() const { return iInfo.id; }
  const std::vector<std::unique_ptr<CSimafor>>& GetListSimafor() const { return iListSimafor; }
  const DATA::CInfoLine& GetInfo() const { return iInfo; }
  int GetPoint(const platform::Point& p) const { return DATA::CInfoLevel::FindPoint(iRace, p); }
  double GetDifficultMutator() const { return iDifficultMutator; }
  // The whole seconds the countdown shows: -1 before its first refresh, once the last train
  // has entered, and for a line without countdown.
  int CountdownSeconds() const { return iCounterShown ? iCurCounter : -1; }
  bool HasCountdown() const { return !iSkipTrain && iInfo.train > 0; }
  // Where the countdown is centred: the third race point on the screen (25 units in from
  // its sides, 20 from top and bottom) outside the masked corners, else the last point.
  platform::Point CountdownPoint() const { return iCountdownPoint; }
  void Replay();
  void Free() { iForks.clear(); }

 private:
  void ReadSchedule();

  const DATA::CInfoLine& iInfo;
  int iFPS;
  int iDifficult;
  int iTimerValue = 0;
  int iNumTrainValue = 0;
  std::vector<std::unique_ptr<CSimafor>> iListSimafor;
  std::vector<QForkInfo> iForks;
  std::vector<int> iListVagon;
  int iCurVagon = 0;
  std::vector<int> iListTime;
  int iCurTime = 0;
  double iDifficultMutator = 1;
  platform::Point iCountdownPoint;
  int iCurCounter = -1;
  bool iCounterShown = false;
};

}  // namespace APPLICATION::GAME
