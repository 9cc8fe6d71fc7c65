#pragma once
// The characters a text field lets the user enter, in the field's own notation: single
// characters and ranges ("a-z"), "^" to exclude what follows (and back again at the next one;
// a leading "^" starts from everything), "\\" to take the next character literally. The last
// entry that covers a character decides; an empty notation allows all.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::text {

class Restrict {
 public:
  Restrict() = default;
  explicit Restrict(const std::string& notation);
  bool Accepts(uint32_t codePoint) const;

 private:
  struct Span {
    uint32_t lo, hi;
    bool exclude;
  };
  std::vector<Span> iSpans;
  bool iEmpty = true;
  bool iStartAllowed = false;
};

}  // namespace platform::text
