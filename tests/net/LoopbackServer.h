#pragma once
// An HTTP server on 127.0.0.1 for the clients' tests: it records every request and answers
// each path as the test scripts it (text, status, garbage, a hang until released, a late or
// dripping reply, or the text repeated to a length or without end).
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/FakePlatform.h"

namespace testing_net {

struct QSeen {
  std::string method, path, field;  // field: the form or query field "a"
  std::string rawBody;
};

struct QAnswer {
  int status = 200;
  std::string body = "ok";
  bool hang = false;  // answer only once released (or never)
  // The body repeated to this many bytes, sent as it is made; kEndless sends until the client
  // goes away.
  size_t repeatTo = 0;
  int delayMs = 0;  // the reply begins this late
  int dripMs = 0;   // the body goes in pieces of kDripBytes, this long apart
};
inline constexpr size_t kDripBytes = 16;
inline constexpr size_t kEndless = size_t(-1);

class LoopbackServer {
 public:
  LoopbackServer() {
    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
      QAnswer a;
      {
        std::unique_lock lock(iMutex);
        iSeen.push_back({req.method, req.path, req.get_param_value("a"), req.body});
        auto it = iAnswers.find(req.path);
        if (it != iAnswers.end()) a = it->second;
        if (a.hang) iReleased.wait_for(lock, std::chrono::seconds(5), [this] { return iRelease; });
      }
      if (a.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(a.delayMs));
      res.status = a.status;
      if (a.dripMs > 0 && !a.body.empty()) {
        res.set_content_provider(a.body.size(), "text/plain",
                                 [body = a.body, ms = a.dripMs](size_t offset, size_t length, httplib::DataSink& sink) {
                                   std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                                   return sink.write(body.data() + offset, std::min(length, kDripBytes));
                                 });
        return;
      }
      if (a.repeatTo == 0 || a.body.empty()) {
        res.set_content(a.body, "text/plain");
        return;
      }
      // Pieces of the repeated body, made as the client takes them.
      auto piece = [body = a.body](size_t offset, size_t n, httplib::DataSink& sink) {
        std::string out;
        out.reserve(n);
        for (size_t at = offset % body.size(); out.size() < n; at = 0) out.append(body, at, n - out.size());
        return sink.write(out.data(), out.size());
      };
      static constexpr size_t kPiece = 64 * 1024;
      if (a.repeatTo == kEndless)
        res.set_chunked_content_provider("text/plain", [piece](size_t offset, httplib::DataSink& sink) {
          return piece(offset, kPiece, sink);
        });
      else
        res.set_content_provider(a.repeatTo, "text/plain", [piece](size_t offset, size_t length, httplib::DataSink& sink) {
          return piece(offset, std::min(length, kPiece), sink);
        });
    };
    iServer.Get(".*", handle);
    iServer.Post(".*", handle);
    iPort = iServer.bind_to_any_port("127.0.0.1");
    iThread = std::thread([this] { iServer.listen_after_bind(); });
    while (!iServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    {
      std::lock_guard lock(iMutex);
      iRelease = true;
    }
    iReleased.notify_all();
    iServer.stop();
    iThread.join();
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(iPort); }
  void Answer(const std::string& path, QAnswer a) {
    std::lock_guard lock(iMutex);
    iAnswers[path] = std::move(a);
  }
  std::vector<QSeen> seen() const {
    std::lock_guard lock(iMutex);
    return iSeen;
  }
  std::vector<std::string> paths() const {
    std::vector<std::string> p;
    for (auto& s : seen()) p.push_back(s.path);
    return p;
  }

  // An address where nothing listens.
  static std::string DownUrl() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);  // bound but never listening: connections are refused
    return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port));
  }

 private:
  httplib::Server iServer;
  int iPort = 0;
  std::thread iThread;
  mutable std::mutex iMutex;
  std::condition_variable iReleased;
  bool iRelease = false;
  std::vector<QSeen> iSeen;
  std::map<std::string, QAnswer> iAnswers;
};

// Runs turns of the fake platform (16 ms of its clock each) until `done` holds or the real
// time runs out; false on running out.
template <class Pred>
bool PumpUntil(platform::FakePlatform& fp, Pred done, int realMs = 5000, int stepMs = 16) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    fp.Frame(stepMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace testing_net
