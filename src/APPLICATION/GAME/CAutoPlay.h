#pragma once
// Plays a turn record back on its board: one turn at most per board step, each after the
// step it names.
#include <deque>
#include <string>

#include "APPLICATION/DATA/CInfoLevel.h"

namespace APPLICATION::GAME {

class CBoard;

class CAutoPlay {
 public:
  static constexpr int TURN_FORK = 0, TURN_SIMAFOR = 1, TURN_NONE = 2;

  struct ICTurn {
    explicit ICTurn(const std::string& aTurn);
    int iTurn = TURN_NONE;
    int iID = 0;
    int iTime = 0;
  };

  CAutoPlay(const DATA::CInfoLevel& aInfoLevel, CBoard* aBoard, bool aPlay, int aDelayPlay);
  // Plays `aRec` whatever the level carries (the level checker's records).
  CAutoPlay(const std::string& aRec, int aSpeed, CBoard* aBoard, int aDelayPlay);

  void OnEnterFrame();
  bool IsAutoPlay() const { return iAutoPlay; }
  int GetSpeedPlay() const { return iSpeedPlay; }
  void Replay();
  void Free() { iBoard = nullptr; }

  static std::deque<ICTurn> Parse(const std::string& aRec);

 private:
  bool iNeedAutoPlay;
  bool iAutoPlay;
  int iSpeedPlay;
  std::string iPlayRec;
  std::deque<ICTurn> iListTurn;
  int iTimer;
  int iDelayPlay;
  CBoard* iBoard;
};

}  // namespace APPLICATION::GAME
