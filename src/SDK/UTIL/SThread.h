#pragma once
// A counted loop run in slices over rendered frames, so that long work leaves frames for
// drawing. The loop lives through its per-frame registration on the shell and removes
// itself once the value has passed the end; it reports nothing.
#include <functional>
#include <memory>

#include "platform/Events.h"
#include "platform/Object.h"

namespace SDK::UTIL {

class SThread : public std::enable_shared_from_this<SThread> {
 public:
  // Argument lists are shared, not copied: objects the step fills reach the completion.
  using Params = std::shared_ptr<platform::SParams>;
  using StepFn = std::function<void(double value, const platform::SParams& params)>;
  using CompleteFn = std::function<void(const platform::SParams& params)>;

  static void Create(double aIterBeg, double aIterEnd, double aIterStep, int aTimeCalculate, int aTimePause,
                     StepFn aFuncIter, Params aParamIter = nullptr, CompleteFn aFuncComplete = nullptr,
                     Params aParamComplete = nullptr);

  SThread(double aIterBeg, double aIterEnd, double aIterStep, int aTimeCalculate, int aTimePause, StepFn aFuncIter,
          Params aParamIter, CompleteFn aFuncComplete, Params aParamComplete);

 private:
  void Start();
  void OnEnterFrame();
  void Execute();
  void Free();

  double iCurIter, iIterEnd, iIterStep;
  int iTimeCalculate, iTimePause;
  StepFn iFuncIter;
  Params iParamIter;
  CompleteFn iFuncComplete;
  Params iParamComplete;
  int iTimer = 0;
  platform::EventDispatcher* iSource = nullptr;
  platform::ListenerId iListener = 0;
};

}  // namespace SDK::UTIL
