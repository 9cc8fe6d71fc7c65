// levelcheck: proves the packaged levels.
//
// Usage
//   levelcheck [--data DIR] [--records FILE] [--level N] [--jobs N]
//       Checks every level of DIR/config/levels/levels.xml (DIR defaults to ./data; records
//       to tools/levelcheck/records.xml) on easy, normal and hard, on screens of 800x600,
//       1066x600 and 1280x600 pixels:
//         - with no taps the level crashes or does not complete;
//         - its recorded solution wins it;
//         - the solution still wins with each tap moved 3 steps earlier or later.
//       The hard record is the level's own <record> text in its pack; the easy and normal
//       records live in the records file:
//         <records><level index="0" easy="s:0:120;f:1:400" normal="s:0:118;f:1:390"/></records>
//       (index counts levels from 0 across the packs in index order). Prints one line per
//       level with its taps per difficulty and its released trains, then every failure, and
//       exits 1 when any level fails.
//
//   levelcheck --level N --difficulty D [--screen WxH] [--play "REC"] [--trace]
//       Plays one level once (no taps without --play) and prints what happens: each train
//       released and arrived with its step and line, the crash with its step, place and the
//       lines of the trains involved, and the outcome. --trace also prints every 60 steps
//       where each train's engine is (line:position). Steps in a record count from the end of
//       the level's lead-in, as the board writes them.
//
// Turn records: "s:<semaphore>:<step>" toggles a semaphore and "f:<fork>:<step>" switches a
// fork after that step, joined by ";". Semaphores count from 0 line by line in document order,
// forks from 0 in document order (connectors included).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <pugixml.hpp>

#include "APPLICATION/DATA/CInfoLevel.h"
#include "APPLICATION/GAME/CAutoPlay.h"
#include "APPLICATION/GAME/CBoard.h"
#include "APPLICATION/GAME/CSelfPlay.h"
#include "SDK/DEBUG/SLoger.h"

using APPLICATION::DATA::CInfoLevel;
using APPLICATION::DATA::CScreen;
using APPLICATION::GAME::CAutoPlay;
using APPLICATION::GAME::CBoard;
using APPLICATION::GAME::CSelfPlay;

namespace {

const char* kDifficulty[3] = {"easy", "normal", "hard"};
const int kScreens[3][2] = {{800, 600}, {1066, 600}, {1280, 600}};
constexpr int kShift = 3;

struct LevelSource {
  std::string pack;
  int inPack = 0;
  pugi::xml_node node;
  std::string rec[3];
  bool hasRec[3] = {false, false, false};
};

struct Options {
  std::string data = "data";
  std::string records = "tools/levelcheck/records.xml";
  int level = -1;
  int difficulty = -1;
  std::string screen;
  std::string play;
  bool hasPlay = false;
  bool trace = false;
  int jobs = 0;
};

[[noreturn]] void Usage(const char* msg) {
  std::fprintf(stderr, "levelcheck: %s (see the top of tools/levelcheck/levelcheck.cpp)\n", msg);
  std::exit(2);
}

Options ParseArgs(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) Usage(("missing value after " + a).c_str());
      return argv[++i];
    };
    if (a == "--data") o.data = next();
    else if (a == "--records") o.records = next();
    else if (a == "--level") o.level = std::atoi(next().c_str());
    else if (a == "--difficulty") o.difficulty = std::atoi(next().c_str());
    else if (a == "--screen") o.screen = next();
    else if (a == "--play") {
      o.play = next();
      o.hasPlay = true;
    } else if (a == "--trace") o.trace = true;
    else if (a == "--jobs") o.jobs = std::atoi(next().c_str());
    else Usage(("unknown argument " + a).c_str());
  }
  return o;
}

// Keeps the documents alive for the nodes that point into them.
struct Packs {
  std::vector<std::unique_ptr<pugi::xml_document>> docs;
  std::vector<LevelSource> levels;
};

bool LoadLevels(const Options& o, Packs& packs) {
  const std::string dir = o.data + "/config/levels/";
  auto index = std::make_unique<pugi::xml_document>();
  if (!index->load_file((dir + "levels.xml").c_str())) {
    std::fprintf(stderr, "levelcheck: cannot read %slevels.xml\n", dir.c_str());
    return false;
  }
  for (auto pack : index->document_element().children("pack")) {
    std::string id = pack.attribute("path").value();
    auto doc = std::make_unique<pugi::xml_document>();
    if (id.find('/') != std::string::npos || !doc->load_file((dir + id).c_str())) {
      std::fprintf(stderr, "levelcheck: cannot read level pack %s\n", id.c_str());
      return false;
    }
    int k = 0;
    for (auto level : doc->document_element().children("level")) {
      LevelSource src;
      src.pack = id;
      src.inPack = k++;
      src.node = level;
      if (auto rec = level.child("record")) {
        src.rec[2] = rec.text().get();
        src.hasRec[2] = true;
      }
      packs.levels.push_back(src);
    }
    packs.docs.push_back(std::move(doc));
  }
  packs.docs.push_back(std::move(index));
  pugi::xml_document records;
  if (records.load_file(o.records.c_str())) {
    for (auto r : records.document_element().children("level")) {
      int i = r.attribute("index").as_int(-1);
      if (i < 0 || i >= int(packs.levels.size())) {
        std::fprintf(stderr, "levelcheck: records file names level %d, which does not exist\n", i);
        continue;
      }
      for (int d = 0; d < 2; ++d)
        if (auto a = r.attribute(kDifficulty[d])) {
          packs.levels[std::size_t(i)].rec[d] = a.value();
          packs.levels[std::size_t(i)].hasRec[d] = true;
        }
    }
  }
  return true;
}

