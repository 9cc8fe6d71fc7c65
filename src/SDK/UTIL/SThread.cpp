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

void SThread::Create(double aIterBeg, double aIterEnd, double aIterStep, int aTimeCalculate, int aTimePause,
                     StepFn aFuncIter, Params aParamIter, CompleteFn aFuncComplete, Params aParamComplete) {
  auto t = std::make_shared<SThread>(aIterBeg, aIterEnd, aIterStep, aTimeCalculate, aTimePause, std::move(aFuncIter),
                                     std::move(aParamIter), std::move(aFuncComplete), std::move(aParamComplete));
  t->Start();
}

SThread::SThread(double aIterBeg, double aIterEnd, double aIterStep, int aTimeCalculate, int aTimePause,
                 StepFn aFuncIter, Params aParamIter, CompleteFn aFuncComplete, Params aParamComplete)
    : iCurIter(aIterBeg),
      iIterEnd(aIterEnd),
      iIterStep(aIterStep),
      iTimeCalculate(aTimeCalculate),
      iTimePause(aTimePause),
      iFuncIter(std::move(aFuncIter)),
      iParamIter(std::move(aParamIter)),
      iFuncComplete(std::move(aFuncComplete)),
      iParamComplete(std::move(aParamComplete)) {}

void SThread::Start() {
  // The shell's per-frame event; before a shell exists, the native stage's.
  if (CORE::SApplication::sInstance) iSource = CORE::SApplication::sInstance;
  else if (platform::Platform::Current()) iSource = &platform::Platform::Current()->stage();
  if (!iSource) return;
  // The registration holds the loop.
  auto self = shared_from_this();
  iListener = iSource->addEventListener(platform::classic::ENTER_FRAME, [self](platform::Event&) { self->OnEnterFrame(); });
}

void SThread::OnEnterFrame() {
  if (!iSource) return;
  if (++iTimer < iTimePause) return;
  iTimer = 0;
  int start = platform::Platform::Now();
  while (platform::Platform::Now() - start < iTimeCalculate) {
    if (iCurIter <= iIterEnd) Execute();
    iCurIter += iIterStep;
    if (iCurIter > iIterEnd) {
      // Keep the loop alive until this handler returns: Free drops the registration.
      auto self = shared_from_this();
      if (iFuncComplete) iFuncComplete(iParamComplete ? *iParamComplete : Empty());
      Free();
      return;
    }
  }
}

void SThread::Execute() {
  if (iFuncIter) iFuncIter(iCurIter, iParamIter ? *iParamIter : Empty());
}

void SThread::Free() {
  if (iSource) iSource->removeEventListener(platform::classic::ENTER_FRAME, iListener);
  iSource = nullptr;
  iFuncIter = nullptr;
  iFuncComplete = nullptr;
  iParamIter.reset();
  iParamComplete.reset();
}

}  // namespace SDK::UTIL
