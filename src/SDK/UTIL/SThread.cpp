/*
 * Spreads a counted loop over frames. The constructor moves its arguments into a shared Loop and
 * calls Start, which picks an event source and registers a listener there. Each event then enters
 * OnEnterFrame, which skips events during the pause, runs Execute until the time budget is spent
 * and, past the end value, calls the completion function and Free. The listener's captured pointer
 * owns the Loop, so dropping the registration is also what lets the Loop be destroyed.
 */
#include "SDK/UTIL/SThread.h"

#include "SDK/CORE/SApplication.h"
#include "platform/Platform.h"

namespace SDK::UTIL {

namespace {
const platform::SParams& Empty() {
  static const platform::SParams empty;
  return empty;
}
}  // namespace

struct SThread::Loop : std::enable_shared_from_this<Loop> {
  void Start();
  void OnEnterFrame();
  void Execute();
  void Free();

  double iCurIter = 0, iIterEnd = 0, iIterStep = 0;
  int iTimeCalculate = 0, iTimePause = 0;
  StepFn iFuncIter;
  Params iParamIter;
  CompleteFn iFuncComplete;
  Params iParamComplete;
  int iTimer = 0;
  platform::EventDispatcher* iSource = nullptr;
  platform::ListenerId iListener = 0;
};

void SThread::Create(double aIterBeg, double aIterEnd, double aIterStep, int aTimeCalculate, int aTimePause,
                     StepFn aFuncIter, Params aParamIter, CompleteFn aFuncComplete, Params aParamComplete) {
  // The temporary dies at the end of this statement; the listener's copy of the pointer keeps the
  // loop running.
  SThread(aIterBeg, aIterEnd, aIterStep, aTimeCalculate, aTimePause, std::move(aFuncIter), std::move(aParamIter),
          std::move(aFuncComplete), std::move(aParamComplete));
}

SThread::SThread(double aIterBeg, double aIterEnd, double aIterStep, int aTimeCalculate, int aTimePause,
                 StepFn aFuncIter, Params aParamIter, CompleteFn aFuncComplete, Params aParamComplete)
    : iLoop(std::make_shared<Loop>()) {
  Loop& l = *iLoop;
  l.iCurIter = aIterBeg;
  l.iIterEnd = aIterEnd;
  l.iIterStep = aIterStep;
  l.iTimeCalculate = aTimeCalculate;
  l.iTimePause = aTimePause;
  l.iFuncIter = std::move(aFuncIter);
  l.iParamIter = std::move(aParamIter);
  l.iFuncComplete = std::move(aFuncComplete);
  l.iParamComplete = std::move(aParamComplete);
  l.Start();
}

void SThread::Loop::Start() {
  // The shell's per-frame event; before a shell exists, the native stage's.
  if (CORE::SApplication::sInstance) iSource = CORE::SApplication::sInstance;
  else if (platform::Platform::Current()) iSource = &platform::Platform::Current()->stage();
  if (!iSource) return;
  // The registration holds the loop.
  auto self = shared_from_this();
  iListener = iSource->addEventListener(platform::classic::ENTER_FRAME, [self](platform::Event&) { self->OnEnterFrame(); });
}

void SThread::Loop::OnEnterFrame() {
  if (!iSource) return;
  // With iTimePause 3, two events are skipped and the third works; 0 or 1 works on every event.
  if (++iTimer < iTimePause) return;
  iTimer = 0;
  int start = platform::Platform::Now();
  // The budget is tested only between steps, so a long step overruns it, and it must be above 0
  // for the loop to advance.
  while (platform::Platform::Now() - start < iTimeCalculate) {
    if (iCurIter <= iIterEnd) Execute();
    iCurIter += iIterStep;
    // The end is inclusive: 0 to 2 by 1 runs 0, 1 and 2, then completes at 3 in the same pass.
    if (iCurIter > iIterEnd) {
      // Keep the loop alive until this handler returns: Free drops the registration.
      auto self = shared_from_this();
      if (iFuncComplete) iFuncComplete(iParamComplete ? *iParamComplete : Empty());
      // Must follow the completion call, because Free clears that function and its parameters.
      Free();
      return;
    }
  }
}

void SThread::Loop::Execute() {
  if (iFuncIter) iFuncIter(iCurIter, iParamIter ? *iParamIter : Empty());
}

void SThread::Loop::Free() {
  if (iSource) iSource->removeEventListener(platform::classic::ENTER_FRAME, iListener);
  iSource = nullptr;
  iFuncIter = nullptr;
  iFuncComplete = nullptr;
  iParamIter.reset();
  iParamComplete.reset();
}

}  // namespace SDK::UTIL
