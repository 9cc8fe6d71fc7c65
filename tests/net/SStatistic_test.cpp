/*
 * Checks that the statistics client posts each event or level result as one form field and only
 * logs how the post ended. The fixture points the settings at a loopback server; a test then calls
 * Initialize, sends through sInstance, waits until SHttp has no request running and compares the
 * server's posts with the log. Client, settings and HTTP layer are shared by the whole process, so
 * the fixture resets all three before and after a test.
 */
#include "SDK/API/SStatistic.h"

#include <gtest/gtest.h>

#include "LoopbackServer.h"
#include "SDK/API/SHttp.h"
#include "SDK/API/SSettings.h"
#include "ShellFixture.h"
#include "SDK/LOADER/SPackagedFiles.h"

namespace {

using SDK::API::SHttp;
using SDK::API::SSettings;
using SDK::API::SStatistic;
using SDK::DEBUG::SLoger;
using testing_net::LoopbackServer;
using testing_net::PumpUntil;
using testing_net::QAnswer;
using testing_support::LogRecorder;

class StatisticTest : public ::testing::Test {
 protected:
  // The members are already built when this body runs, so the server has its address. Set has to
  // follow the settings reset, which would drop the value.
  StatisticTest() {
    SHttp::ResetForTests();
    SStatistic::ResetForTests();
    SSettings::ResetForTests();
    SSettings::Set(SSettings::STATISTICS_URL, server.url());
  }
  // Runs before the members are destroyed, so the resets happen while the server and the fake
  // platform still exist.
  ~StatisticTest() override {
    SStatistic::ResetForTests();
    SSettings::ResetForTests();
    SHttp::ResetForTests();
  }
  // Also true when nothing has been sent yet, so call it after the sends; false means the wait ran
  // out of time.
  bool WaitIdle() { return PumpUntil(fp, [] { return SHttp::Instance().running() == 0; }); }
  // Several posts are under way at once and may arrive in any order, so they are sorted by path,
  // then by field, and tests list what they expect in that order.
  std::vector<std::pair<std::string, std::string>> Posts() {
    std::vector<std::pair<std::string, std::string>> p;
    for (auto& s : server.seen()) {
      EXPECT_EQ(s.method, "POST");
      p.emplace_back(s.path, s.field);
    }
    std::sort(p.begin(), p.end());
    return p;
  }
  platform::FakePlatform fp;
  LoopbackServer server;
  LogRecorder log;
};

TEST_F(StatisticTest, EventsAndLevelResultsArePostedAsOneField) {
  SStatistic::Initialize("tolvar-gp", true);
  auto& s = *SStatistic::sInstance;
  s.Send("rate", "click");
  s.Send(5);
  s.Send(2.5, true);
  // An event without values posts nothing: the eight calls here make seven posts.
  s.Send();
  s.Send("start;lang;en;os;Linux");
  // The game event and the level result go back to back; neither cuts the other off.
  s.Send("game;2;lev:1;win:false");
  s.LevelEnd(1, false);
  s.LevelEnd(3, true);
  ASSERT_TRUE(WaitIdle());
  using P = std::pair<std::string, std::string>;
  // Values are joined with a semicolon, while a level result is the level, a colon and 1 for a win
  // or 0 for a loss, sent to a path of its own below the game's.
  EXPECT_EQ(Posts(), (std::vector<P>{{"/info2/tolvar-gp/", "2.5;true"},
                                     {"/info2/tolvar-gp/", "5"},
                                     {"/info2/tolvar-gp/", "game;2;lev:1;win:false"},
                                     {"/info2/tolvar-gp/", "rate;click"},
                                     {"/info2/tolvar-gp/", "start;lang;en;os;Linux"},
                                     {"/info2/tolvar-gp/level/", "1:0"},
                                     {"/info2/tolvar-gp/level/", "3:1"}}));
  const std::string base = server.url() + "/info2/tolvar-gp/";
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "SStatistic -> Send -> " + base + ", value = rate;click"));
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "SStatistic -> LevelEnd -> " + base + "level/"));
  EXPECT_EQ(log.Count("SStatistic -> OnLoadingComplete -> ok"), 7u);
}

