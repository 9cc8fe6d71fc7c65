// A process that saves the profile store without pause is killed at random moments; after
// every kill the file must hold a whole version, never one older than the last save that
// finished.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "SDK/GAME/SFileSystem.h"
#include "SDK/GAME/SManagerProfileMobile.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using SDK::GAME::QProfileRecord;
using SDK::GAME::SFileSystem;
using SDK::GAME::SManagerProfileMobile;
using SDK::GAME::SProfile;

constexpr int kKills = 220;

// Version v of the store: more profiles and longer values as v grows, then again.
int ProfileCount(int v) { return 1 + v % 8; }
std::string Blob(int v, int i) { return std::string(300 + (v * 7 + i) % 60 * 500, char('a' + (v + i) % 26)); }

void Fill(SManagerProfileMobile& store, int v) {
  while (!store.profiles().empty()) store.RemoveProfile(0);
  for (int i = 0; i < ProfileCount(v); ++i) {
    auto p = platform::Create<SProfile>("p" + std::to_string(i));
    p->curLevel(v);
    p->SetValue("blob", Blob(v, i));
    store.AddProfile(p);
  }
  store.SetValue("version", v);
}

// The version the file holds, or -1 when it is not exactly one of the versions written.
int VersionOf(const json& j) {
  auto r = QProfileRecord::FromJson(j);
  if (!r) return -1;
  const int v = (*r->global).value("version", 0);
  if (v == 0) return r->listProfile.empty() ? 0 : -1;
  if (int(r->listProfile.size()) != ProfileCount(v)) return -1;
  for (int i = 0; i < ProfileCount(v); ++i) {
    auto& e = r->listProfile[size_t(i)];
    if (e.name != "p" + std::to_string(i) || e.curLevel != v || e.userData->value("blob", "") != Blob(v, i)) return -1;
  }
  return v;
}

[[noreturn]] void SaveForever(const std::string& storage, int report) {
  SFileSystem::SetFolderOverrides({storage, storage, storage});
  SFileSystem files;
  auto store = platform::Create<SManagerProfileMobile>("GameApp", SManagerProfileMobile::ProfileFactory{}, &files);
  int v = store->GetValue("version", 0).get<int>();
  for (;;) {
    (void)!write(report, &v, sizeof v);  // every version up to v is on disk
    Fill(*store, ++v);
    store->SaveProfiles();
  }
}

TEST(ProfileKill, EveryKillLeavesAWholeRecentVersion) {
  testing_support::TempFolder dir;
  const std::string storage = dir.path().string();
  std::mt19937 rng(20261227);
  std::uniform_int_distribution<int> delayUs(0, 40000);
  int lastDone = 0, kills = 0, newer = 0;
  for (; kills < kKills; ++kills) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      try {
        SaveForever(storage, fds[1]);
      } catch (...) {
      }
      _exit(3);
    }
    close(fds[1]);
    // Most rounds wait until the saver has opened the store, so that slow starts (under the
    // sanitizers) still leave time for saves; every fourth may hit the start itself.
    if (kills % 4 != 0) {
      int v;
      if (read(fds[0], &v, sizeof v) == sizeof v) lastDone = std::max(lastDone, v);
    }
    usleep(useconds_t(delayUs(rng)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself";
    for (int v; read(fds[0], &v, sizeof v) == sizeof v;) lastDone = std::max(lastDone, v);
    close(fds[0]);

    const std::string file = storage + "/GameApp.dat";
    if (!fs::exists(file)) {
      ASSERT_EQ(lastDone, 0) << "the store vanished after kill " << kills;
      continue;
    }
    const json j = json::parse(testing_support::TempFolder::Read(file), nullptr, false);
    const int v = VersionOf(j);
    ASSERT_GE(v, lastDone) << "kill " << kills << " left a mixed, truncated or old store";
    ASSERT_LE(v, lastDone + 1) << "kill " << kills;
    newer += v > lastDone;
  }
  for (auto& e : fs::directory_iterator(storage))
    EXPECT_EQ(e.path().filename().string().find(".bad-"), std::string::npos) << "a store was taken for unreadable";
  std::printf("kills: %d, versions saved: %d, kills after a rename and before its report: %d\n", kills, lastDone, newer);
  EXPECT_GT(lastDone, kKills / 4) << "the saver hardly saved: the kills prove little";
}

}  // namespace
