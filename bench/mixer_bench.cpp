// Mixing cost of the voice mixer: 32 stereo 44.1 kHz voices, one device buffer per
// iteration, with every voice's gain changed before each buffer so that the ramp path runs
// as it does under fades. Prints the time spent mixing over the duration of the audio mixed.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <cstdio>
#include <random>

#include "platform/audio/Mixer.h"

using platform::audio::Mixer;
using platform::audio::Pcm;

namespace {

constexpr int kRate = 44100;
constexpr int kBuffer = 1024;

void BM_Mix(benchmark::State& state) {
  const int voices = int(state.range(0));
  auto mixer = std::make_unique<Mixer>(kRate);
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
  std::vector<Mixer::Handle> handles;
  for (int v = 0; v < voices; ++v) {
    auto pcm = std::make_shared<Pcm>();
    pcm->samples.resize(size_t(kRate) * 2 * 2);  // two seconds
    for (auto& s : pcm->samples) s = Pcm::Quantize(noise(rng));
    handles.push_back(mixer->Start(pcm, v * 997, 1000000, 0.5f));
  }
  std::vector<float> out(size_t(kBuffer) * 2);
  bool up = false;
  for (auto _ : state) {
    state.PauseTiming();
    up = !up;
    for (auto& h : handles) mixer->SetVolume(h, up ? 0.6f : 0.5f);
    state.ResumeTiming();
    mixer->Mix(out.data(), kBuffer);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  mixer->Poll(nullptr);
  state.counters["audio_ms_per_iter"] = 1000.0 * kBuffer / kRate;
}
BENCHMARK(BM_Mix)->Arg(32)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      // Real time per iteration, in seconds, over the buffer's duration.
      double seconds = r.GetAdjustedRealTime() / 1e6;
      iRatios.push_back({std::stoi(r.run_name.args), seconds / (double(kBuffer) / kRate)});
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (auto& [voices, ratio] : iRatios) std::printf("ratio mix %d %.4f\n", voices, ratio);
  }

 private:
  std::vector<std::pair<int, double>> iRatios;
};

}  // namespace

int main(int argc, char** argv) { return RunWithReporter<RatioReporter>(argc, argv); }