TEST_F(StatisticTest, TheGameIdIsEscapedInThePath) {
  SStatistic::Initialize("a b/../c", true);
  SStatistic::sInstance->Send("x");
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(server.seen().size(), 1u);
  // The slashes of the id become %2F, so the id stays one path segment. Left as they are, "a
  // b/../c" could be shortened to "c" and the event would land under another id.
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "SStatistic -> Send -> " + server.url() + "/info2/a%20b%2F..%2Fc/, value = x"));
}

TEST_F(StatisticTest, ADisabledClientStaysDisabledAndSendsNothing) {
  SStatistic::Initialize("x", false);
  // The first Initialize decides: a later one cannot switch the client on, and its sends do not
  // even log.
  SStatistic::Initialize("tolvar-gp", true);
  SStatistic::sInstance->Send("options");
  SStatistic::sInstance->LevelEnd(1, true);
  EXPECT_EQ(SHttp::Instance().running(), 0u);
  fp.Frames(3);
  EXPECT_TRUE(server.seen().empty());
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(StatisticTest, ThePackagedSettingsPointNowhere) {
  // The folder is shared by the whole process, so it is kept here and put back at the end.
  const std::string appFolder = SDK::LOADER::SPackagedFiles::AppFolder();
  const char* source = std::getenv("TOLVARAN_SOURCE_DIR");
  // Has to be set before the settings are read again. The reset that follows also drops the
  // loopback address set by the fixture.
  SDK::LOADER::SPackagedFiles::SetAppFolder(std::string(source ? source : ".") + "/data");
  SSettings::ResetForTests();  // the first read takes the packaged file
  // No server is named, so nothing leaves the device; the store and leaderboard ids are the
  // game's own and name no address.
  for (auto id : {SSettings::STATISTICS_URL, SSettings::RATING_URL}) EXPECT_EQ(SSettings::Get(id), "") << id;
  for (auto id : {SSettings::STORE_PACKAGE, SSettings::LEADERBOARD_ID}) EXPECT_NE(SSettings::Get(id), "") << id;
  EXPECT_FALSE(log.HasContaining(SLoger::Channel::Warning, "SSettings ->"));
  SStatistic::Initialize("tolvar-gp", true);
  EXPECT_FALSE(SStatistic::sInstance->enabled());
  SStatistic::sInstance->Send("options");
  EXPECT_EQ(SHttp::Instance().running(), 0u);
  // The checks above are EXPECTs, which do not leave the test on failure, so this line is still
  // reached; an ASSERT could leave the folder changed for later tests.
  SDK::LOADER::SPackagedFiles::SetAppFolder(appFolder);
}

// Whatever the server does, the event is only logged as lost.
TEST_F(StatisticTest, FailedPostsAreLoggedAndDropped) {
  server.Answer("/info2/e500/", {500, "oops", false});
  server.Answer("/info2/empty/", {200, "", false});
  server.Answer("/info2/junk/", {200, "\x01\xfe<<", false});
  server.Answer("/info2/endless/", {200, "ok;", false, testing_net::kEndless});
  // A 200 counts as delivered whatever its body, which is logged as it came, while an error
  // status, an overlong reply and a refused connection share one error line. An address with the
  // file scheme gets an error line of its own.
  const struct {
    std::string base, id, line;
    SLoger::Channel channel;
  } cases[] = {
      {server.url(), "e500", "SStatistic -> OnLoadingIOError", SLoger::Channel::Error},
      {server.url(), "empty", "SStatistic -> OnLoadingComplete -> ", SLoger::Channel::Log},
      {server.url(), "junk", "SStatistic -> OnLoadingComplete -> \x01\xfe<<", SLoger::Channel::Log},
      {server.url(), "endless", "SStatistic -> OnLoadingIOError", SLoger::Channel::Error},  // past its limit
      {LoopbackServer::DownUrl(), "down", "SStatistic -> OnLoadingIOError", SLoger::Channel::Error},
      {"file:///etc", "scheme", "SStatistic -> OnSecurityError", SLoger::Channel::Error},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Needed in each pass, because the client keeps its first Initialize and would go on using the
    // previous id.
    SStatistic::ResetForTests();
    SSettings::Set(SSettings::STATISTICS_URL, c.base);
    SStatistic::Initialize(c.id, true);
    // Three cases expect the same OnLoadingIOError line, so one left from an earlier pass would
    // let a later case succeed wrongly.
    log.lines.clear();
    SStatistic::sInstance->Send("x");
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(log.Has(c.channel, c.line));
  }
}

}  // namespace
