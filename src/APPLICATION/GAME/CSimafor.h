#pragma once
// A semaphore on a line: green lets engines pass, red stops the next engine whose front
// would run over its race index. Taps toggle it and are written to the board's turn record.
#include "APPLICATION/DATA/CInfoSimafor.h"

namespace APPLICATION::GAME {

class CTurnRecord;

class CSimafor {
 public:
  static constexpr int COLOR_GREEN = 0, COLOR_RED = 1;
  // `aNameRec`: its creation index on its board; `aRecord`: the board's turn record.
  explicit CSimafor(const DATA::CInfoSimafor& aInfo, int aNameRec = 0, CTurnRecord* aRecord = nullptr);

  int GetColor() const { return iColor; }
  void UserClick();
  bool IsCanMove(double aNow, double aNext) const {
    return iColor != COLOR_RED || !(aNow <= iInfo.n && iInfo.n <= aNext);
  }
  int GetNameRec() const { return iNameREC; }
  void Replay() { iColor = COLOR_GREEN; }

  const DATA::CInfoSimafor& info() const { return iInfo; }
  // Where it stands, design units, and its turn in degrees.
  double x() const { return iInfo.iPosEnd.x; }
  double y() const { return iInfo.iPosEnd.y; }
  double rotation() const;

 private:
  int iColor = COLOR_GREEN;
  DATA::CInfoSimafor iInfo;
  int iNameREC;
  CTurnRecord* iRecord;
};

}  // namespace APPLICATION::GAME
