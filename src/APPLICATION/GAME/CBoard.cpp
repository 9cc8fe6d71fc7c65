/*
 * Runs one level: Construct builds the lines, the simulation, the turn player and optionally the
 * view, and OnEnterFrame then advances them in fixed steps. The simulation reports arrivals and
 * crashes through callbacks, which settle the result in flag_complete and tell the owner. Owner
 * calls may release the board, so the stepping code rechecks its members after them. Replay
 * rewinds the same objects, while Free drops them.
 */
#include "APPLICATION/GAME/CBoard.h"

#include <cmath>

#include "APPLICATION/GAME/CBoardView.h"
#include "APPLICATION/GAME/CFork.h"
#include "APPLICATION/GAME/CSimafor.h"
#include "APPLICATION/GAME/CTrain.h"
#include "SDK/DEBUG/SLoger.h"
#include "platform/Platform.h"

namespace APPLICATION::GAME {

using SDK::DEBUG::SLoger;

CBoard::QSetup CBoard::For(std::shared_ptr<const DATA::CInfoLevel> aLevel, int aDifficult) {
  QSetup s;
  // The screen is read before the next line moves the level pointer away.
  if (aLevel) s.screen = aLevel->iScreen;
  s.level = std::move(aLevel);
  s.difficult = aDifficult;
  return s;
}

// iSetup is declared first, so the other two members read the already moved-in setup.
CBoard::CBoard(QSetup aSetup) : iSetup(std::move(aSetup)), iInfoLevel(iSetup.level), iWndGame(iSetup.owner) {}

CBoard::~CBoard() = default;

void CBoard::ResetCounters() { iRecord.Reset(iLeadIn); }

void CBoard::Construct() {
  SSprite::Construct();
  // A fraction of a step is dropped: a delay of 1.5 at 25 steps per second gives 37, not 37.5. The
  // record and the turn player get the same number, so their step counts agree.
  iLeadIn = int(std::trunc(iInfoLevel->iDelayPlay * iInfoLevel->iFPS));
  ResetCounters();
  if (iSetup.record) iAutoPlay = std::make_unique<CAutoPlay>(*iSetup.record, iSetup.speed, this, iLeadIn);
  else iAutoPlay = std::make_unique<CAutoPlay>(*iInfoLevel, this, iSetup.autoPlay, iLeadIn);

  iLayerPath = platform::Create<SDK::CORE::SSprite>();
  iLayerTrain = platform::Create<SDK::CORE::SSprite>();
  iLayerArt = platform::Create<SDK::CORE::SSprite>();
  iLayerHit = platform::Create<SDK::CORE::SSprite>();
  // Later children lie above earlier ones, so scenery covers trains and the hit layer is on top.
  for (auto* layer : {&iLayerPath, &iLayerTrain, &iLayerArt, &iLayerHit}) addChild(*layer);
  iLayerPath->mouseEnabled(false);
  iLayerTrain->mouseEnabled(false);
  iLayerArt->mouseEnabled(false);

  const auto& races = iInfoLevel->GetListRace();
  iTotalTrain = 0;
  int simafors = 0;
  for (std::size_t i = 0; i < races.size(); ++i) {
    auto line = std::make_unique<CPath>(races[i], int(i), *iInfoLevel, iSetup.difficult, &iSetup.screen, iSetup.mask);
    line->InitSimafors(iInfoLevel->GetSimafors(int(i)), simafors, &iRecord);
    if (!line->iSkipTrain) iTotalTrain += line->iNumTrain();
    iLines.push_back(std::move(line));
  }
  iManagerPath = std::make_shared<CManagerPath>(iLines, *iInfoLevel, &iRecord);
  iManagerPath->SetFuncBang([this] { OnBang(); });
  iManagerPath->SetFuncTrainToEndPath([this](int start) { OnTrainArrived(start); });
  if (iWndGame) iWndGame->ShowLeftTrain(0, iTotalTrain);
  if (iSetup.withView)
    iView = std::make_unique<CBoardView>(*this, iLayerPath, iLayerTrain, iLayerArt, iLayerHit, iSetup.artScale);
  if (iView) iManagerPath->SetFuncBangEffect([this](double x, double y) { iView->AddBang(x, y); });
}

void CBoard::OnEnterFrame() {
  if (!iManagerPath || !iAutoPlay) return;
  // The owner may release the board from a callback of a step.
  auto keep = std::static_pointer_cast<CBoard>(shared_from_this());
  // Free resets iManagerPath, so this copy keeps the simulation alive until its own step returns.
  auto sim = iManagerPath;
  // Fixed for the whole tick: if playback ends on step 2 of 4, the other two still run.
  const int steps = iAutoPlay->IsAutoPlay() ? iAutoPlay->GetSpeedPlay() : 1;
  for (int i = 0; i < steps; ++i) {
    if (flag_complete || !iAutoPlay || isDispose) break;
    iRecord.Step();
    sim->OnEnterFrame();
    if (!iAutoPlay || isDispose) break;
    // Turns are played after the simulation step, so a click takes effect from the following step.
    // The check above is needed because a callback may have freed the player.
    iAutoPlay->OnEnterFrame();
  }
  if (iView && !isDispose) iView->Sync();
}

void CBoard::OnTrainArrived(int aStartPath) {
  // Trains of skip lines are not part of the total, so they do not count either.
  if (aStartPath >= 0 && aStartPath < int(iLines.size()) && iLines[std::size_t(aStartPath)]->iSkipTrain) return;
  ++iNumTrain;
  if (iWndGame) iWndGame->ShowLeftTrain(iNumTrain, iTotalTrain);
  // The flag is set before the owner is told, so the win is reported once, and the owner call
  // comes last because it may release the board.
  if (iNumTrain >= iTotalTrain && !flag_complete) {
    flag_complete = true;
    ShowDebugTurn();
    if (iWndGame) iWndGame->LevelComplete();
  }
}

void CBoard::OnBang() {
  // A crash in the step that completed the level changes nothing: the level is won.
  if (flag_complete) return;
  auto* p = platform::Platform::Current();
  if (!p) return;
  // A further crash restarts the wait, leaving one pending failure message.
  CancelFailed();
  iID_func_failed = p->SetTimeout(TIME_MESSAGE_FAILED, platform::WeakCallback(this, [](CBoard* self) {
                                    // The timer has fired, so its id is forgotten first and a
                                    // later CancelFailed has nothing to clear.
                                    self->iID_func_failed = -1;
                                    self->flag_complete = true;
                                    self->ShowDebugTurn();
                                    if (self->iWndGame) self->iWndGame->LevelFailed();
                                  }));
}

void CBoard::CancelFailed() {
  if (iID_func_failed == -1) return;
  if (auto* p = platform::Platform::Current()) p->ClearTimeout(iID_func_failed);
  iID_func_failed = -1;
}

void CBoard::Replay() {
  flag_complete = false;
  if (iManagerPath) iManagerPath->Replay();
  CancelFailed();
  iTotalTrain = 0;
  for (auto& l : iLines)
    if (!l->iSkipTrain) iTotalTrain += l->iNumTrain();
  iNumTrain = 0;
  // The counters go back to the lead-in together with the player's timer, or the new record would
  // not line up with the replayed steps.
  ResetCounters();
  if (iAutoPlay) iAutoPlay->Replay();
  if (iWndGame) iWndGame->ShowLeftTrain(0, iTotalTrain);
  if (iView) iView->Sync();
}

void CBoard::Free() {
  if (isFree) return;
  CancelFailed();
  ShowDebugTurn();
  if (iManagerPath) iManagerPath->Free();
  if (iAutoPlay) iAutoPlay->Free();
  // The view goes first because it points into the simulation, and the lines go after the manager
  // that was built on them.
  iView.reset();
  iManagerPath.reset();
  iAutoPlay.reset();
  iLines.clear();
  iWndGame = nullptr;
  SSprite::Free();
}

void CBoard::ClickSimafor(int aNameRec) {
  if (iManagerPath) iManagerPath->ClickSimafor(aNameRec);
}

void CBoard::ClickFork(int aNameRec) {
  if (iManagerPath) iManagerPath->ClickFork(aNameRec);
}

bool CBoard::Tap(double aX, double aY) {
  // Self-play calls ClickFork and ClickSimafor directly, so these refusals affect player taps but
  // not recorded turns.
  if (!iManagerPath || flag_complete) return false;
  if (iWndGame && !iWndGame->TakesTaps()) return false;
  return iManagerPath->Tap(aX, aY);
}

void CBoard::ShowDebugTurn() const { SLoger::LOG("Board Rec = " + iRecord.text()); }

}  // namespace APPLICATION::GAME
