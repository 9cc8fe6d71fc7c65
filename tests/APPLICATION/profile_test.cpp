// Level progress in the profile: best stars and best score per level, the total score.
#include <gtest/gtest.h>

#include "CProfile.h"
#include "LevelFixture.h"
#include "ShellFixture.h"
#include "TempFolder.h"

namespace {

// GetValue stores the default it is given when the key is absent, so this helper can change the
// profile's user data as it reads.
std::string Result(CProfile& p) { return p.GetValue("result", "").get<std::string>(); }

}  // namespace

TEST(Profile, NewProfileHasNothingAndReadingAddsTheEmptyValue) {
  CProfile p("user");
  EXPECT_EQ(p.GetStar(0), 0);
  EXPECT_EQ(p.score(), 0);
  EXPECT_TRUE(p.userData()->contains("result"));
  EXPECT_EQ(Result(p), "");
}

TEST(Profile, BestStarsAndBestScoreAreKeptApart) {
  // The rows are saved in turn on one profile, so their order matters. Difficulties 0, 1 and 2
  // earn 1, 2 and 3 stars; difficulty 3 earns none, yet its score still counts, so level 0 goes
  // from 2,50000 to 2,60000. Saving level 4 fills the unplayed level 3 with 0,0, and the total
  // becomes 60000 + 250000 + 7 = 310007.
  struct Step {
    int level, difficulty, score;
    const char* result;
    int total;
  } steps[] = {
      {2, 0, 10000, "0,0;0,0;1,10000", 10000},
      {2, 2, 250000, "0,0;0,0;3,250000", 250000},
      {2, 0, 10000, "0,0;0,0;3,250000", 250000},
      {0, 1, 50000, "2,50000;0,0;3,250000", 300000},
      {0, 3, 60000, "2,60000;0,0;3,250000", 310000},
      {4, 3, 7, "2,60000;0,0;3,250000;0,0;0,7", 310007},
  };
  CProfile p("user");
  for (auto& s : steps) {
    SCOPED_TRACE(s.result);
    p.SaveResult(s.level, s.difficulty, s.score);
    EXPECT_EQ(Result(p), s.result);
    EXPECT_EQ(p.score(), s.total);
  }
  EXPECT_EQ(p.GetStar(0), 2);
  EXPECT_EQ(p.GetStar(1), 0);
  EXPECT_EQ(p.GetStar(2), 3);
  // A level past the end of the list has no stars, and asking for it does not lengthen the stored
  // string, as the next check shows.
  EXPECT_EQ(p.GetStar(9), 0);
  EXPECT_EQ(Result(p), "2,60000;0,0;3,250000;0,0;0,7");
}

TEST(Profile, MalformedEntriesReadAsNothingAndAreReplacedWhole) {
  CProfile p("user");
  p.SetValue("result", "3;x,y;2,500");
  EXPECT_EQ(p.GetStar(0), 0);
  EXPECT_EQ(p.GetStar(1), 0);
  EXPECT_EQ(p.score(), 500);
  // The bare 3 has no comma, so it does not count as a best of three stars and one star replaces
  // it. The broken entry of level 1 stays untouched until that level is saved itself.
  p.SaveResult(0, 0, 10);
  EXPECT_EQ(Result(p), "1,10;x,y;2,500");
  p.SaveResult(1, 0, 10);
  EXPECT_EQ(Result(p), "1,10;1,10;2,500");
}

TEST(Profile, ScoreCannotBeSet) {
  fixture::Quiet q;
  std::vector<std::string> warnings;
  SDK::DEBUG::SLoger::SetSinkForTests([&](auto, const std::string& m, bool) { warnings.push_back(m); });
  CProfile p("user");
  p.SaveResult(0, 2, 250000);
  p.score(5);
  EXPECT_EQ(p.score(), 250000);
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("CProfile.score -> set -> not available"), std::string::npos);
}

class ProfileStore : public ::testing::Test {
 protected:
  // The manager's state is static, so it is reset on both sides of a test. The members are built
  // before this body runs and destroyed after the destructor's body.
  ProfileStore() { SDK::GAME::SManagerProfileMobile::ResetForTests(); }
  ~ProfileStore() override { SDK::GAME::SManagerProfileMobile::ResetForTests(); }
  testing_support::TempFileSystemFolders dirs;
  testing_support::LogRecorder log;
  SDK::GAME::SFileSystem files;
};

TEST_F(ProfileStore, ProgressWrittenIsReadBackAfterARestart) {
  {
    auto store = CProfile::MakeStore(&files);
    // The profile added last becomes the current one, so "user" gets the progress below while
    // "ann" stays at zero.
    for (const char* name : {"ann", "user"}) store->AddProfile(platform::Create<CProfile>(name));
    auto* p = dynamic_cast<CProfile*>(store->curProfile().get());
    ASSERT_TRUE(p);
    p->SaveResult(0, 2, 250000);
    p->SaveResult(3, 0, 10000);
    p->curLevel(4);
    store->SaveProfiles();
    // The stored record carries the total of best scores.
    EXPECT_EQ(store->storedRecord()->listProfile[1].score, 260000);
  }
  // Only the warnings of the second store's read are to be counted below.
  log.lines.clear();
  auto store = CProfile::MakeStore(&files);
  ASSERT_EQ(store->profiles().size(), 2u);
  auto* p = dynamic_cast<CProfile*>(store->curProfile().get());
  ASSERT_TRUE(p) << "the store builds the game's profile class";
  EXPECT_EQ(p->_name(), "user");
  EXPECT_EQ(p->GetStar(0), 3);
  EXPECT_EQ(p->GetStar(1), 0);
  EXPECT_EQ(p->GetStar(3), 1);
  EXPECT_EQ(p->score(), 260000);
  EXPECT_EQ(p->curLevel(), 4);
  EXPECT_EQ(Result(*p), "3,250000;0,0;0,0;1,10000");
  // The stored total is dropped, with one warning per stored profile at every read.
  EXPECT_EQ(log.Count("CProfile.score -> set -> not available"), 2u);
  EXPECT_EQ(dynamic_cast<CProfile*>(store->profiles()[0].get())->score(), 0);
}

// The save reads a new profile's score, and that reading stores the empty "result".
TEST_F(ProfileStore, ANewProfileIsSavedWithItsEmptyResult) {
  auto store = CProfile::MakeStore(&files);
  store->AddProfile(platform::Create<CProfile>("user"));
  ASSERT_TRUE(store->SaveProfiles());
  const auto stored = nlohmann::json::parse(testing_support::TempFolder::Read(dirs.storage() + "/GameApp.dat"));
  // A string paired with a value makes nlohmann's list constructor build an object here, not an
  // array. The extra parentheses keep the macro from splitting the argument at the comma.
  EXPECT_EQ(stored["listProfile"][0][5], (nlohmann::json{{"result", ""}}));
}

TEST(GameState, LeaderboardIdIsTheBuildsSetting) {
  SDK::API::SSettings::ResetForTests();
  EXPECT_EQ(CGlobal::LEADERBOARD_GOOGLE(), "") << "the packaged settings name none";
  SDK::API::SSettings::Set(SDK::API::SSettings::LEADERBOARD_ID, "tolvar-total");
  EXPECT_EQ(CGlobal::LEADERBOARD_GOOGLE(), "tolvar-total");
  SDK::API::SSettings::ResetForTests();
}
