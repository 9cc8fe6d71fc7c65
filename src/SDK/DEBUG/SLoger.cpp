/*
 * Hands log lines from six channels to one shared sink through Emit, and drops them while no sink
 * is attached. The date and time helpers keep reading the clock apart from formatting, so the
 * formatters depend on their arguments alone.
 */
#include "SDK/DEBUG/SLoger.h"

#include <chrono>
#include <ctime>

namespace SDK::DEBUG {

bool SLoger::TRACE_PAUSE = false;
SLoger::Sink SLoger::sSink;

void SLoger::Emit(Channel c, const std::string& msg, bool panel) {
  // Calling an empty std::function throws, so this test is what lets logging without a sink do
  // nothing.
  if (sSink) sSink(c, msg, panel);
}

void SLoger::LOG(const std::string& msg, bool p) { Emit(Channel::Log, msg, p); }
void SLoger::GAME(const std::string& msg, bool p) { Emit(Channel::Game, msg, p); }
void SLoger::SFS(const std::string& msg, bool p) { Emit(Channel::Sfs, msg, p); }
void SLoger::WARNING(const std::string& msg, bool p) { Emit(Channel::Warning, msg, p); }
void SLoger::ERROR(const std::string& msg, bool p) { Emit(Channel::Error, msg, p); }
void SLoger::DebugPanel(const std::string& msg) { Emit(Channel::DebugPanel, msg, true); }

void SLoger::SetSink(Sink sink) { sSink = std::move(sink); }

namespace {
struct LocalNow {
  std::tm tm{};
  int ms = 0;
};
LocalNow Now() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  LocalNow r;
  localtime_r(&t, &r.tm);
  // The remainder is the part of the second that std::tm lacks: 1234567 ms since the epoch gives
  // 567.
  r.ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  return r;
}
}  // namespace

std::string SLoger::FormatDate(const std::tm& t) {
  // tm_mon counts from 0 and tm_year from 1900, hence the offsets.
  return std::to_string(t.tm_mday) + "." + std::to_string(t.tm_mon + 1) + "." + std::to_string(t.tm_year + 1900);
}

std::string SLoger::FormatTime(const std::tm& t, int ms) {
  // Nothing is zero-padded: 9 h 5 min 3 s and 7 ms give "9:5:3.7".
  return std::to_string(t.tm_hour) + ":" + std::to_string(t.tm_min) + ":" + std::to_string(t.tm_sec) + "." +
         std::to_string(ms);
}

std::string SLoger::currentDate() { return FormatDate(Now().tm); }

std::string SLoger::currentTime() {
  auto n = Now();
  return FormatTime(n.tm, n.ms);
}

}  // namespace SDK::DEBUG