std::vector<CAutoPlay::ICTurn> Turns(const std::string& rec) {
  std::vector<CAutoPlay::ICTurn> out;
  for (auto& t : CAutoPlay::Parse(rec))
    if (t.iTurn != CAutoPlay::TURN_NONE) out.push_back(t);
  return out;
}

std::string Join(std::vector<CAutoPlay::ICTurn> turns) {
  std::stable_sort(turns.begin(), turns.end(), [](auto& a, auto& b) { return a.iTime < b.iTime; });
  std::string s;
  for (auto& t : turns) {
    if (!s.empty()) s += ";";
    s += (t.iTurn == CAutoPlay::TURN_FORK ? "f:" : "s:") + std::to_string(t.iID) + ":" + std::to_string(t.iTime);
  }
  return s;
}

std::shared_ptr<const CInfoLevel> Build(const LevelSource& src, int w, int h) {
  CScreen screen = CScreen::ForWindow(w, h);
  return std::make_shared<CInfoLevel>(src.node, true, screen);
}

std::string Outcome(const CSelfPlay::Result& r) {
  if (r.won) return "wins at step " + std::to_string(r.step);
  if (r.crashed) return "crashes at step " + std::to_string(r.step);
  return "stops at step " + std::to_string(r.step) + " with " + std::to_string(r.arrived) + " of " +
         std::to_string(r.total) + " trains out";
}

// Checks one level; returns the report (first line the summary, then failures).
std::string CheckLevel(int index, const LevelSource& src, bool& ok) {
  ok = true;
  std::ostringstream fail;
  int released[3] = {0, 0, 0};
  std::vector<std::string> warnings;
  for (int d = 0; d < 3; ++d) {
    for (auto& sz : kScreens) {
      auto level = Build(src, sz[0], sz[1]);
      if (d == 0 && sz[0] == 800)
        for (auto& w : level->Warnings()) warnings.push_back(w);
      std::string where = std::string(kDifficulty[d]) + " " + std::to_string(sz[0]) + "x" + std::to_string(sz[1]);
      auto none = CSelfPlay::Play(level, d, nullptr);
      if (none.won) {
        ok = false;
        fail << "  FAIL " << where << ": wins with no taps (" << Outcome(none) << ")\n";
      }
      if (!src.hasRec[d]) {
        if (sz[0] == 800) {
          ok = false;
          fail << "  FAIL " << kDifficulty[d] << ": no record\n";
        }
        continue;
      }
      auto played = CSelfPlay::Play(level, d, &src.rec[d]);
      released[d] = std::max(released[d], played.released);
      if (!played.won) {
        ok = false;
        fail << "  FAIL " << where << ": record " << Outcome(played) << "\n";
        continue;
      }
      auto turns = Turns(src.rec[d]);
      for (std::size_t t = 0; t < turns.size(); ++t)
        for (int delta : {-kShift, kShift}) {
          auto moved = turns;
          moved[t].iTime += delta;
          std::string rec = Join(moved);
          auto r = CSelfPlay::Play(level, d, &rec);
          if (!r.won) {
            ok = false;
            fail << "  FAIL " << where << ": tap " << t << " moved " << (delta > 0 ? "+" : "") << delta << " "
                 << Outcome(r) << " (" << rec << ")\n";
          }
        }
    }
  }
  std::ostringstream out;
  out << "level " << index << " (" << src.pack << " #" << src.inPack << "): taps";
  for (int d = 0; d < 3; ++d)
    out << " " << kDifficulty[d] << " " << (src.hasRec[d] ? std::to_string(Turns(src.rec[d]).size()) : "-");
  out << "; released trains " << released[0] << "/" << released[1] << "/" << released[2] << "; "
      << (ok ? "ok" : "FAILED") << "\n";
  for (auto& w : warnings) out << "  warning: " << w << "\n";
  out << fail.str();
  return out.str();
}

