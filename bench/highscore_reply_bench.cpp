// The longest loop turn of the high-score window while a loopback server sends its four tables
// as one kind of bad reply, against the same window fed a healthy small reply, in one run.
//
// The window is opened by class on the built data, on the fake platform run as a window's loop
// runs: a turn, a wait of a millisecond, the clock moved on by the real time that passed. Every
// turn from the first after the window's Init (which sends the requests) until a few after its
// tables are shown is timed on the wall clock, so that a turn that waits on the network counts
// whole, and on the thread's user time, the program's own work without the kernel's (the server
// runs in this process over loopback, so the kernel's work of moving and dropping its bytes
// lands on this thread too); the gpu tree is not drawn (the renderer's frames are other
// benchmarks'). Each iteration opens the window once with every table answered by the bad reply
// and once with the healthy reply (which goes first alternates), each time with a new client
// holding no tables; one untimed opening first makes what a first opening makes once (the
// faces of the texts).
//
// The bad replies: slow (every table 100 ms late, then 16 bytes every 10 ms), garbled (200 KB of
// random bytes, separators among them), large (8 MB of rows, read until the table is full) and
// endless (text without a separator, read until the byte limit fails it). The healthy reply is
// a table of 15 rows. A side's figure is its longest turn over the iterations; with repetitions,
// the median of those.
//
// Ends with "ratio turn <reply> <longest turn / 5 ms>" for the healthy reply and each bad one
// (below 1.00: every turn under 5 ms), "ratio turn <bad reply> over healthy <its longest turn /
// the healthy side's in the same run>", and "ratio turn user <reply> <longest turn in user
// time / 5 ms>".
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "APPLICATION/WINDOW/CWndAssets1.h"
#include "APPLICATION/WINDOW/CWndAssets2.h"
#include "APPLICATION/WINDOW/CWndHighScores.h"
#include "BenchMain.h"
#include "CGlobal.h"
#include "RatingServer.h"
#include "SDK/CORE/SApplication.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/LOADER/SPackagedFiles.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/TEXT/SFontManager.h"
#include "platform/FakePlatform.h"

using Clock = std::chrono::steady_clock;
using APPLICATION::WINDOW::CWndHighScores;
using SDK::API::RATING::SRating;
using SDK::CORE::SApplication;
using SDK::LOADER::SResource;

namespace {

constexpr double kTargetMs = 5;
constexpr int kIterations = 3;

std::string Rows(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "Player" + std::to_string(i) + "abc;" + std::to_string(100000 - i) + ";";
  return s;
}

std::string Garbled(size_t n) {
  std::mt19937 random(11);
  std::string s(n, '\0');
  for (char& c : s) c = char(random() & 0xFF);
  return s;
}

struct Reply {
  const char* name;
  testing_net::QAnswer answer;
};

const std::vector<Reply>& BadReplies() {
  static const std::vector<Reply> r = {
      {"slow", {200, Rows(15), false, 0, 100, 10}},
      {"garbled", {200, Garbled(size_t(200) << 10)}},
      {"large", {200, Rows(200), false, size_t(8) << 20}},
      {"endless", {200, "<p>no separator in here</p> ", false, testing_net::kEndless}},
  };
  return r;
}
const testing_net::QAnswer kHealthy{200, Rows(15)};

// The shell on the built data with the asset sets loaded, and the loopback server.
struct World {
  std::unique_ptr<platform::FakePlatform> fp;
  platform::SRef<SDK::CORE::SApplicationBase> app;
  std::unique_ptr<testing_net::RatingServer> rating;
  std::string error;

  static World& Get() {
    static World w;
    return w;
  }

