#include "APPLICATION/GAME/CSelfPlay.h"

#include "APPLICATION/GAME/CBoard.h"

namespace APPLICATION::GAME {

namespace {

// Nothing can happen any more: no train left to release, none on the board moving or able
// to move again, and no turn left to play.
bool Settled(const CBoard& board) {
  if (board.IsSelfPlaying()) return false;
  const CManagerPath& sim = board.simulation();
  for (const auto& l : sim.GetListPath())
    if (l->iNumTrain() > 0) return false;
  for (const auto& t : sim.GetListTrain())
    if (t->speeds().size() != 1 || t->speeds().back() != 0) return false;
  return true;
}

}  // namespace

CSelfPlay::Result CSelfPlay::Play(std::shared_ptr<const DATA::CInfoLevel> aLevel, int aDifficult,
                                  const std::string* aRec, int aMaxSteps, const StepHook& aOnStep) {
  CBoard::QSetup setup = CBoard::For(std::move(aLevel), aDifficult);
  setup.withView = false;
  if (aRec) setup.record = *aRec;
  auto board = platform::Create<CBoard>(std::move(setup));
  Result r;
  r.total = board->GetTotalTrain();
  for (r.step = 1; r.step <= aMaxSteps; ++r.step) {
    board->OnEnterFrame();
    if (aOnStep) aOnStep(*board, r.step);
    if (board->IsComplete() || board->IsBang()) break;
    if (r.step % 64 == 0 && Settled(board.operator*())) break;
  }
  if (r.step > aMaxSteps) r.step = aMaxSteps;
  r.won = board->IsComplete() && !board->IsBang();
  r.crashed = board->IsBang();
  r.released = board->simulation().Released();
  r.arrived = board->GetNumTrain();
  r.rec = board->record().text();
  board->Free();
  return r;
}

}  // namespace APPLICATION::GAME
