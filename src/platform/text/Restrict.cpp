/*
 * Parses the notation once into spans; Accepts then walks them in order, so a later span overrides
 * an earlier one.
 */
#include "platform/text/Restrict.h"

#include "platform/text/Utf8.h"

namespace platform::text {

Restrict::Restrict(const std::string& notation) {
  const std::vector<uint32_t> r = DecodeUtf8(notation);
  if (r.empty()) return;
  iEmpty = false;
  iStartAllowed = r.front() == '^';
  bool exclude = false;
  for (size_t i = 0; i < r.size(); ++i) {
    uint32_t lo = r[i];
    // "^a-z^m" starts from everything, excludes a to z, then lets m back in: b is refused, m and A
    // pass.
    if (lo == '^') {
      exclude = !exclude;
      continue;
    }
    if (lo == '\\' && i + 1 < r.size()) lo = r[++i];
    uint32_t hi = lo;
    if (i + 2 < r.size() && r[i + 1] == '-') {
      i += 2;
      hi = r[i];
      if (hi == '\\' && i + 1 < r.size()) hi = r[++i];
    }
    iSpans.push_back({lo, hi, exclude});
  }
}

bool Restrict::Accepts(uint32_t codePoint) const {
  if (iEmpty) return true;
  bool allowed = iStartAllowed;
  for (const Span& s : iSpans)
    if (codePoint >= s.lo && codePoint <= s.hi) allowed = !s.exclude;
  return allowed;
}

}  // namespace platform::text
