#pragma once
// A counted loop run in slices over rendered frames, so that long work leaves frames for
// drawing. The loop lives through its per-frame registration on the shell and removes
// itself once the value has passed the end; it reports nothing.
#include <functional>
#include <memory>

#include "platform/Events.h"
#include "platform/Object.h"

namespace SDK::UTIL {

class SThread {
 public:
  // Argument lists are shared, not copied: objects the step fills reach the completion.
  using Params = std::shared_ptr<platform::SParams>;
  using StepFn = std::function<void(double value, const platform::SParams& params)>;
  using CompleteFn = std::function<void(const platform::SParams& params)>;

  static void Create(double aIterBeg, double aIterEnd, double aIterStep, int aTimeCalculate, int aTimePause,
                     StepFn aFuncIter, Params aParamIter = nullptr, CompleteFn aFuncComplete = nullptr,
                     Params aParamComplete = nullptr);

  // Starts the loop, as Create does; the loop goes on when this object goes.
  SThread(double aIterBeg, double aIterEnd, double aIterStep, int aTimeCalculate, int aTimePause, StepFn aFuncIter,
          Params aParamIter = nullptr, CompleteFn aFuncComplete = nullptr, Params aParamComplete = nullptr);

 private:
  // The running loop, held by its registration.
  struct Loop;
  std::shared_ptr<Loop> iLoop;
};

}  // namespace SDK::UTIL
