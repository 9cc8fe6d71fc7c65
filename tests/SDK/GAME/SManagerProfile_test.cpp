/*
 * Tests the profile store by starting it again and again over one file, GameApp.dat, as an
 * application would across launches. A start reads the file, updates the start count and saves, so
 * a test can change profiles or values, save, start a second store and compare. The clock and the
 * package version are static hooks of the store classes, which is why the fixture resets them
 * around each test. Other tests damage the file, make a save fail, or leave out the file system,
 * and check that the store still starts and keeps its data. The last fixture uses the mobile shell
 * in place of an explicit file system.
 */
#include "SDK/GAME/SManagerProfile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

#include "SDK/CORE/SApplicationMobile.h"
#include "SDK/GAME/SFileSystem.h"
#include "SDK/GAME/SManagerProfileMobile.h"
#include "ShellFixture.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::Create;
using platform::SRef;
using SDK::DEBUG::SLoger;
using SDK::GAME::SFileSystem;
using SDK::GAME::SManagerProfile;
using SDK::GAME::SManagerProfileMobile;
using SDK::GAME::SProfile;
using testing_support::LogRecorder;
using testing_support::TempFileSystemFolders;
using testing_support::TempFolder;

constexpr double kStart = 1.8e12;  // a start time in ms since 1970
constexpr double kHour = 3600000.0;

// The clock hook reads now through this, so assigning now moves the store's time. The destructor
// body resets the hook while now still exists; left in place, it would point into a dead fixture.
class ProfileStoreTest : public ::testing::Test {
 protected:
  ProfileStoreTest() {
    SManagerProfileMobile::ResetForTests();
    SManagerProfile::sNow = [this] { return now; };
  }
  ~ProfileStoreTest() override { SManagerProfileMobile::ResetForTests(); }

  // Each call is one launch: a new store over the same file. The store gets a pointer to files, a
  // fixture member that outlives the stores local to a test.
  SRef<SManagerProfileMobile> Start(SManagerProfile::ProfileFactory f = {}) {
    return Create<SManagerProfileMobile>("GameApp", std::move(f), &files);
  }
  json StoredFile() { return json::parse(TempFolder::Read(path())); }
  std::string path() { return dirs.storage() + "/GameApp.dat"; }
  // Counts saves by their log line, since the last time the log was cleared.
  size_t Saves() const { return log.Count("--- SaveToFile [GameApp.dat] ---"); }

  double now = kStart;
  TempFileSystemFolders dirs;
  LogRecorder log;
  SFileSystem files;
};

TEST_F(ProfileStoreTest, FirstStartWritesTheCountedEmptySetThreeTimes) {
  auto store = Start();
  EXPECT_EQ(store->curProfile(), nullptr);
  EXPECT_EQ(store->indexProfile(), -1);
  EXPECT_EQ(Saves(), 3u);
  // In the file days_installed holds the install time in milliseconds, not a number of days;
  // GetDaysInstalled works out the days from it.
  EXPECT_EQ(StoredFile(), (json{{"listProfile", json::array()},
                                {"activeProfile", -1},
                                {"global", {{"count_start", 1}, {"days_installed", kStart}, {"version_install", "1.0.0"}}}}));
  EXPECT_EQ(store->versionCurrent(), "1.0.0");
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "Day Installed = 0, Count Start = 1"));
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "SManagerProfileMobile.InitAppVersion -> ver.install = 1.0.0, ver.current = 1.0.0"));
}

TEST_F(ProfileStoreTest, LaterStartsCountAndRoundDaysHalfUp) {
  Start();
  // Days are hours / 24 rounded half up: 11 h is 0.46 and gives 0, 12 h is 0.5 and gives 1, 36 h
  // is 1.5 and gives 2, 47.9 h is just under 2 and gives 2. The counts begin at 2 because the
  // start above was the first.
  const struct {
    double hours;
    int days, count;
  } starts[] = {{11, 0, 2}, {12, 1, 3}, {36, 2, 4}, {47.9, 2, 5}};
  for (auto& s : starts) {
    SCOPED_TRACE(s.hours);
    log.lines.clear();
    now = kStart + s.hours * kHour;
    auto store = Start();
    EXPECT_EQ(Saves(), 1u);
    EXPECT_EQ(store->GetDaysInstalled(), s.days);
    EXPECT_EQ(store->GetCountStart(), s.count);
    // The install time must stay that of the first start, or the day count would begin again at
    // each launch.
    EXPECT_EQ(StoredFile()["global"]["days_installed"], kStart);
  }
}

