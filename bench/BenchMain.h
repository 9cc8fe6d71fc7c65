#pragma once
// Runs the selected benchmarks through a reporter that adds its ratio lines after the usual
// console output.
#include <benchmark/benchmark.h>
#include <unistd.h>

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

template <class Reporter>
int RunWithReporter(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TerminalColours<Reporter> reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
