/*
 * Turns XML text into a shared document and reads number text strictly: leftover characters,
 * infinities and NaN give an empty result. NumberAttribute passes an attribute's text to
 * ParseNumber, which trims it and leaves the digits to std::from_chars. DecimalUnderflows is asked
 * only when the value does not fit a double. The functions share no state.
 */
#include "platform/Xml.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform {

XmlDoc ParseXml(const std::string& text) {
  auto doc = std::make_shared<pugi::xml_document>();
  if (!doc->load_string(text.c_str())) return nullptr;
  return doc;
}

std::optional<double> ParseNumber(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  // from_chars takes a leading minus but no plus, so the plus is dropped here; without the check
  // below, "+-5" would read as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;  // one sign only
  }
  if (text.empty()) return std::nullopt;
  double v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ptr != text.data() + text.size()) return std::nullopt;
  // An out-of-range result leaves v unset, so the text decides: "-1e-400" gives -0.0, while
  // "1e400" falls through to an empty result.
  if (ec == std::errc::result_out_of_range && DecimalUnderflows(text)) return text.front() == '-' ? -0.0 : 0.0;
  if (ec != std::errc() || !std::isfinite(v)) return std::nullopt;
  return v;
}

bool DecimalUnderflows(std::string_view t) {
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  // The power of ten of the first significant digit.
  long magnitude = 0;
  while (i < t.size() && t[i] == '0') ++i;
  size_t intDigits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++intDigits;
  if (intDigits > 0) {
    magnitude = long(std::min<size_t>(intDigits, 100000)) - 1;
    if (i < t.size() && t[i] == '.')
      for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9';) ++i;
  } else if (i < t.size() && t[i] == '.') {
    size_t zeros = 0;
    for (++i; i < t.size() && t[i] == '0'; ++i) ++zeros;
    magnitude = -long(std::min<size_t>(zeros, 100000)) - 1;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  }
  long exponent = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool negative = i < t.size() && t[i] == '-';
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) exponent = std::min(exponent * 10 + (t[i] - '0'), 1000000000L);
    if (negative) exponent = -exponent;
  }
  // The sign is enough because out-of-range values lie far from 1: "0.005e-400" gives -3 + -400,
  // too small. For text in range the answer means nothing; "0.5" also gives true.
  return magnitude + exponent < 0;
}

std::optional<double> NumberAttribute(const pugi::xml_node& node, const char* name) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) return std::nullopt;
  return ParseNumber(a.value());
}

}  // namespace platform