int RunChecks(const Options& o, const Packs& packs) {
  std::vector<int> todo;
  for (int i = 0; i < int(packs.levels.size()); ++i)
    if (o.level < 0 || o.level == i) todo.push_back(i);
  if (todo.empty()) {
    std::fprintf(stderr, "levelcheck: no level to check\n");
    return 1;
  }
  int jobs = o.jobs > 0 ? o.jobs : int(std::max(1u, std::thread::hardware_concurrency()));
  jobs = std::min<int>(jobs, int(todo.size()));
  // One process per share of the levels: the simulation keeps per-run counters in statics.
  struct Child {
    pid_t pid;
    int fd;
  };
  std::vector<Child> children;
  for (int j = 0; j < jobs; ++j) {
    int fds[2];
    if (pipe(fds) != 0) return 1;
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      bool all = true;
      for (std::size_t k = std::size_t(j); k < todo.size(); k += std::size_t(jobs)) {
        bool ok = true;
        std::string report = CheckLevel(todo[k], packs.levels[std::size_t(todo[k])], ok);
        all = all && ok;
        std::string msg = std::to_string(todo[k]) + "\n" + std::to_string(report.size()) + "\n" + report;
        for (std::size_t off = 0; off < msg.size();) {
          ssize_t n = write(fds[1], msg.data() + off, msg.size() - off);
          if (n <= 0) _exit(3);
          off += std::size_t(n);
        }
      }
      close(fds[1]);
      _exit(all ? 0 : 1);
    }
    close(fds[1]);
    children.push_back({pid, fds[0]});
  }
  std::map<int, std::string> reports;
  bool all = true;
  for (auto& c : children) {
    std::string buf;
    char tmp[4096];
    ssize_t n;
    while ((n = read(c.fd, tmp, sizeof tmp)) > 0) buf.append(tmp, std::size_t(n));
    close(c.fd);
    int status = 0;
    waitpid(c.pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) all = false;
    std::size_t pos = 0;
    while (pos < buf.size()) {
      std::size_t a = buf.find('\n', pos), b = buf.find('\n', a + 1);
      if (a == std::string::npos || b == std::string::npos) break;
      int idx = std::atoi(buf.substr(pos, a - pos).c_str());
      std::size_t len = std::size_t(std::atol(buf.substr(a + 1, b - a - 1).c_str()));
      reports[idx] = buf.substr(b + 1, len);
      pos = b + 1 + len;
    }
  }
  int okCount = 0;
  for (int i : todo) {
    auto it = reports.find(i);
    if (it == reports.end()) {
      std::printf("level %d: no report (the check process failed)\n", i);
      all = false;
      continue;
    }
    std::fputs(it->second.c_str(), stdout);
    if (it->second.find("; ok\n") != std::string::npos) ++okCount;
  }
  std::printf("%d of %zu levels proved on 3 difficulties x 3 screens\n", okCount, todo.size());
  return all && okCount == int(todo.size()) ? 0 : 1;
}

int PlayOne(const Options& o, const Packs& packs) {
  if (o.level < 0 || o.level >= int(packs.levels.size())) Usage("--level is out of range");
  if (o.difficulty < 0 || o.difficulty > 2) Usage("--difficulty must be 0, 1 or 2");
  int w = 800, h = 600;
  if (!o.screen.empty() && std::sscanf(o.screen.c_str(), "%dx%d", &w, &h) != 2) Usage("--screen takes WxH");
  auto level = Build(packs.levels[std::size_t(o.level)], w, h);
  for (auto& warn : level->Warnings()) std::printf("warning: %s\n", warn.c_str());
  std::printf("lead-in %.3f s (%d steps); lines %zu\n", level->iDelayPlay, int(level->iDelayPlay * level->iFPS),
              level->GetListRace().size());
  std::map<const void*, int> seen;
  int released = 0;
  auto hook = [&](const CBoard& board, int step) {
    const auto& trains = board.simulation().GetListTrain();
    std::map<const void*, int> now;
    for (auto& t : trains) {
      now[t.get()] = t->iStartPath;
      if (!seen.count(t.get())) {
        ++released;
        std::printf("step %5d: train %d released on line %d with %zu wagons\n", step, t->iID, t->iStartPath,
                    t->iListVagon.size());
      }
    }
    for (auto& [p, line] : seen)
      if (!now.count(p)) std::printf("step %5d: a train of line %d left the board\n", step, line);
    seen = now;
    if (o.trace && step % 60 == 0) {
      std::printf("step %5d:", step);
      for (auto& t : trains) std::printf(" #%d@%d:%.1f", t->iID, t->iNumPath, t->iPos);
      std::printf("\n");
    }
    if (board.IsBang()) {
      std::printf("step %5d: crash between", step);
      for (auto& t : trains)
        if (t->isBang()) std::printf(" train %d (line %d at %.1f)", t->iID, t->iNumPath, t->iPos);
      std::printf("\n");
    }
  };
  auto r = CSelfPlay::Play(level, o.difficulty, o.hasPlay ? &o.play : nullptr, CSelfPlay::MAX_STEPS, hook);
  std::printf("%s; released %d; record written \"%s\"\n", Outcome(r).c_str(), r.released, r.rec.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o = ParseArgs(argc, argv);
  SDK::DEBUG::SLoger::SetSinkForTests([](auto&&...) {});
  Packs packs;
  if (!LoadLevels(o, packs)) return 1;
  if (o.difficulty >= 0) return PlayOne(o, packs);
  return RunChecks(o, packs);
}
