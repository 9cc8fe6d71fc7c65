// One simulation step of the busiest packaged level (the stretch of its recorded solution
// with the most trains on the track), and a whole level self-played headless. Ends with
// "ratio step <step time / 16.7 ms frame>".
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "APPLICATION/DATA/CLevel.h"
#include "APPLICATION/GAME/CBoard.h"
#include "APPLICATION/GAME/CSelfPlay.h"
#include "CGlobal.h"
#include "SDK/DEBUG/SLoger.h"

using namespace APPLICATION;

namespace {

constexpr int kWindow = 240;  // steps timed per iteration, centred on the busiest step
constexpr double kFrameSeconds = 1.0 / 60;

struct Busiest {
  std::shared_ptr<const DATA::CInfoLevel> level;
  int step = 0;
  std::size_t trains = 0;
};

Busiest& FindBusiest() {
  // The search replays every level, so its result is kept in a static and both benchmarks share
  // it. A failed load is kept too: level stays null, and each benchmark then skips with an error.
  static Busiest b = [] {
    Busiest best;
    SDK::DEBUG::SLoger::SetSinkForTests([](auto&&...) {});
    const char* src = std::getenv("TOLVARAN_SOURCE_DIR");
    if (!DATA::CLevel::initializeLevelsFromFolder(std::string(src ? src : ".") + "/data")) return best;
    for (int i = 0; i < DATA::CLevel::getNumLevels(); ++i) {
      auto level = DATA::CLevel::getLevel(i);
      GAME::CSelfPlay::Play(level, 2, &level->iRec, GAME::CSelfPlay::MAX_STEPS,
                            [&](const GAME::CBoard& board, int step) {
                              std::size_t n = board.simulation().GetListTrain().size();
                              // Strictly greater, so among equal counts the earliest level and
                              // step win, and a level is stored only once a train has been seen.
                              if (n > best.trains) best = {level, step, n};
                            });
    }
    return best;
  }();
  return b;
}

// Replays the recording from the start with the same arguments as the search. It makes step - 1
// calls, so the caller's next OnEnterFrame is call number step; a step of 1 gives a fresh board.
platform::SRef<GAME::CBoard> BoardAt(const Busiest& b, int step) {
  auto setup = GAME::CBoard::For(b.level, 2);
  setup.withView = false;
  setup.record = b.level->iRec;
  auto board = platform::Create<GAME::CBoard>(setup);
  for (int i = 1; i < step; ++i) board->OnEnterFrame();
  return board;
}

void BM_Step(benchmark::State& state) {
  Busiest& b = FindBusiest();
  if (!b.level) {
    state.SkipWithError("no packaged levels");
    return;
  }
  // A busiest step of 500 gives calls 380 to 619. One of 50 would start below 1, so the window
  // becomes 1 to 240.
  const int start = std::max(1, b.step - kWindow / 2);
  for (auto _ : state) {
    // Replaying up to the window can take far more steps than the window itself, so it stays off
    // the clock, as does the teardown below.
    state.PauseTiming();
    auto board = BoardAt(b, start);
    state.ResumeTiming();
    for (int i = 0; i < kWindow; ++i) board->OnEnterFrame();
    benchmark::DoNotOptimize(board->GetNumTrain());
    state.PauseTiming();
    board->Free();
    board.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kWindow);
  state.counters["trains"] = double(b.trains);
}
// RatioReporter divides by 1e6 to get seconds, so this unit must stay microseconds.
BENCHMARK(BM_Step)->Unit(benchmark::kMicrosecond);

void BM_SelfPlayLevel(benchmark::State& state) {
  Busiest& b = FindBusiest();
  if (!b.level) {
    state.SkipWithError("no packaged levels");
    return;
  }
  int steps = 0;
  for (auto _ : state) {
    auto r = GAME::CSelfPlay::Play(b.level, 2, &b.level->iRec);
    steps = r.step;
    benchmark::DoNotOptimize(r.won);
  }
  state.counters["steps"] = steps;
}
BENCHMARK(BM_SelfPlayLevel)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // Aggregates are passed over and each repetition overwrites the last, so the final one gives
    // the figure. 4800 us per iteration is 20 us a step, a ratio of 0.0012.
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.run_name.function_name == "BM_Step")
        iStepSeconds = r.GetAdjustedRealTime() / 1e6 / kWindow;
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (iStepSeconds >= 0) std::printf("ratio step %.6f\n", iStepSeconds / kFrameSeconds);
  }

 private:
  // Negative until BM_Step has run without error; otherwise no ratio line is printed.
  double iStepSeconds = -1;
};

}  // namespace

int main(int argc, char** argv) { return RunWithReporter<RatioReporter>(argc, argv); }
