/*
 * Runs the rating client against a loopback server and checks the requests it sends, the four
 * tables it fills and the lines it logs. A test scripts the server's replies, starts a run, mostly
 * through Fetch, and pumps frames until the completion has come and no request is running; then it
 * reads the tables, the log and the requests the server saw. The tables are static and outlive a
 * run, so several tests load good replies first and bad ones second, to see which tables keep
 * their old rows.
 */
#include "SDK/API/RATING/SRating.h"

#include <gtest/gtest.h>

#include "RatingServer.h"
#include "ShellFixture.h"

namespace {

using SDK::API::SHttp;
using SDK::API::SSettings;
using SDK::API::RATING::QUserRating;
using SDK::API::RATING::SRating;
using SDK::DEBUG::SLoger;
using testing_net::LoopbackServer;
using testing_net::PumpUntil;
using testing_net::QAnswer;
using testing_support::LogRecorder;
using Table = SRating::Table;

// Table and submission paths start with this prefix: an answer set directly on the server needs
// it, and TablePaths cuts it off again.
const std::string& kRoot = testing_net::RatingServer::kRoot;

class RatingTest : public ::testing::Test {
 protected:
  // Runs a fetch to its end; the number of completion calls.
  int Fetch(bool d = true, bool w = true, bool m = true, bool a = true) {
    int calls = 0;
    SRating::GetResults([&] { ++calls; }, d, w, m, a);
    // Waiting for idle as well as for the callback lets a score submission still under way finish,
    // and lets a doubled completion show up as a count of 2. The check is an EXPECT because
    // gtest's ASSERT macros only work in functions returning void; after a time-out the count so
    // far is returned.
    EXPECT_TRUE(PumpUntil(fp, [&] { return calls > 0 && SHttp::Instance().running() == 0; }));
    return calls;
  }
  // Lists the table requests in the order the server saw them, leaving out the posted submissions.
  // The "?a=" is added here for reading: the path kRoot + "day.php" with the field 50 becomes
  // "day.php?a=50".
  std::vector<std::string> TablePaths() {
    std::vector<std::string> p;
    for (auto& s : server.seen())
      if (s.method == "GET") p.push_back(s.path.substr(kRoot.size()) + "?a=" + s.field);
    return p;
  }
  platform::FakePlatform fp;
  testing_net::RatingServer rating;
  // A reference into rating, so it has to stay declared after it.
  LoopbackServer& server = rating.server;
  LogRecorder log;
};

TEST_F(RatingTest, AFullRunFetchesTheFourTablesInOrder) {
  rating.Tables("Ann;500;Bob;300;", "W;1;", "M;2;", "A;3;");
  EXPECT_EQ(Fetch(), 1);
  EXPECT_EQ(TablePaths(), (std::vector<std::string>{"day.php?a=50", "week.php?a=50", "month.php?a=50", "all.php?a=50"}));
  EXPECT_EQ(SRating::_day(), (Table{{"Ann", 500}, {"Bob", 300}}));
  EXPECT_EQ(SRating::_week(), (Table{{"W", 1}}));
  EXPECT_EQ(SRating::_month(), (Table{{"M", 2}}));
  EXPECT_EQ(SRating::_all(), (Table{{"A", 3}}));
  EXPECT_EQ(SRating::state(), SRating::STATE_COMPLETE);
}

TEST_F(RatingTest, OnlyTheTablesAskedForAreFetched) {
  rating.Tables("D;1;", "W;1;", "M;1;", "A;1;");
  EXPECT_EQ(Fetch(true, false, false, true), 1);
  EXPECT_EQ(TablePaths(), (std::vector<std::string>{"day.php?a=50", "all.php?a=50"}));
  EXPECT_TRUE(SRating::_week().empty());
}

TEST_F(RatingTest, TheSubmissionIsPostedEscapedAndMergedIntoTheDayTableOnly) {
  SRating::SubmitScore("Eve & Co;=", 400);
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "SubmitScore -> name = Eve & Co;=, score = 400"));
  // A submitted score goes before an equal one (400 stands ahead of Bob's 400). Names are compared
  // as received, so the row spelled with %3B%3D is another player and both rows stay. With a count
  // of 2, Ann and Bob already fill the table and 400 is below both, so the submission drops out.
  const struct {
    int count;
    std::string day;
    Table expected;
  } cases[] = {
      {50, "Ann;500;Bob;400;Cid;300;", {{"Ann", 500}, {"Eve & Co;=", 400}, {"Bob", 400}, {"Cid", 300}}},
      {50, "Ann;500;Eve & Co%3B%3D;300;", {{"Ann", 500}, {"Eve & Co;=", 400}, {"Eve & Co%3B%3D", 300}}},
      {2, "Ann;500;Bob;450;", {{"Ann", 500}, {"Bob", 450}}},
      {50, "", {{"Eve & Co;=", 400}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.day);
    SRating::Initialize("tolvar", true, c.count);
    SRating::SubmitScore("Eve & Co;=", 400);
    // Day and week get the same text, so a submission merged into the week by mistake would show
    // up against the plain ParseTable result below.
    rating.Tables(c.day, c.day, "", "");
    Fetch();
    EXPECT_EQ(SRating::_day(), c.expected);
    EXPECT_EQ(SRating::_week(), SRating::ParseTable(c.day, c.count));
  }
  int posts = 0;
  for (auto& s : server.seen())
    if (s.method == "POST") {
      ++posts;
      EXPECT_EQ(s.path, kRoot + "submit2.php");
      EXPECT_EQ(s.field, "Eve & Co;=;400;");
      // The separators are escaped together with the name, so the form carries one field; decoded,
      // it is the name, the score and a semicolon after each.
      EXPECT_EQ(s.rawBody, "a=Eve%20%26%20Co%3B%3D%3B400%3B");
    }
  // One submission before the loop and one in each of its four passes.
  EXPECT_EQ(posts, 5);
}

