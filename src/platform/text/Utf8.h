#pragma once
// UTF-8 to code points and back. Bytes that do not form a code point are skipped.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::text {

// The code point whose sequence starts at `at`; false when no whole one starts there.
inline bool DecodeUtf8At(const std::string& s, size_t at, uint32_t& cp, size_t& length) {
  unsigned char c = static_cast<unsigned char>(s[at]);
  int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || at + size_t(n) > s.size()) return false;
  cp = n == 1 ? c : c & (0x7F >> n);
  for (int k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[at + size_t(k)]) & 0x3F);
  length = size_t(n);
  return true;
}

inline std::vector<uint32_t> DecodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    uint32_t cp;
    size_t n;
    if (!DecodeUtf8At(s, i, cp, n)) {
      ++i;
      continue;
    }
    out.push_back(cp);
    i += n;
  }
  return out;
}

inline std::string EncodeUtf8(const std::vector<uint32_t>& codes) {
  std::string s;
  for (uint32_t cp : codes) {
    if (cp < 0x80) {
      s += char(cp);
    } else if (cp < 0x800) {
      s += char(0xC0 | (cp >> 6));
      s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      s += char(0xE0 | (cp >> 12));
      s += char(0x80 | ((cp >> 6) & 0x3F));
      s += char(0x80 | (cp & 0x3F));
    } else {
      s += char(0xF0 | (cp >> 18));
      s += char(0x80 | ((cp >> 12) & 0x3F));
      s += char(0x80 | ((cp >> 6) & 0x3F));
      s += char(0x80 | (cp & 0x3F));
    }
  }
  return s;
}

}  // namespace platform::text
