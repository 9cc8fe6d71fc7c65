#pragma once
// A turn record played as a player would play it: each turn a tap at its semaphore or switch,
// made between the board's steps once the step it names has passed (moved by `shift` steps).
#include <deque>
#include <optional>
#include <string>

#include "APPLICATION/GAME/CAutoPlay.h"
#include "APPLICATION/GAME/CBoard.h"
#include "platform/Geometry.h"

namespace testing_support {

class RecordTaps {
 public:
  RecordTaps(const std::string& aRec, int aShift = 0) : iShift(aShift) {
    for (auto& t : APPLICATION::GAME::CAutoPlay::Parse(aRec))
      if (t.iTurn != APPLICATION::GAME::CAutoPlay::TURN_NONE) iTurns.push_back(t);
  }

  // The design point of the next tap when it is due after the board's steps so far; at most
  // one a step, as the board's own player plays.
  std::optional<platform::Point> Next(const APPLICATION::GAME::CBoard& aBoard) {
    if (iTurns.empty()) return std::nullopt;
    const int step = aBoard.record().step();
    if (step == iLastStep || step - aBoard.GetLeadInSteps() < iTurns.front().iTime + iShift) return std::nullopt;
    auto turn = iTurns.front();
    iTurns.pop_front();
    iLastStep = step;
    const auto& sim = aBoard.simulation();
    if (turn.iTurn == APPLICATION::GAME::CAutoPlay::TURN_FORK) {
      for (const auto& f : sim.GetListFork())
        if (f->GetNameRec() == turn.iID) return platform::Point{f->x(), f->y()};
    } else {
      for (const auto* s : sim.GetListSimafor())
        if (s->GetNameRec() == turn.iID) return platform::Point{s->x(), s->y()};
    }
    return std::nullopt;
  }
  bool done() const { return iTurns.empty(); }

 private:
  std::deque<APPLICATION::GAME::CAutoPlay::ICTurn> iTurns;
  int iShift;
  int iLastStep = -1;
};

}  // namespace testing_support
