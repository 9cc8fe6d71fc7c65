/*
 * Turns a text record into a queue of turns and clicks them on the board when a step counter
 * reaches their times. The counter starts below zero by the lead-in, so record times count from
 * the end of the lead-in. OnEnterFrame has to run once per simulated step, or the turns drift away
 * from the trains.
 */
#include "APPLICATION/GAME/CAutoPlay.h"

#include "APPLICATION/GAME/CBoard.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/MATH/SMath.h"

namespace APPLICATION::GAME {

using SDK::DEBUG::SLoger;
using SDK::MATH::SMath;

CAutoPlay::ICTurn::ICTurn(const std::string& aTurn) {
  auto f = DATA::CInfoLevel::Split(aTurn, ':');
  // A malformed piece keeps TURN_NONE and time 0. It still enters the queue and uses up one step
  // when popped, without a click.
  if (f.size() != 3) {
    SLoger::ERROR("ICTurn -> Turn not found -> " + aTurn);
    return;
  }
  if (f[0] == "f") iTurn = TURN_FORK;
  else if (f[0] == "s") iTurn = TURN_SIMAFOR;
  else SLoger::ERROR("ICTurn -> type not found -> " + std::string(f[0]));
  iID = SMath::ToInt(SMath::TextToNumber(f[1]));
  iTime = SMath::ToInt(SMath::TextToNumber(f[2]));
}

std::deque<CAutoPlay::ICTurn> CAutoPlay::Parse(const std::string& aRec) {
  std::deque<ICTurn> out;
  for (auto piece : DATA::CInfoLevel::Split(aRec, ';')) out.emplace_back(std::string(piece));
  return out;
}

CAutoPlay::CAutoPlay(const DATA::CInfoLevel& aInfoLevel, CBoard* aBoard, bool aPlay, int aDelayPlay)
    : iNeedAutoPlay(aInfoLevel.iAutoPlay && aPlay),
      iAutoPlay(iNeedAutoPlay),
      iSpeedPlay(aInfoLevel.iSpeedPlay),
      iPlayRec(aInfoLevel.iRec),
      iTimer(-aDelayPlay),
      iDelayPlay(aDelayPlay),
      iBoard(aBoard) {
  if (iAutoPlay) iListTurn = Parse(iPlayRec);
}

CAutoPlay::CAutoPlay(const std::string& aRec, int aSpeed, CBoard* aBoard, int aDelayPlay)
    : iNeedAutoPlay(true),
      iAutoPlay(true),
      iSpeedPlay(aSpeed < 1 ? 1 : aSpeed),
      iPlayRec(aRec),
      iListTurn(Parse(aRec)),
      iTimer(-aDelayPlay),
      iDelayPlay(aDelayPlay),
      iBoard(aBoard) {}

void CAutoPlay::OnEnterFrame() {
  if (!iAutoPlay) return;
  if (iListTurn.empty()) {
    iAutoPlay = false;
    return;
  }
  ++iTimer;
  // With a delay of 10, a turn at time 0 plays on the tenth step. One turn leaves per step, so two
  // turns at time 5 play at counts 5 and 6.
  if (iTimer >= iListTurn.front().iTime) {
    ICTurn turn = iListTurn.front();
    iListTurn.pop_front();
    if (!iBoard) return;
    if (turn.iTurn == TURN_FORK) iBoard->ClickFork(turn.iID);
    else if (turn.iTurn == TURN_SIMAFOR) iBoard->ClickSimafor(turn.iID);
  }
}

void CAutoPlay::Replay() {
  iTimer = -iDelayPlay;
  iAutoPlay = iNeedAutoPlay;
  // Parsed afresh because playing empties the queue.
  iListTurn = iAutoPlay ? Parse(iPlayRec) : std::deque<ICTurn>{};
}

}  // namespace APPLICATION::GAME
