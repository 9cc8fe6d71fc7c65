// The two number readers on arbitrary texts: never crash; the strict reader gives only finite
// numbers, and where it accepts a decimal the configuration reader reads the same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "SDK/MATH/SMath.h"
#include "platform/Xml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<double> strict = platform::ParseNumber(text);
  double loose = SDK::MATH::SMath::TextToNumber(text);
  if (strict && !std::isfinite(*strict)) std::abort();
  if (strict && text.find_first_of("xX") == std::string_view::npos && !(loose == *strict)) std::abort();
  // A sign is taken once: "+-5" and "-+5" are no numbers.
  if (text.size() >= 2 && (text[0] == '+' || text[0] == '-') && (text[1] == '+' || text[1] == '-') &&
      (strict || !std::isnan(loose)))
    std::abort();
  return 0;
}
