#pragma once
// A number in its shortest round-trip decimal form, independent of the locale ("12", "23.4").
#include <charconv>
#include <string>

namespace SDK::UTIL {

inline std::string ShortNumber(double v) {
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, ptr) : std::string("0");
}

}  // namespace SDK::UTIL
