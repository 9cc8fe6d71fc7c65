/*
 * Holds texts by id in one table per language key and serves lookups from the current table,
 * beside helpers that format text, numbers and times. Loading goes through TableFor, which makes a
 * missing table; the first one made becomes current, and later ones wait until language() selects
 * them. sCurrent and sLanguage change together, and sListLanguage and sListData run in parallel,
 * so a key's index finds its table. Prefix collections are cached inside the table they were read
 * from.
 */
#include "SDK/TEXT/SStrings.h"

#include <algorithm>
#include <cmath>

#include "SDK/DEBUG/SLoger.h"
#include "SDK/UTIL/SObjectUtils.h"

namespace SDK::TEXT {

using SDK::DEBUG::SLoger;

std::vector<std::string> SStrings::sListLanguage;
std::vector<std::unique_ptr<SStrings::Table>> SStrings::sListData;
std::string SStrings::sLanguage;
// Current until a first language is added, so lookups made before any load find nothing instead of
// following a null pointer. Loaded texts go to a keyed table even under the empty key.
SStrings::Table SStrings::sUnkeyed;
SStrings::Table* SStrings::sCurrent = &SStrings::sUnkeyed;

void SStrings::ResetForTests() {
  sListLanguage.clear();
  sListData.clear();
  sLanguage.clear();
  sUnkeyed = Table{};
  // The clear above destroyed the table sCurrent may point to, so it must move back to the static
  // one.
  sCurrent = &sUnkeyed;
}

bool SStrings::HasLanguage(const std::string& aLanguage) {
  return std::find(sListLanguage.begin(), sListLanguage.end(), aLanguage) != sListLanguage.end();
}

void SStrings::language(const std::string& aLanguage) {
  if (!sListLanguage.empty() && aLanguage == sLanguage) return;
  auto it = std::find(sListLanguage.begin(), sListLanguage.end(), aLanguage);
  if (it == sListLanguage.end()) {
    SLoger::WARNING("SStrings.language [" + aLanguage + "] not found");
    return;
  }
  sCurrent = sListData[size_t(it - sListLanguage.begin())].get();
  sLanguage = aLanguage;
  SLoger::LOG("SStrings.language -> " + aLanguage);
}

void SStrings::AddLanguage(const std::string& aLanguage) {
  if (HasLanguage(aLanguage)) return;
  sListLanguage.push_back(aLanguage);
  sListData.push_back(std::make_unique<Table>());
  SLoger::LOG("SStrings.AddLanguage -> " + aLanguage);
  if (sListLanguage.size() == 1) {
    sCurrent = sListData.back().get();
    sLanguage = aLanguage;
    SLoger::LOG("SStrings.language -> " + aLanguage);
  }
}

// Finds the table to store into, adding it when missing. The empty key names a table of its own,
// not the current language.
SStrings::Table& SStrings::TableFor(const std::string& aLanguage) {
  if (!sListLanguage.empty() && aLanguage == sLanguage) return *sCurrent;
  AddLanguage(aLanguage);
  auto it = std::find(sListLanguage.begin(), sListLanguage.end(), aLanguage);
  return *sListData[size_t(it - sListLanguage.begin())];
}

namespace {
// The element's character content, entities resolved, outer white space dropped.
std::string ElementText(const pugi::xml_node& node) {
  std::string s;
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) s += c.value();
  const char* ws = " \t\r\n";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}
}  // namespace

void SStrings::AddStringsFromXML(const platform::XmlDoc& aXML, const std::string& aLanguage) {
  Table& t = TableFor(aLanguage);
  if (!aXML) return;
  for (pugi::xml_node e = aXML->document_element().child("string"); e; e = e.next_sibling("string")) {
    std::string id = e.attribute("id").value();
    pugi::xml_attribute textAttr = e.attribute("text");
    // A text attribute wins over the element's content, even when it is empty.
    std::string raw = textAttr ? std::string(textAttr.value()) : ElementText(e);
    t.strings[id] = splitLines(raw);
    t.items[id] = std::make_shared<const SStringItem>(SStringItem{aXML, e, {}});
  }
}

void SStrings::AddString(const std::string& aID, const std::string& aText, const std::string& aLanguage) {
  Table& t = TableFor(aLanguage);
  t.strings[aID] = aText;
  t.items[aID] = std::make_shared<const SStringItem>(SStringItem{nullptr, {}, aText});
}

std::string SStrings::getString(const std::string& id) {
  auto it = sCurrent->strings.find(id);
  if (it != sCurrent->strings.end()) return it->second;
  SLoger::ERROR("STRING NOT FOUND -> " + id);
  return "@" + id + "@";
}

const std::vector<std::string>& SStrings::getArray(const std::string& aID) {
  auto [it, added] = sCurrent->arrays.try_emplace(aID);
  // Only the first request scans the table. Texts come in the id order of the map, so "tip10"
  // precedes "tip2", and an empty prefix collects all of them.
  if (added)
    for (auto& [id, text] : sCurrent->strings)
      if (id.compare(0, aID.size(), aID) == 0) it->second.push_back(text);
  return it->second;
}

