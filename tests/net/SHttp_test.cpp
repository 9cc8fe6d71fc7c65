#include "SDK/API/SHttp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "LoopbackServer.h"

namespace {

using SDK::API::QHttpReply;
using SDK::API::SHttp;
using testing_net::LoopbackServer;
using testing_net::PumpUntil;
using testing_net::QAnswer;

class HttpTest : public ::testing::Test {
 protected:
  HttpTest() { SHttp::ResetForTests(); }
  ~HttpTest() override { SHttp::ResetForTests(); }
  platform::FakePlatform fp;
  LoopbackServer server;
};

TEST_F(HttpTest, EveryValueIsEscapedIntoTheAddressAndTheForm) {
  EXPECT_EQ(SHttp::Escape("Ann B;&=/?%\xC3\xA9"), "Ann%20B%3B%26%3D%2F%3F%25%C3%A9");
  std::vector<QHttpReply> replies;
  SHttp::Instance().Get(server.url() + "/q", {{"a", "x y&a=2"}}, [&](const QHttpReply& r) { replies.push_back(r); });
  SHttp::Instance().Post(server.url() + "/p", {{"a", "Eve;400;&b=1"}}, [&](const QHttpReply& r) { replies.push_back(r); });
  ASSERT_TRUE(PumpUntil(fp, [&] { return replies.size() == 2; }));
  auto seen = server.seen();
  ASSERT_EQ(seen.size(), 2u);
  std::sort(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.path < b.path; });
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].field, "Eve;400;&b=1");
  EXPECT_EQ(seen[0].rawBody, "a=Eve%3B400%3B%26b%3D1");
  EXPECT_EQ(seen[1].method, "GET");
  EXPECT_EQ(seen[1].field, "x y&a=2");
  for (auto& r : replies) EXPECT_TRUE(r.ok && r.body == "ok") << r.error;
}

TEST_F(HttpTest, FailuresComeBackAsRepliesOnTheMainThread) {
  server.Answer("/500", {500, "broken", false});
  server.Answer("/empty", {200, "", false});
  server.Answer("/garbage", {200, std::string("\x00\xff<html>\x01;;;", 12), false});
  server.Answer("/slow", {200, "late", true});
  const struct {
    std::string url;
    bool ok;
    long status;
    std::string body;
  } cases[] = {
      {server.url() + "/500", false, 500, "broken"},
      {server.url() + "/empty", true, 200, ""},
      {server.url() + "/garbage", true, 200, std::string("\x00\xff<html>\x01;;;", 12)},
      {server.url() + "/slow", false, 0, ""},  // past its time-out
      {LoopbackServer::DownUrl() + "/down", false, 0, ""},
  };
  const auto mainThread = std::this_thread::get_id();
  std::map<std::string, QHttpReply> replies;
  for (auto& c : cases)
    SHttp::Instance().Get(c.url, {}, [&, url = c.url](const QHttpReply& r) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      replies[url] = r;
    }, 300);
  ASSERT_TRUE(PumpUntil(fp, [&] { return replies.size() == std::size(cases); }));
  for (auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto& r = replies[c.url];
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.body);
    EXPECT_EQ(r.error.empty(), c.ok);
  }
  EXPECT_EQ(SHttp::Instance().running(), 0u);
}

TEST_F(HttpTest, ACancelledRequestNeverCallsBackAndCompletionsMayStartMore) {
  server.Answer("/slow", {200, "late", true});
  bool cancelledCalled = false;
  const int id = SHttp::Instance().Get(server.url() + "/slow", {}, [&](const QHttpReply&) { cancelledCalled = true; });
  std::optional<QHttpReply> second;
  SHttp::Instance().Get(server.url() + "/first", {}, [&](const QHttpReply&) {
    SHttp::Instance().Get(server.url() + "/second", {}, [&](const QHttpReply& r) { second = r; });
  });
  SHttp::Instance().Cancel(id);
  ASSERT_TRUE(PumpUntil(fp, [&] { return second.has_value(); }));
  EXPECT_TRUE(second->ok);
  fp.Frames(5);
  EXPECT_FALSE(cancelledCalled);
  EXPECT_EQ(SHttp::Instance().running(), 0u);
}

// Requests start a few per turn, as a game starts them, and then hang for a minute; no turn
// may wait for them. A turn that waited would take that minute, so the bound below is loose
// enough for a busy machine and still tells the two apart.
TEST_F(HttpTest, HangingRequestsNeverHoldUpATurn) {
  server.Answer("/hang", {200, "", true});
  const std::string down = LoopbackServer::DownUrl();
  int done = 0;
  double longestMs = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (int turns = 0; std::chrono::steady_clock::now() < end && (turns < 12 || done < 12); ++turns) {
    const auto t0 = std::chrono::steady_clock::now();
    if (turns < 12) {
      for (int i = 0; i < 4; ++i)
        SHttp::Instance().Get(server.url() + "/hang", {}, [&](const QHttpReply&) { ++done; }, 60000);
      SHttp::Instance().Post(down + "/x", {{"a", "1"}}, [&](const QHttpReply&) { ++done; });
    }
    fp.Frame(16);
    longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::printf("longest turn %.3f ms, %zu requests hanging\n", longestMs, SHttp::Instance().running());
  EXPECT_LT(longestMs, 2000.0);
  EXPECT_EQ(done, 12);  // the refused ones came back, the hanging ones still wait
  EXPECT_EQ(SHttp::Instance().running(), 48u);
}

}  // namespace