TEST_F(ProfileStoreTest, WithoutAVersionTheInstallVersionStaysUnset) {
  for (auto version : {std::optional<std::string>(""), std::optional<std::string>()}) {
    // Without the file each round is a first start, the moment at which the install version would
    // be recorded.
    fs::remove(path());
    SManagerProfileMobile::sPackageVersion = [version] { return version; };
    auto store = Start();
    // An empty version is passed on as it is, while a missing one reads as "0.0.0". Neither is
    // stored as the install version.
    EXPECT_EQ(store->versionCurrent(), version ? "" : "0.0.0");
    EXPECT_EQ(store->versionInstall(), "0.0.0");
    EXPECT_FALSE(StoredFile()["global"].contains("version_install"));
  }
}

TEST_F(ProfileStoreTest, ProfilesAndValuesSurviveARestart) {
  auto store = Start();
  auto ann = Create<SProfile>("Ann");
  ann->_mode(SProfile::MODE_HARD);
  ann->curLevel(12);
  ann->curScene(3);
  ann->score(700);
  ann->SetValue("result", "1:3:250000");
  store->AddProfile(ann);
  store->AddProfile(Create<SProfile>("Bob"));
  store->indexProfile(0);
  EXPECT_EQ(ann->GetValue("musicVolume", 0.75), 0.75);  // reading stores the default
  // Unlike a profile, the store does not keep the default it was asked with: the last check of
  // this test finds no rate_no_thank in the file.
  EXPECT_EQ(store->GetValue("rate_no_thank", false), false);
  store->SetValue("rate_last_popup", 1.5e12);
  store->SaveProfiles();

  auto again = Start();
  ASSERT_EQ(again->profiles().size(), 2u);
  auto& a = *again->profiles()[0];
  EXPECT_EQ(again->curProfile().get(), &a);
  EXPECT_EQ(a._name(), "Ann");
  EXPECT_EQ(a._mode(), 2);
  EXPECT_EQ(a.curLevel(), 12);
  EXPECT_EQ(a.curScene(), 3);
  EXPECT_EQ(a.score(), 700);
  EXPECT_EQ(*a.userData(), (json{{"result", "1:3:250000"}, {"musicVolume", 0.75}}));
  EXPECT_EQ(again->profiles()[1]->_name(), "Bob");
  EXPECT_EQ(again->GetValue("rate_last_popup", 0), 1.5e12);
  EXPECT_FALSE(StoredFile()["global"].contains("rate_no_thank"));
}

// Reading again rebuilds the profiles from the last record. D was never saved and disappears, and
// the level 9 goes back to 0 because it lived only in the old profile object. Values set through
// SetValue stay, as they went into tables the record also holds.
TEST_F(ProfileStoreTest, ReadProfilesRestoresTheSetButKeepsChangedValues) {
  auto store = Start();
  store->AddProfile(Create<SProfile>("A"));
  store->SaveProfiles();
  auto a = store->curProfile();
  a->curLevel(9);
  a->SetValue("x", 1);
  store->SetValue("g", 2);
  store->AddProfile(Create<SProfile>("D"));
  store->ReadProfiles();
  ASSERT_EQ(store->profiles().size(), 1u);
  EXPECT_EQ(store->indexProfile(), 0);
  EXPECT_EQ(store->curProfile()->curLevel(), 0);
  EXPECT_EQ(store->curProfile()->GetValue("x", 0), 1);  // the tables are shared with the record
  EXPECT_EQ(store->GetValue("g", 0), 2);
}

TEST_F(ProfileStoreTest, RemovingMovesTheActiveIndex) {
  // Removing a profile at or below the active index lowers the index by one. With 2 active,
  // removing 0 gives 1 and C stays current; removing 2 gives 1 and B takes over. With 0 active,
  // removing 0 gives -1, so nobody is current although B and C remain. Removing a later profile,
  // or an index outside the list such as 3 or -1, leaves the index alone.
  const struct {
    int active, removed;
    std::vector<std::string> left;
    int index;
    std::string current;
  } cases[] = {{2, 0, {"B", "C"}, 1, "C"}, {2, 2, {"A", "B"}, 1, "B"}, {0, 0, {"B", "C"}, -1, ""},
               {1, 3, {"A", "B", "C"}, 1, "B"}, {1, -1, {"A", "B", "C"}, 1, "B"}, {0, 2, {"A", "B"}, 0, "A"}};
  auto store = Start();
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "active " << c.active << ", remove " << c.removed);
    while (!store->profiles().empty()) store->RemoveProfile(0);
    for (auto n : {"A", "B", "C"}) store->AddProfile(Create<SProfile>(n));
    store->indexProfile(c.active);
    store->RemoveProfile(c.removed);
    std::vector<std::string> left;
    for (auto& p : store->profiles()) left.push_back(p->_name());
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(store->indexProfile(), c.index);
    EXPECT_EQ(store->curProfile() ? store->curProfile()->_name() : "", c.current);
  }
}

