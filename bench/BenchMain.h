#pragma once
// Runs the selected benchmarks through a reporter that adds its ratio lines after the usual
// console output.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// Colours only on a terminal, so piped output keeps plain ratio lines.
template <class Reporter>
struct TerminalColours : Reporter {
  TerminalColours() {
    if (!isatty(STDOUT_FILENO))
      this->output_options_ = benchmark::ConsoleReporter::OutputOptions(this->output_options_ &
                                                                        ~benchmark::ConsoleReporter::OO_Color);
  }
};

// Which figure of a run a ratio takes: the median over repetitions when there are any, else
// the single run; other aggregates and failed runs are none.
enum class RunFigure { None, Single, Median };
inline RunFigure FigureOf(const benchmark::BenchmarkReporter::Run& r) {
  if (r.error_occurred) return RunFigure::None;
  if (r.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate)
    return r.aggregate_name == "median" ? RunFigure::Median : RunFigure::None;
  return RunFigure::Single;
}

// Seconds of CPU the calling thread has used: time the scheduler gives to other programs does
// not count.
inline double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Both sides of a comparison in one run: each iteration times one pass of each on the
// thread's CPU clock, in turns (which goes first alternates), so that whatever else the
// machine does reaches both alike. The run's counters are each side's median pass in
// milliseconds ("<name>_ms") and "ratio", first over second.
template <class First, class Second>
void PairedSides(benchmark::State& state, const char* firstName, First&& first, const char* secondName,
                 Second&& second) {
  std::vector<double> a, b;
  long turn = 0;
  auto time = [](auto& side) {
    const double t0 = ThreadCpuSeconds();
    side();
    return ThreadCpuSeconds() - t0;
  };
  for (auto _ : state) {
    if (turn++ % 2 == 0) {
      a.push_back(time(first));
      b.push_back(time(second));
    } else {
      b.push_back(time(second));
      a.push_back(time(first));
    }
  }
  const double ma = Median(a) * 1e3, mb = Median(b) * 1e3;
  state.counters[std::string(firstName) + "_ms"] = ma;
  state.counters[std::string(secondName) + "_ms"] = mb;
  state.counters["ratio"] = mb > 0 ? ma / mb : 0;
}

// Gathers the counters of paired runs by run name ("<function>/<args>"): each repetition's
// ratio of medians, and, with repetitions, the median of those ratios, which is the figure.
class PairedReporter : public benchmark::ConsoleReporter {
 public:
  struct Figure {
    bool median = false;
    std::map<std::string, double> counters;
  };
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      RunFigure figure = FigureOf(r);
      if (figure == RunFigure::None) continue;
      const bool median = figure == RunFigure::Median;
      Figure& f = figures[r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args)];
      if (f.median && !median) continue;
      f.median = median;
      for (auto& [k, c] : r.counters) f.counters[k] = double(c.value);
    }
  }
  // The counter of a run, 0 when it did not run.
  double Get(const std::string& run, const std::string& counter) const {
    auto f = figures.find(run);
    if (f == figures.end()) return 0;
    auto c = f->second.counters.find(counter);
    return c == f->second.counters.end() ? 0 : c->second;
  }
  std::map<std::string, Figure> figures;
};

template <class Reporter>
int RunWithReporter(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TerminalColours<Reporter> reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