std::shared_ptr<const SStringItem> SStrings::getItem(const std::string& aID) {
  auto it = sCurrent->items.find(aID);
  if (it != sCurrent->items.end()) return it->second;
  SLoger::WARNING("SStrings.getItem -> id = " + aID + ", not found");
  return nullptr;
}

std::string SStrings::replace(const std::string& aString, const std::string& aIn, const std::string& aOut) {
  // An empty search text would match everywhere without advancing.
  if (aIn.empty()) return aString;
  std::string result;
  // The search resumes in the source after each match, so inserted text is not searched again:
  // replacing "a" by "aa" in "aba" gives "aabaa".
  size_t from = 0;
  for (size_t at; (at = aString.find(aIn, from)) != std::string::npos; from = at + aIn.size())
    result.append(aString, from, at - from).append(aOut);
  result.append(aString, from, std::string::npos);
  return result;
}

std::string SStrings::splitLines(const std::string& aStr) {
  std::string s = aStr;
  for (size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] == '\\' && s[i + 1] == 'n') s.replace(i, 2, "\n");
  return s;
}

std::string SStrings::TimeToStr(long long aTime, const std::string& aSeparate, bool aVisibleZero, bool aHour,
                                bool aMinute, bool aSeconds) {
  // Negative times count as zero. A unit that is switched off passes its amount down: 3725 seconds
  // gives "01:02:05", "62:05" without hours and "3725" with seconds alone.
  long long t = std::max(0LL, aTime);
  long long h = t / 3600, m = (t - 3600 * h) / 60, s = t - 3600 * h - 60 * m;
  auto part = [](long long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  std::string out;
  if (!aHour) m += 60 * h;
  else if (aVisibleZero || h > 0) out += part(h) + aSeparate;
  if (!aMinute) s += 60 * m;
  else if (aVisibleZero || m > 0) out += part(m) + aSeparate;
  if (aSeconds && (aVisibleZero || s > 0)) out += part(s);
  return out;
}

std::string SStrings::GetDomen(const std::string& aURL) {
  std::string s = replace(replace(aURL, "http://", ""), "file://", "");
  // The search starts at the second character so that the leading slash of a local path does not
  // end the result: "/data/app" gives "/data".
  size_t slash = s.size() > 1 ? s.find('/', 1) : std::string::npos;
  return slash == std::string::npos ? s : s.substr(0, slash);
}

namespace {
std::string ShortestNumber(double v) { return SDK::UTIL::SObjectUtils::ToText(SDK::UTIL::SAny(v)); }
}  // namespace

std::string SStrings::IntToStrWithChar(double value, int digit, bool with_sign) {
  double a = std::fabs(value);
  // Rounds down, so a value does not reach the next unit early: with one digit 999999 is cut to
  // 999.9 and not raised to 1000.
  auto cut = [digit](double x) {
    double f = std::pow(10.0, digit);
    return std::floor(x * f) / f;
  };
  std::string body;
  if (a < 1000) body = ShortestNumber(std::floor(a));
  else if (a < 1e6) body = ShortestNumber(cut(a / 1e3)) + "K";
  else if (a < 1e9) body = ShortestNumber(cut(a / 1e6)) + "M";
  else body = ShortestNumber(cut(a / 1e9)) + "B";
  if (value < 0) return "-" + body;
  if (value > 0 && with_sign) return "+" + body;
  return body;
}

std::string SStrings::IntToSeparate(long long value, const std::string& aSep) {
  std::string digits = std::to_string(value);
  size_t first = (value < 0) ? 1 : 0;  // a sign stays in front of the groups
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // Groups are counted from the right end: 1234567 has 6 and then 3 digits left at its two
    // breaks, giving "1 234 567".
    if (i > first && (digits.size() - i) % 3 == 0) out += aSep;
    out += digits[i];
  }
  return out;
}

std::string SStrings::ClearSpace(const std::string& aText) {
  std::string s = aText;
  // One pass only halves a run of spaces, four becoming two, so passes repeat until the length
  // stops falling. Each end then holds at most one space.
  for (size_t before = s.size() + 1; s.size() < before;) {
    before = s.size();
    s = replace(s, "  ", " ");
  }
  if (!s.empty() && s.front() == ' ') s.erase(0, 1);
  if (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string SStrings::FillChar(const std::string& aIn, int aNum, const std::string& aChar, bool aInLeft) {
  if (aChar.empty()) return aIn;
  std::string s = aIn;
  while (int(s.size()) < aNum) s = aInLeft ? aChar + s : s + aChar;
  return s;
}

std::string SStrings::Spell(double number, std::vector<std::string>& array) {
  if (array.empty()) return "";  // three empty forms, and the caller's list stays empty
  while (array.size() < 3) array.push_back(array.front());
  double r100 = std::fmod(number, 100.0);
  // Numbers ending in 11 to 19 take the third form before the last digit is looked at: 21 gives
  // array[0], but 111 gives array[2].
  if (r100 > 10 && r100 < 20) return array[2];
  double r10 = std::fmod(number, 10.0);
  if (r10 == 1) return array[0];
  if (r10 == 2 || r10 == 3 || r10 == 4) return array[1];
  return array[2];
}

std::string SStrings::GetCurTime() { return SLoger::currentTime(); }

}  // namespace SDK::TEXT
