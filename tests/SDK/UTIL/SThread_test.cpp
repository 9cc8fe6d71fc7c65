/*
 * Drives SThread loops through the frames of the shell fixture and records what they call. A loop
 * hands its step function the values from a start to an inclusive end, then calls a completion
 * once. Starting a loop calls nothing: the work begins after a pause counted in frames and is cut
 * into slices by a budget in milliseconds. Step can advance the fixture's clock, which lets a test
 * decide how many calls fit in a slice.
 */
#include "SDK/UTIL/SThread.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"

using platform::SParams;
using SDK::UTIL::SThread;

namespace {

class SThreadTest : public testing_support::ShellTest {
 protected:
  void SetUp() override { StartShell(); }
  std::vector<double> steps;
  std::vector<int> stepFrames;
  int completions = 0;
  // The start values of this field and the next cannot come from a real completion, so they show
  // whether one has run.
  int completeFrame = -1;
  size_t completeArgs = 99;

  // The returned function writes into the fixture, and msEach makes a call seem to last that long.
  SThread::StepFn Step(int msEach = 0) {
    return [this, msEach](double v, const SParams&) {
      steps.push_back(v);
      stepFrames.push_back(fp->frameCount());
      if (msEach) fp->AdvanceTime(msEach);
    };
  }
  SThread::CompleteFn Complete() {
    return [this](const SParams& p) {
      ++completions;
      completeFrame = fp->frameCount();
      completeArgs = p.size();
    };
  }
};

}  // namespace

TEST_F(SThreadTest, EmptyRangeCompletesInTheFirstSliceAfterThePause) {
  int f0 = fp->frameCount();
  // With a step of 1 the end -1 lies before the start 0, so there is no value to hand out. The
  // pause of 3 puts the completion in the third frame.
  SThread::Create(0, -1, 1, 100, 3, Step(), nullptr, Complete());
  EXPECT_EQ(completions, 0) << "not during Create";
  fp->Frames(2);
  EXPECT_EQ(completions, 0);
  fp->Frame();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(completeFrame, f0 + 3);
  EXPECT_TRUE(steps.empty());
  // A null argument list reaches the completion as an empty one.
  EXPECT_EQ(completeArgs, 0u);
  fp->Frames(6);
  EXPECT_EQ(completions, 1) << "the loop removed itself";
}

TEST_F(SThreadTest, SingleValueRunsOnceThenCompletesInTheSameSlice) {
  SThread::Create(5, 5, 1, 100, 0, Step(), nullptr, Complete());
  fp->Frame();
  EXPECT_EQ(steps, std::vector<double>{5});
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(completeFrame, stepFrames.back());
}

TEST_F(SThreadTest, SlicesEndOnTheBudgetAndGoOnWithTheNextValue) {
  // 10 ms per call, 100 ms budget: ten calls a slice; a slow call alone exceeds it.
  SThread::Create(0, 24, 1, 100, 1, Step(10), nullptr, Complete());
  fp->Frame(0);
  // A call starts while less than 100 ms are used, at 0, 10 and so on up to 90. That makes ten,
  // ten, and the last five of the 25 values.
  ASSERT_EQ(steps.size(), 10u);
  fp->Frame(0);
  ASSERT_EQ(steps.size(), 20u);
  fp->Frame(0);
  ASSERT_EQ(steps.size(), 25u);
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i], double(i)) << "no value twice or skipped";
  EXPECT_EQ(completions, 1);

  steps.clear();
  SThread::Create(0, 2, 1, 100, 1, Step(150), nullptr, nullptr);
  fp->Frame(0);
  EXPECT_EQ(steps.size(), 1u) << "a call longer than the budget leaves one call per slice";
  fp->Frames(2, 0);
  EXPECT_EQ(steps.size(), 3u);
}

TEST_F(SThreadTest, ArgumentListsAreSharedWithStepAndCompletion) {
  std::vector<double> values;
  auto stepArgs = std::make_shared<SParams>();
  stepArgs->emplace_back(std::string("x"));
  size_t seen = 0;
  SThread::Create(
      0, 2.5, 0.5, 100, 3,
      [&](double v, const SParams& p) {
        if (values.empty()) seen = p.size();
        values.push_back(v);
        // The steps add to the very list they are given. It starts with one entry and six values
        // add one each, so the completion counts 7.
        stepArgs->emplace_back(true);
      },
      stepArgs, [&](const SParams& p) { completeArgs = std::get<std::string>(p.at(0)) == "x" ? p.size() : 0; },
      stepArgs);
  fp->Frames(3);
  EXPECT_EQ(seen, 1u);
  EXPECT_EQ(values, (std::vector<double>{0, 0.5, 1, 1.5, 2, 2.5})) << "by repeated addition";
  EXPECT_EQ(completeArgs, 7u) << "the completion sees what the steps added";
}

// The constructor starts the loop as Create does; the object is no handle the loop needs.
TEST_F(SThreadTest, TheConstructorStartsTheLoopToo) {
  { SThread loop(0, 2, 1, 100, 0, Step(), nullptr, Complete()); }
  EXPECT_TRUE(steps.empty()) << "not during construction";
  fp->Frame();
  EXPECT_EQ(steps, (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(completions, 1);
}

TEST_F(SThreadTest, BudgetOfZeroNeverCallsAndNeverEnds) {
  // No call fits into a budget of 0, so the loop stays at its first value and the completion is
  // not reached.
  SThread::Create(0, 3, 1, 0, 1, Step(), nullptr, Complete());
  fp->Frames(5);
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(completions, 0);
}