TEST_F(RatingTest, AKnownNameKeepsItsPlaceAndOnlyGainsAHigherScore) {
  // 400 beats the 300 in the reply and replaces it, while 200 does not. The second case also shows
  // that the 400 submitted in the first no longer counts.
  const struct {
    int submitted;
    Table expected;
  } cases[] = {{400, {{"Ann", 500}, {"Eve", 400}}}, {200, {{"Ann", 500}, {"Eve", 300}}}};
  for (auto& c : cases) {
    SRating::SubmitScore("Eve", c.submitted);
    rating.Tables("Ann;500;Eve;300;", "", "", "");
    Fetch(true, false, false, false);
    EXPECT_EQ(SRating::_day(), c.expected);
  }
}

TEST_F(RatingTest, ATimedOutTableEndsTheRunAndKeepsTheOldTables) {
  rating.Tables("D;1;", "W;1;", "M;1;", "A;1;");
  Fetch();
  server.Answer(kRoot + "week.php", {200, "late;9;", true});
  rating.Tables("D2;2;", "", "M2;2;", "A2;2;");
  // Comes after Tables, whose second argument is the week's reply.
  server.Answer(kRoot + "week.php", {200, "late;9;", true});
  int calls = 0;
  SRating::GetResults([&] { ++calls; });
  // The fake clock stands still while the request goes out, so the timeout counts from here.
  ASSERT_TRUE(PumpUntil(fp, [&] { return TablePaths().size() == 6; }, 5000, 0));  // the week request hangs
  // Six table requests are out: four from the first run, then day and week. The clock stops 100 ms
  // short of the limit, where nothing may happen yet, and the next step passes it by 100 ms.
  fp.AdvanceTime(SRating::MAX_TIME_LOADING - 100);
  EXPECT_EQ(calls, 0);
  fp.AdvanceTime(200);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "SRating.OnTimeOut"));
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "SRating.OnLoadError -> time out"));
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "SRating.OnLoadError : week.php"));
  EXPECT_EQ(SRating::state(), SRating::STATE_COMPLETE);
  // Only the day had arrived before the time-out. Week, month and all keep the rows of the first
  // run, and the last two are not even asked for.
  EXPECT_EQ(SRating::_day(), (Table{{"D2", 2}}));
  EXPECT_EQ(SRating::_week(), (Table{{"W", 1}}));
  EXPECT_EQ(SRating::_month(), (Table{{"M", 1}}));
  EXPECT_EQ(SRating::_all(), (Table{{"A", 1}}));
  EXPECT_EQ(SHttp::Instance().running(), 0u);  // the hanging request was abandoned
  fp.Frames(5);
  EXPECT_EQ(TablePaths().size(), 6u);
  EXPECT_EQ(calls, 1);
}

TEST_F(RatingTest, ASecondCallDuringARunQueuesItsTablesAndTakesOverTheCallback) {
  rating.Tables("D;1;", "W;1;", "M;1;", "A;1;");
  int f = 0, g = 0;
  SRating::GetResults([&] { ++f; });
  // The week is already queued by the first call, yet it is fetched again at the end: requests are
  // appended without looking for duplicates. The single completion comes after the fifth table and
  // goes to the newer callback.
  SRating::GetResults([&] { ++g; }, false, true, false, false);
  ASSERT_TRUE(PumpUntil(fp, [&] { return g > 0; }));
  EXPECT_EQ(f, 0);
  EXPECT_EQ(g, 1);
  EXPECT_EQ(TablePaths(), (std::vector<std::string>{"day.php?a=50", "week.php?a=50", "month.php?a=50", "all.php?a=50",
                                                    "week.php?a=50"}));
}

