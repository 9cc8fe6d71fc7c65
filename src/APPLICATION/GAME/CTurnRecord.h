#pragma once
// The turn record of one board: which fork was switched and which semaphore toggled, after
// which of the board's steps. Each board owns its own, so boards that run side by side never
// write into one another's record or advance one another's step count.
#include <string>

namespace APPLICATION::GAME {

class CTurnRecord {
 public:
  // Back to an empty record at step 0. Turns are written on the player's clock, the board's
  // steps less `aLeadIn`, so a written record plays back at the steps where it was made.
  void Reset(int aLeadIn = 0) {
    iRec.clear();
    iStep = 0;
    iBase = aLeadIn;
  }
  void Step() { ++iStep; }
  // Simulation steps since the board was built or replayed.
  int step() const { return iStep; }
  void RecFork(int aID) { Add("f:", aID); }
  void RecSimafor(int aID) { Add("s:", aID); }
  const std::string& text() const { return iRec; }

 private:
  void Add(const char* aKind, int aID) {
    iRec += aKind + std::to_string(aID) + ":" + std::to_string(iStep - iBase) + ";";
  }

  std::string iRec;
  int iStep = 0;
  int iBase = 0;
};

}  // namespace APPLICATION::GAME