TEST_F(ProfileStoreTest, AnIndexOutOfRangeLeavesNoCurrentProfile) {
  auto store = Start();
  store->AddProfile(Create<SProfile>("A"));
  store->AddProfile(Create<SProfile>("B"));
  store->indexProfile(5);
  EXPECT_EQ(store->curProfile(), nullptr);
  // The bad index is kept as given, so a caller must test curProfile() for null and not rely on
  // indexProfile() being in range.
  EXPECT_EQ(store->indexProfile(), 5);
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "SManagerProfile.indexProfile -> profile[5] not found"));
}

TEST_F(ProfileStoreTest, UniqueNameIsMadeOnceFromTheAlphabet) {
  auto ann = Create<SProfile>("Ann");
  const std::string u = ann->_nameUnique();
  // "Ann" plus three random letters or digits makes six characters. The result is kept under
  // name_unique, so asking again returns the same name.
  ASSERT_EQ(u.size(), 6u);
  EXPECT_EQ(u.substr(0, 3), "Ann");
  for (char c : u.substr(3)) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
  EXPECT_EQ(ann->_nameUnique(), u);
  EXPECT_EQ(ann->GetValue("name_unique", ""), u);
}

// A game profile that computes its score and refuses a stored one.
class ComputedProfile : public SProfile {
 public:
  using SProfile::SProfile;
  // Both overrides are needed: the getter supplies the score, and the empty setter drops the one
  // loaded from the file.
  int score() const override { return 42; }
  void score(int) override {}
};

TEST_F(ProfileStoreTest, TheFactoryMakesTheGameProfileAndFailuresFallBackToPlainOnes) {
  auto store = Start();
  auto p = Create<SProfile>("Ann");
  p->score(500);
  p->curLevel(4);
  store->AddProfile(p);
  store->SaveProfiles();

  auto game = Start([](const std::string& n) -> SRef<SProfile> { return Create<ComputedProfile>(n); });
  // The file holds 500, but the setter ignores it and the getter answers 42. The level has no
  // override, so 4 is loaded as usual.
  EXPECT_EQ(game->curProfile()->score(), 42);
  EXPECT_EQ(game->curProfile()->curLevel(), 4);
  // Column 4 of a profile row is the score. The file already has 42 because starting the store
  // saves it.
  EXPECT_EQ(StoredFile()["listProfile"][0][4], 42);  // the save stores the computed score

  // A factory may return null or throw. In both cases an error is logged and a plain SProfile
  // takes its place, so the player's saved level is not lost.
  const struct {
    SManagerProfile::ProfileFactory factory;
    std::string error;
  } broken[] = {
      {[](const std::string&) { return SRef<SProfile>(); }, "SManagerProfile.ReadProfiles -> iClassProfile is not base class SProfile"},
      {[](const std::string&) -> SRef<SProfile> { throw std::runtime_error("boom"); },
       "SManagerProfile.ReadProfiles -> iClassProfile is not base class SProfile -> boom"},
  };
  for (auto& b : broken) {
    auto s = Start(b.factory);
    EXPECT_TRUE(log.Has(SLoger::Channel::Error, b.error));
    ASSERT_NE(s->curProfile(), nullptr);
    EXPECT_EQ(s->curProfile()->_name(), "Ann");
    EXPECT_EQ(s->curProfile()->curLevel(), 4);
  }
}

