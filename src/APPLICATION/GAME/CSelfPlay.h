#pragma once
// Plays a level out on a model-only board at full speed: with no taps, or with a turn record
// played by itself. What the level checker, the tests and the benchmark share.
#include <functional>
#include <memory>
#include <string>

#include "APPLICATION/DATA/CInfoLevel.h"

namespace APPLICATION::GAME {

class CBoard;

class CSelfPlay {
 public:
  static constexpr int MAX_STEPS = 60 * 60 * 15;

  struct Result {
    bool won = false;
    bool crashed = false;
    int step = 0;      // the step in which the level was won, crashed, or play stopped
    int released = 0;  // trains released
    int arrived = 0;   // counted trains that left the board
    int total = 0;
    std::string rec;   // the turn record the board wrote
  };

  // Called after every step with the board and the step number.
  using StepHook = std::function<void(const CBoard&, int)>;

  // Plays the level on `aDifficult`; `aRec` null plays without taps.
  static Result Play(std::shared_ptr<const DATA::CInfoLevel> aLevel, int aDifficult, const std::string* aRec,
                     int aMaxSteps = MAX_STEPS, const StepHook& aOnStep = nullptr);
};

}  // namespace APPLICATION::GAME