  World() {
    SDK::DEBUG::SLoger::SetSinkForTests([](auto&&...) {});
    fp = std::make_unique<platform::FakePlatform>(800, 600);
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    SDK::LOADER::SPackagedFiles::SetAppFolder((exe.parent_path().parent_path() / "data").string());
    SDK::TEXT::SFontManager::FONT_GPU_DEFAULT = CGlobal::FONT_GPU_DEFAULT;  // as the game starts
    app = platform::Create<SDK::CORE::SApplicationBase>(800, 600, 800, 600, true, true);
    fp->stage().addChild(app);
    fp->Frames(20);
    SApplication::RENDER = "gpu";
    bool started = false;
    SResource::instance()->SetResourceXML("config/resource.xml", [&] { started = true; });
    if (!started) error = "no resource descriptor in " + SDK::LOADER::SPackagedFiles::AppFolder();
    for (const platform::ClassInfo* c :
         {&APPLICATION::WINDOW::CWndAssets1::StaticClass(), &APPLICATION::WINDOW::CWndAssets2::StaticClass()}) {
      bool done = false, failed = false;
      SResource::instance()->LoadResourceByID(c->QualifiedName(), [&] { done = true; }, [&] { failed = true; }, nullptr);
      for (int i = 0; i < 600 && !done && !failed; ++i) fp->Frame(16);
      if (!done && error.empty()) error = c->QualifiedName() + " did not load";
    }
    rating = std::make_unique<testing_net::RatingServer>();
  }
};

// User time of the calling thread, in milliseconds.
double UserMs() {
  rusage r{};
  getrusage(RUSAGE_THREAD, &r);
  return double(r.ru_utime.tv_sec) * 1e3 + double(r.ru_utime.tv_usec) * 1e-3;
}

struct Turns {
  double wallMs = 0, userMs = 0;  // the longest turn on each clock
  bool shown = false;             // the window left its loading state in time
};

// One opening of the window with every table answered so: its longest turns.
Turns Session(World& w, const testing_net::QAnswer& answer) {
  for (const char* script : {"day.php", "week.php", "month.php", "all.php"}) w.rating->Answer(script, answer);
  SRating::Initialize("tolvar", true, 50);
  auto wnd = w.app->OpenWindow(CWndHighScores::StaticClass(), {}, 0, false);
  for (int i = 0; i < 600 && !wnd->isInit(); ++i) w.fp->Frame(16);
  auto* window = static_cast<CWndHighScores*>(wnd.get());
  Turns t;
  const auto end = Clock::now() + std::chrono::seconds(20);
  auto last = Clock::now();
  for (int after = 0; after < 5 && Clock::now() < end;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto t0 = Clock::now();
    const double user0 = UserMs();
    w.fp->Frame(std::max(1, int(std::chrono::duration<double, std::milli>(t0 - last).count())));
    t.userMs = std::max(t.userMs, UserMs() - user0);
    t.wallMs = std::max(t.wallMs, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    last = t0;
    if (!window->loading()) ++after;
  }
  t.shown = !window->loading();
  w.app->CloseAllWindows();
  w.fp->Frames(2);
  return t;
}

void BM_Turns(benchmark::State& state, size_t kind) {
  World& w = World::Get();
  if (!w.error.empty()) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  static const bool warm = Session(w, kHealthy).shown;
  (void)warm;
  const Reply& bad = BadReplies()[kind];
  Turns worst, healthy;
  auto keep = [](Turns& into, const Turns& t) {
    into.wallMs = std::max(into.wallMs, t.wallMs);
    into.userMs = std::max(into.userMs, t.userMs);
    return t.shown;
  };
  long turn = 0;
  bool shown = true;
  for (auto _ : state) {
    if (turn++ % 2 == 0) {
      shown &= keep(worst, Session(w, bad.answer));
      shown &= keep(healthy, Session(w, kHealthy));
    } else {
      shown &= keep(healthy, Session(w, kHealthy));
      shown &= keep(worst, Session(w, bad.answer));
    }
  }
  if (!shown) {
    state.SkipWithError("the window was still loading after 20 s");
    return;
  }
  state.counters["longest_ms"] = worst.wallMs;
  state.counters["longest_user_ms"] = worst.userMs;
  state.counters["healthy_ms"] = healthy.wallMs;
  state.counters["healthy_user_ms"] = healthy.userMs;
  state.counters["ratio"] = healthy.wallMs > 0 ? worst.wallMs / healthy.wallMs : 0;
}

class TurnReporter : public PairedReporter {
 public:
  void Finalize() override {
    PairedReporter::Finalize();
    // The healthy side runs in every run: its figure is the longest of them.
    double healthy = 0;
    for (const Reply& r : BadReplies()) healthy = std::max(healthy, Get(RunName(r), "healthy_ms"));
    if (healthy <= 0) return;
    std::printf("\nratio turn healthy %.2f\n", healthy / kTargetMs);
    for (const Reply& r : BadReplies())
      if (const double ms = Get(RunName(r), "longest_ms"); ms > 0) std::printf("ratio turn %s %.2f\n", r.name, ms / kTargetMs);
    for (const Reply& r : BadReplies())
      if (const double ratio = Get(RunName(r), "ratio"); ratio > 0) std::printf("ratio turn %s over healthy %.2f\n", r.name, ratio);
    double healthyUser = 0;
    for (const Reply& r : BadReplies()) healthyUser = std::max(healthyUser, Get(RunName(r), "healthy_user_ms"));
    std::printf("ratio turn user healthy %.2f\n", healthyUser / kTargetMs);
    for (const Reply& r : BadReplies())
      std::printf("ratio turn user %s %.2f\n", r.name, Get(RunName(r), "longest_user_ms") / kTargetMs);
  }
  static std::string RunName(const Reply& r) { return std::string("turns/") + r.name; }
};

}  // namespace

int main(int argc, char** argv) {
  for (size_t i = 0; i < BadReplies().size(); ++i)
    benchmark::RegisterBenchmark(TurnReporter::RunName(BadReplies()[i]).c_str(), BM_Turns, i)
        ->Iterations(kIterations)
        ->Unit(benchmark::kMillisecond);
  return RunWithReporter<TurnReporter>(argc, argv);
}
