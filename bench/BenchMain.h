#pragma once
// Runs the selected benchmarks through a reporter that adds its ratio lines after the usual
// console output.
#include <benchmark/benchmark.h>

template <class Reporter>
int RunWithReporter(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
