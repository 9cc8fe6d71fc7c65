/*
 * Turns the argument list into LaunchOptions, going left to right and stopping at the first bad
 * argument with a message in error. Options before the bad one have already been written to out.
 */
#include "platform/CommandLine.h"

#include <charconv>
#include <string_view>

namespace platform {

namespace {

// A whole decimal number in [lo, hi] and nothing else.
bool ReadInt(std::string_view s, int lo, int hi, int& out) {
  int v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character that does not fit, so the end test is what rejects
  // "12px". On failure out keeps its value.
  if (s.empty() || ec != std::errc() || ptr != s.data() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, LaunchOptions& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool hasValue = i + 1 < args.size();
    // An option missing its value matches no branch and ends at the usage message.
    if (a == "--size" && hasValue) {
      std::string_view v = args[++i];
      // Splits at the first x; in "1x2x3" the height part "2x3" then fails.
      size_t x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string_view::npos || !ReadInt(v.substr(0, x), 1, 16384, w) ||
          !ReadInt(v.substr(x + 1), 1, 16384, h)) {
        error = "--size wants WIDTHxHEIGHT, such as 1280x720";
        return false;
      }
      out.width = w;
      out.height = h;
    } else if (a == "--screenshot" && hasValue) {
      out.screenshot = args[++i];
    } else if (a == "--frames" && hasValue) {
      if (!ReadInt(args[++i], 1, 1000000, out.frames)) {
        error = "--frames wants a whole number from 1 to 1000000";
        return false;
      }
    } else if (a == "--log") {
      out.log = true;
    } else {
      error = "usage: tolvaran [--size WxH] [--screenshot FILE [--frames N]] [--log]";
      return false;
    }
  }
  return true;
}

}  // namespace platform
