#include "SDK/API/SHttp.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>

#include "LoopbackServer.h"

namespace {

using SDK::API::QHttpReply;
using SDK::API::SHttp;
using testing_net::LoopbackServer;
using testing_net::PumpUntil;
using testing_net::QAnswer;
using testing_net::kEndless;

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

// A reply past its request's limit is aborted there and fails; one at the limit passes.
// Without a limit a 50 MB reply held one turn for a tenth of a second and an endless one
// grew by gigabytes, with turns of seconds.
TEST_F(HttpTest, RepliesPastTheirLimitAreAbortedAndFail) {
  const std::string rows = "Ann;500;";
  server.Answer("/big", {200, rows, false, size_t(50) << 20});
  server.Answer("/endless", {200, rows, false, kEndless});
  server.Answer("/exact", {200, rows, false, 8000});
  const struct {
    std::string path;
    size_t limit;
    bool ok;
  } cases[] = {
      {"/big", SHttp::DEFAULT_MAX_BYTES, false},
      {"/endless", SHttp::DEFAULT_MAX_BYTES, false},
      {"/endless", 10000, false},
      {"/exact", 8000, true},
      {"/exact", 7999, false},
  };
  std::map<size_t, QHttpReply> replies;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SHttp::QOptions o;
    o.maxBytes = cases[i].limit;
    SHttp::Instance().Get(server.url() + cases[i].path, {}, [&, i](const QHttpReply& r) { replies[i] = r; }, std::move(o));
  }
  double longestMs = 0;
  ASSERT_TRUE(PumpUntil(fp, [&] {
    const auto t0 = std::chrono::steady_clock::now();
    fp.Frame(0);
    longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    return replies.size() == std::size(cases);
  }, 20000));
  std::printf("longest turn %.3f ms\n", longestMs);
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto& c = cases[i];
    auto& r = replies[i];
    SCOPED_TRACE(c.path + " within " + std::to_string(c.limit));
    EXPECT_EQ(r.ok, c.ok) << r.error;
    EXPECT_LE(r.received, c.limit);
    if (c.ok) {
      EXPECT_EQ(r.body.size(), 8000u);
    } else {
      EXPECT_EQ(r.error, "reply larger than " + std::to_string(c.limit) + " bytes");
      EXPECT_TRUE(r.body.empty()) << "a failed body is not handed on";
    }
  }
  EXPECT_EQ(SHttp::Instance().running(), 0u);
}

// A reader takes the body as it arrives, nothing is collected, and it may end the transfer
// as a success once it has what it wants.
TEST_F(HttpTest, AReaderTakesTheBodyInPiecesAndMayStopEarly) {
  server.Answer("/endless", {200, "0123456789", false, kEndless});
  std::string taken;
  size_t pieces = 0;
  std::optional<QHttpReply> reply;
  SHttp::QOptions o;
  o.reader = [&](std::string_view piece) {
    ++pieces;
    taken.append(piece);
    return taken.size() < 100000;
  };
  SHttp::Instance().Get(server.url() + "/endless", {}, [&](const QHttpReply& r) { reply = r; }, std::move(o));
  ASSERT_TRUE(PumpUntil(fp, [&] { return reply.has_value(); }));
  EXPECT_TRUE(reply->ok) << reply->error;
  EXPECT_TRUE(reply->body.empty());
  EXPECT_EQ(reply->received, taken.size());
  EXPECT_GE(taken.size(), 100000u);
  EXPECT_LT(taken.size(), 100000u + SHttp::TURN_BYTES);
  EXPECT_GT(pieces, 1u);
  for (size_t i = 0; i < taken.size(); ++i)
    if (taken[i] != char('0' + i % 10)) FAIL() << "byte " << i << " out of order";
  EXPECT_EQ(SHttp::Instance().running(), 0u);
}

// Whatever a reader throws (running out of memory first of all) never passes through
// libcurl: the transfer ends at once and fails, once.
TEST_F(HttpTest, AThrowingReaderEndsItsTransferAsAFailure) {
  server.Answer("/endless", {200, "x", false, kEndless});
  const struct {
    const char* what;
    std::function<void()> fail;
    const char* error;
  } cases[] = {
      {"bad_alloc", [] { throw std::bad_alloc(); }, "out of memory after "},
      {"runtime_error", [] { throw std::runtime_error("broken"); }, "reply not readable after "},
      {"int", [] { throw 7; }, "reply not readable after "},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    int calls = 0, completions = 0;
    QHttpReply reply;
    SHttp::QOptions o;
    o.reader = [&](std::string_view) {
      if (++calls == 3) c.fail();
      return true;
    };
    SHttp::Instance().Get(server.url() + "/endless", {}, [&](const QHttpReply& r) { reply = r, ++completions; }, std::move(o));
    ASSERT_TRUE(PumpUntil(fp, [&] { return SHttp::Instance().running() == 0; }));
    fp.Frames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.error.rfind(c.error, 0), 0u) << reply.error;
  }
}

std::size_t AddressSpaceBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  return pages * std::size_t(sysconf(_SC_PAGESIZE));
}

bool UnderSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#endif
#endif
  return false;
}

// Collects an endless reply without a limit under a memory cap a little above what the
// process holds; exits 0 when the request ended as running out of memory.
[[noreturn]] void CollectEndlessReplyUnderACap() {
  platform::FakePlatform fp;
  LoopbackServer server;
  server.Answer("/endless", {200, std::string(4096, 'x'), false, kEndless});
  SHttp::ResetForTests();
  std::optional<QHttpReply> reply;
  SHttp::QOptions o;
  o.maxBytes = size_t(-1);
  SHttp::Instance().Get(server.url() + "/endless", {}, [&](const QHttpReply& r) { reply = r; }, std::move(o));
  const rlimit cap{AddressSpaceBytes() + (size_t(96) << 20), RLIM_INFINITY};
  setrlimit(RLIMIT_AS, &cap);
  const bool ended = PumpUntil(fp, [&] { return reply.has_value(); }, 20000, 0);
  const bool outOfMemory = ended && !reply->ok && reply->error.rfind("out of memory after ", 0) == 0;
  std::fprintf(stderr, "%s\n", ended ? reply->error.c_str() : "the request never ended");
  const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
  setrlimit(RLIMIT_AS, &none);
  SHttp::ResetForTests();
  _exit(outOfMemory ? 0 : 1);  // the server thread still runs: no exit handlers
}

// Under a real memory cap, a reply collected without a limit runs out of memory inside the
// write callback; the request still ends, as a failure.
TEST(HttpMemoryCap, RunningOutOfMemoryFailsTheRequest) {
  if (UnderSanitizer()) GTEST_SKIP() << "the sanitizer reserves the address space a cap would limit";
  EXPECT_EXIT(CollectEndlessReplyUnderACap(), ::testing::ExitedWithCode(0), "out of memory after [0-9]+ bytes of the reply");
}

}  // namespace
