#pragma once
// The outcome of one played level, made by the game screen and shown by the result window.
#include <cstdint>

namespace APPLICATION::DATA {

struct CResult {
  CResult(bool a_flag_complete, std::int32_t a_score_game, std::int32_t a_time_game, std::int32_t a_difficult)
      : flag_complete(a_flag_complete), iScoreGame(a_score_game), iTimeGame(a_time_game), iDifficult(a_difficult) {}

  bool flag_complete;
  std::int32_t iScoreGame;  // 0 for a loss
  std::int32_t iTimeGame;   // whole seconds of play
  std::int32_t iDifficult;  // 0 easy, 1 normal, 2 hard
};

}  // namespace APPLICATION::DATA