// Whatever lies in the file, the store starts, and nothing of the old file is lost.
TEST_F(ProfileStoreTest, AnUnreadableStoreIsKeptAsideBeforeAnEmptyOneStarts) {
  // The first content starts with a zero byte, so its length is given; without it the string would
  // be empty. The second is cut off in the middle of a key. Most of the others are valid JSON of
  // the wrong shape: a missing or mistyped list, a row with five fields where six are needed, a
  // fractional index, or a number too large for a 32-bit int.
  const std::string bad[] = {
      std::string("\x00\xff\x13garbage", 10),
      R"({"listProfile": [["Ann", 0, 1, 0, 0, {}]], "activeProfile": 0, "glo)",
      "[]",
      R"({"activeProfile": 0})",
      R"({"listProfile": 5})",
      R"({"listProfile": [["Ann", "zero", 1, 0, 0, {}]]})",
      R"({"listProfile": [["Ann", 0, 1, 0, 0]]})",
      R"({"listProfile": [], "activeProfile": 1.5})",
      R"({"listProfile": [], "global": []})",
      R"({"listProfile": [[7, 0, 0, 0, 0, {}]]})",
      R"({"listProfile": [["Ann", 0, 99999999999, 0, 0, {}]]})",
      // Nested 100,000 deep: copying it for the store overflowed the stack at every start.
      R"({"listProfile": [], "activeProfile": -1, "global": {"a": )" + std::string(100000, '[') +
          std::string(100000, ']') + "}}",
  };
  int n = 0;
  for (auto& content : bad) {
    // Shortened because the deeply nested content is over 200,000 characters long.
    SCOPED_TRACE(content.substr(0, 80));
    ++n;
    TempFolder::Write(path(), content);
    log.lines.clear();
    auto store = Start();
    // Files set aside in earlier rounds stay in the folder, so the suffix rises by one each time:
    // .bad-1, .bad-2 and so on.
    const std::string aside = "GameApp.dat.bad-" + std::to_string(n);
    EXPECT_EQ(TempFolder::Read(dirs.storage() + "/" + aside), content);
    EXPECT_TRUE(log.Has(SLoger::Channel::Error, "SManagerProfileMobile.ReadData -> GameApp.dat is unreadable, kept as " + aside));
    EXPECT_TRUE(store->profiles().empty());
    // A count of 1 shows that the store began anew and took nothing from the damaged file.
    EXPECT_EQ(StoredFile()["global"]["count_start"], 1);
  }
}

// Saves the store with files capped below its size, as on a full disk: exits 0 when the save
// reported its failure.
[[noreturn]] void SaveUnderAFileSizeCap(SManagerProfileMobile& store) {
  signal(SIGXFSZ, SIG_IGN);  // a write past the cap fails with EFBIG instead of killing
  // The hard limit is lowered as well, and an ordinary process cannot raise it again. The cap
  // holds for the whole process, so this function belongs in a child that ends here.
  const rlimit cap{4096, 4096};
  setrlimit(RLIMIT_FSIZE, &cap);
  _exit(store.SaveProfiles() ? 1 : 0);
}

// A save that cannot be written keeps the old file, returns false and says so on stderr,
// which every build keeps (the logger drops its lines in the product).
TEST_F(ProfileStoreTest, AFailedSaveKeepsTheOldFileAndIsReported) {
  auto store = Start();
  const std::string before = TempFolder::Read(path());
  store->AddProfile(Create<SProfile>("Ann"));
  // The 8192 bytes of this value alone exceed the cap of 4096, so the write must fail part of the
  // way through.
  store->curProfile()->SetValue("blob", std::string(8192, 'x'));
  // The save runs in a child process. The cap ends with it, and the store in this process keeps
  // its unsaved state for the save below.
  EXPECT_EXIT(SaveUnderAFileSizeCap(*store), ::testing::ExitedWithCode(0),
              "SManagerProfileMobile.SaveData -> GameApp.dat not saved: cannot write .*GameApp.dat.tmp.*: File too large");
  EXPECT_EQ(TempFolder::Read(path()), before);
  // The partly written temporary file must be gone too, leaving the store file alone in the
  // folder.
  for (auto& e : fs::directory_iterator(dirs.storage())) EXPECT_EQ(e.path().filename(), "GameApp.dat");
  EXPECT_TRUE(store->SaveProfiles()) << "the next save writes the state again";
  EXPECT_EQ(StoredFile()["listProfile"][0][0], "Ann");
}

TEST_F(ProfileStoreTest, WithoutAFileSystemTheStoreWorksInMemory) {
  auto store = Create<SManagerProfileMobile>("GameApp");
  EXPECT_EQ(store->GetCountStart(), 1);
  store->AddProfile(Create<SProfile>("user"));
  store->SaveProfiles();
  // With no file system given and no shell running, saving still updates the record in memory, so
  // the profile is found there and not on disk.
  EXPECT_EQ(store->storedRecord()->listProfile.size(), 1u);
  EXPECT_FALSE(fs::exists(path()));
}

}  // namespace

namespace {

class ShellStoreTest : public testing_support::FrameworkTest {
 protected:
  TempFileSystemFolders dirs;
};

TEST_F(ShellStoreTest, TheStoreKeepsItsFileInTheMobileShellsStorage) {
  auto shell = Create<SDK::CORE::SApplicationMobile>(800, 600, 800, 600, false);
  // No file system is passed here either, but a shell is running and the store uses that shell's
  // storage, so the file appears.
  auto store = Create<SManagerProfileMobile>("GameApp");
  EXPECT_EQ(store->GetCountStart(), 1);
  EXPECT_TRUE(fs::exists(dirs.storage() + "/GameApp.dat"));
  // Locals are destroyed in reverse order, which would end the store first. Resetting here lets go
  // of the shell while the store still exists.
  shell.reset();
}

}  // namespace