// A failed table keeps its old content and the run goes on with the next.
TEST_F(RatingTest, BrokenRepliesNeverStopTheRun) {
  rating.Tables("D;1;", "W;1;", "M;1;", "A;1;");
  Fetch();
  std::string many;
  for (int i = 0; i < 80; ++i) many += "p" + std::to_string(i) + ";" + std::to_string(1000 - i) + ";";
  // Four kinds of trouble in one run. The 500 keeps the day's old row although its body would
  // parse. The week's reply arrives well but has no separator, so it splits into one part and
  // leaves the table empty rather than old. In the month, "lots" counts as 0 and Bob's row is
  // still read.
  server.Answer(kRoot + "day.php", {500, "D9;9;", false});
  server.Answer(kRoot + "week.php", {200, "<html>garbage</html>", false});
  server.Answer(kRoot + "month.php", {200, "Ann;lots;Bob;3;", false});
  server.Answer(kRoot + "all.php", {200, many, false});
  EXPECT_EQ(Fetch(), 1);
  EXPECT_EQ(SRating::_day(), (Table{{"D", 1}}));
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "SRating.OnLoadError : day.php"));
  EXPECT_TRUE(SRating::_week().empty());
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "CGame.OnResult -> data.split = 1"));
  EXPECT_EQ(SRating::_month(), (Table{{"Ann", 0}, {"Bob", 3}})) << "a bad score spoils only its row";
  ASSERT_EQ(SRating::_all().size(), 50u);
  // Rows past the count of 50 are cut: the last one kept is p49 with 1000 - 49 = 951.
  EXPECT_EQ(SRating::_all().back(), (QUserRating{"p49", 951}));
  EXPECT_EQ(SRating::state(), SRating::STATE_COMPLETE);

  SSettings::Set(SSettings::RATING_URL, LoopbackServer::DownUrl());
  SRating::Initialize("tolvar", true, 50);
  EXPECT_EQ(Fetch(), 1);
  // The first run read all.php without an error, so this one line shows that the second run
  // reached its last table although nothing answered.
  EXPECT_EQ(log.Count("SRating.OnLoadError : all.php"), 1u);
  SRating::SubmitScore("Eve", 1);
  ASSERT_TRUE(PumpUntil(fp, [&] { return SHttp::Instance().running() == 0; }));
  EXPECT_TRUE(log.HasContaining(SLoger::Channel::Error, "SRating.OnSubmitScoreIOError -> "));
}

TEST_F(RatingTest, ASwitchedOffClientSendsNothingAndCallsBackAtOnce) {
  // Either pair alone leaves the client off.
  for (auto [id, enable] : {std::pair{"tolvar", false}, std::pair{"", true}}) {
    SRating::Initialize(id, enable, 50);
    log.lines.clear();
    EXPECT_FALSE(SRating::isAvailable());
    int calls = 0;
    SRating::GetResults([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(SRating::_day().empty());
    SRating::SubmitScore("Eve", 400);
    EXPECT_TRUE(log.Has(SLoger::Channel::Warning, "SRating.SubmitScore -> SRating not initialized"));
    EXPECT_TRUE(log.Has(SLoger::Channel::Warning, "SRating.GetResults -> SRating not initialized"));
    // One warning each from SubmitScore and GetResults. Clearing the log after Initialize keeps
    // the lines of the previous pass out of this count.
    EXPECT_EQ(log.lines.size(), 2u);  // the empty table came without a warning
  }
  SSettings::ResetForTests();
  SRating::Initialize("tolvar", true, 50);
  EXPECT_FALSE(SRating::isAvailable());  // no server address
  // After this reset even reading a table logs a warning, unlike in the loop above, where
  // Initialize had been called.
  SRating::ResetForTests();
  EXPECT_TRUE(SRating::_week().empty());
  EXPECT_TRUE(log.Has(SLoger::Channel::Warning, "SRating._week -> SRating not initialized"));
  EXPECT_EQ(SHttp::Instance().running(), 0u);
  EXPECT_TRUE(server.seen().empty());
}

// A table reply of 50 MB, or one without end, is read only up to its count: the transfer
// stops there and the run goes on. An endless reply that never makes a row fails at its
// limit and keeps the old table.
TEST_F(RatingTest, AHugeTableReplyIsReadOnlyUpToItsCount) {
  rating.Tables("D;1;", "W;1;", "M;1;", "A;1;");
  Fetch();
  std::string rows;
  for (int i = 0; i < 100; ++i) rows += "p" + std::to_string(i) + ";" + std::to_string(1000 - i) + ";";
  server.Answer(kRoot + "day.php", {200, rows, false, size_t(50) << 20});
  server.Answer(kRoot + "week.php", {200, rows, false, testing_net::kEndless});
  // Without a separator no row is ever complete, so the count cannot stop this transfer and the
  // byte limit does. That is a failed load, so the month keeps its old row, whereas a short reply
  // without a separator empties its table.
  server.Answer(kRoot + "month.php", {200, "no separator at all ", false, testing_net::kEndless});
  EXPECT_EQ(Fetch(true, true, true, false), 1);
  for (auto* table : {&SRating::_day(), &SRating::_week()}) {
    ASSERT_EQ(table->size(), 50u);
    EXPECT_EQ(table->back(), (QUserRating{"p49", 951}));
  }
  EXPECT_EQ(SRating::_month(), (Table{{"M", 1}}));
  EXPECT_TRUE(log.Has(SLoger::Channel::Error,
                      "SRating.OnLoadError -> reply larger than " + std::to_string(SRating::MAX_TABLE_BYTES) + " bytes"));
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "SRating.OnLoadError : month.php"));
  EXPECT_EQ(SRating::state(), SRating::STATE_COMPLETE);
}

}  // namespace
