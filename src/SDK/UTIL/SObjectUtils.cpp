/*
 * Resolves dotted paths over XML, JSON and instances held in an SAny, and converts what is found.
 * The public lookups all go through Walk, which cuts the path into segments, follows JSON by
 * pointer and hands every other kind to Step. An empty optional means the path leads nowhere,
 * while an SAny holding null means something is there and is null; the defaults apply only to the
 * first case. ToText, ToNumber and ToBool each normalize their input first, so their branches meet
 * plain scalars instead of JSON ones.
 */
#include "SDK/UTIL/SObjectUtils.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "SDK/MATH/SMath.h"
#include "platform/gpu/Container.h"
#include "platform/gpu/DisplayObject.h"

namespace SDK::UTIL {

using SDK::MATH::SMath;

namespace {

// One shared null, built on first use, so that a reference to it stays valid after the call.
const SAny& Null() {
  static const SAny none;
  return none;
}

// Every text below an element: its text content. Walked without recursion, so that the
// depth of a document does not reach the stack.
void AppendText(const pugi::xml_node& root, std::string& out) {
  pugi::xml_node c = root.first_child();
  while (c) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
      out += c.value();
    } else if (c.type() == pugi::node_element && c.first_child()) {
      c = c.first_child();
      continue;
    }
    // Climbs until some ancestor has a next sibling. Meeting root again ends the walk, which keeps
    // the text of root's own siblings out.
    while (!c.next_sibling()) {
      c = c.parent();
      if (!c || c == root) return;
    }
    c = c.next_sibling();
  }
}

// Whether a JSON text nests arrays and objects deeper than `limit` (strings skipped).
bool NestsDeeperThan(std::string_view s, int limit) {
  // Only the depth is counted here; mismatched brackets are left to the parser. With a limit of 2,
  // "[[1]]" passes and "[[[" stops at the third bracket.
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char ch = s[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string and expose brackets inside
      // it to the count.
      if (ch == '\\') ++i;
      else if (ch == '"') inString = false;
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      if (++depth > limit) return true;
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return false;
}

std::string NodeText(const pugi::xpath_node& n) {
  // The attribute is tested first because an attribute entry has no node() of its own. An empty
  // entry gives an empty text.
  if (n.attribute()) return n.attribute().value();
  std::string out;
  if (n.node()) AppendText(n.node(), out);
  return out;
}

std::string NumberText(double v) {
  // NaN and the infinities are spelled out here because to_chars has its own spellings for them.
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);  // shortest round trip, "C" form
  if (ec != std::errc()) return "NaN";
  return std::string(buf, ptr);
}

// A JSON value as a plain alternative where there is one.
SAny FromJson(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
      return SAny();
    case nlohmann::json::value_t::boolean:
      return SAny(j.get<bool>());
    case nlohmann::json::value_t::number_integer: {
      const auto v = j.get<std::int64_t>();
      // A whole number outside the int range becomes a double: 3000000000 is returned as a real,
      // and beyond 2^53 the last digits may be rounded.
      if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return SAny(static_cast<int>(v));
      return SAny(static_cast<double>(v));
    }
    // The parser stores whole numbers without a minus sign as unsigned, so 7 arrives here and -7
    // in the case above.
    case nlohmann::json::value_t::number_unsigned: {
      const auto v = j.get<std::uint64_t>();
      if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return SAny(static_cast<int>(v));
      return SAny(static_cast<double>(v));
    }
    case nlohmann::json::value_t::number_float:
      return SAny(j.get<double>());
    case nlohmann::json::value_t::string:
      return SAny(j.get<std::string>());
    default:
      return SAny(j);  // object, array, binary
  }
}

// "0", "12": an index of a JSON array (no sign, no leading zero).
std::optional<std::size_t> ArrayIndex(std::string_view s) {
  if (s.empty() || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  std::size_t v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character that is not a digit, so "1a" would pass as 1 without
  // the end check. An index too large for size_t is reported through ec.
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// One step from an element: "@name" gives the attribute, any other segment the list of the
// child elements of that name. Appends what it finds to `out` as xpath nodes and tells whether
// it found anything.
bool StepElement(const pugi::xml_node& element, std::string_view segment, SXmlList& out) {
  if (!segment.empty() && segment.front() == '@') {
    const std::string name(segment.substr(1));
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute())
      if (name == a.name()) {
        out.emplace_back(a, element);
        return true;
      }
    return false;
  }
  bool found = false;
  // Only direct children are compared, and all matches are kept in document order.
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && segment == c.name()) {
      out.emplace_back(c);
      found = true;
    }
  return found;
}

}  // namespace

// ---- SAny ----

bool SAny::IsNull() const {
  // Emptiness is not null: an empty text, an empty list, 0 and false all count as values. Handles
  // are null when they point at nothing.
  if (Is<std::monostate>()) return true;
  if (auto n = Get<pugi::xml_node>()) return !*n;
  if (auto a = Get<pugi::xml_attribute>()) return !*a;
  if (auto j = Get<nlohmann::json>()) return j->is_null() || j->is_discarded();
  if (auto o = Get<platform::SRef<platform::Object>>()) return !*o;
  return false;
}

// ---- conversions ----

SAny SObjectUtils::Normalize(const SAny& value) {
  // Null handles are settled first, so the branches below work on live ones. A document without
  // any element also ends as null.
  if (value.IsNull()) return SAny();
  if (auto j = value.Get<nlohmann::json>()) return FromJson(*j);
  if (auto n = value.Get<pugi::xml_node>(); n && n->type() == pugi::node_document) {
    for (pugi::xml_node c = n->first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element) return SAny(c);  // the document element
    return SAny();
  }
  return value;
}

std::string SObjectUtils::ToText(const SAny& value) {
  const SAny v = Normalize(value);
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return {};
        } else if constexpr (std::is_same_v<T, bool>) {
          return x ? "true" : "false";
        } else if constexpr (std::is_same_v<T, int>) {
          return std::to_string(x);
        } else if constexpr (std::is_same_v<T, double>) {
          return NumberText(x);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return x;
        } else if constexpr (std::is_same_v<T, pugi::xml_node>) {
          return NodeText(pugi::xpath_node(x));
        } else if constexpr (std::is_same_v<T, pugi::xml_attribute>) {
          return x.value();
        } else if constexpr (std::is_same_v<T, SXmlList>) {
          return x.empty() ? std::string() : NodeText(x.front());
        } else if constexpr (std::is_same_v<T, nlohmann::json>) {
          // After Normalize only objects, arrays and binary values are still JSON here; a JSON
          // string has already been returned without quotes.
          return x.dump();
        } else {
          // The reference can be followed because Normalize has turned a null one into monostate.
          return "[object " + std::string(x->GetClass().name) + "]";
        }
      },
      v.Base());
}

double SObjectUtils::ToNumber(const SAny& value) {
  const SAny v = Normalize(value);
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  return std::visit(
      [NaN](const auto& x) -> double {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          // A null that was found reads as 0, whereas an empty XML list below gives NaN.
          return 0;
        } else if constexpr (std::is_same_v<T, bool>) {
          return x ? 1 : 0;
        } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, double>) {
          return static_cast<double>(x);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return SMath::TextToNumber(x);
        } else if constexpr (std::is_same_v<T, pugi::xml_node>) {
          return SMath::TextToNumber(NodeText(pugi::xpath_node(x)));
        } else if constexpr (std::is_same_v<T, pugi::xml_attribute>) {
          return SMath::TextToNumber(x.value());
        } else if constexpr (std::is_same_v<T, SXmlList>) {
          return x.empty() ? NaN : SMath::TextToNumber(NodeText(x.front()));
        } else {
          return NaN;  // JSON object or array, instance
        }
      },
      v.Base());
}

bool SObjectUtils::ToBool(const SAny& value) {
  const SAny v = Normalize(value);
  return std::visit(
      [](const auto& x) -> bool {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return false;
        } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, double>) {
          return SMath::IsBool(x);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return SMath::IsBool(std::string_view(x));
        } else if constexpr (std::is_same_v<T, pugi::xml_node>) {
          return SMath::IsBool(std::string_view(NodeText(pugi::xpath_node(x))));
        } else if constexpr (std::is_same_v<T, pugi::xml_attribute>) {
          return SMath::IsBool(std::string_view(x.value()));
        } else if constexpr (std::is_same_v<T, SXmlList>) {
          return !x.empty() && SMath::IsBool(std::string_view(NodeText(x.front())));
        } else {
          // JSON objects and arrays and instances are false whatever they contain.
          return false;
        }
      },
      v.Base());
}

// ---- the walk ----

namespace {

// One step inside a JSON value: a member of an object, an element of an array.
const nlohmann::json* StepJson(const nlohmann::json& j, std::string_view segment) {
  // The result points into j, so it is valid only while j is alive and unchanged.
  if (j.is_object()) {
    auto it = j.find(segment);
    return it == j.end() ? nullptr : &*it;
  }
  if (j.is_array()) {
    auto index = ArrayIndex(segment);
    if (!index || *index >= j.size()) return nullptr;
    return &j[*index];
  }
  return nullptr;  // a scalar or null has no members
}

// An element handle for a node: a document stands for its document element.
pugi::xml_node ElementOf(const pugi::xml_node& n) {
  if (n.type() != pugi::node_document) return n;
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) return c;
  return {};
}

}  // namespace

// Takes one segment from a value. Nothing is returned when the member does not exist; a member
// that exists but holds null gives a null SAny, and Walk relies on that difference.
std::optional<SAny> SObjectUtils::Step(const SAny& current, std::string_view segment) {
  if (auto n = current.Get<pugi::xml_node>()) {
    const pugi::xml_node e = ElementOf(*n);
    if (!e || e.type() != pugi::node_element) return std::nullopt;
    SXmlList out;
    if (!StepElement(e, segment, out)) return std::nullopt;
    // A single element stays a list of one, but an attribute is unwrapped. From an element,
    // "record" therefore gives a list and "@speed" an attribute.
    if (out.size() == 1 && out.front().attribute()) return SAny(out.front().attribute());
    return SAny(std::move(out));
  }
  if (auto list = current.Get<SXmlList>()) {
    SXmlList out;
    bool found = false;
    for (const pugi::xpath_node& item : *list)
      if (!item.attribute() && item.node() && item.node().type() == pugi::node_element)
        found = StepElement(item.node(), segment, out) || found;
    if (!found) return std::nullopt;
    return SAny(std::move(out));
  }
  if (auto j = current.Get<nlohmann::json>()) {
    const nlohmann::json* m = StepJson(*j, segment);
    if (!m) return std::nullopt;
    return FromJson(*m);
  }
  if (auto o = current.Get<platform::SRef<platform::Object>>()) {
    // IProperties is not a base of Object, so the cast goes across the instance's real type. An
    // instance that does not implement it has no members to find.
    auto props = dynamic_cast<const IProperties*>(o->get());
    if (!props) return std::nullopt;
    auto member = props->GetMember(segment);
    if (!member) return std::nullopt;
    return Normalize(*member);
  }
  return std::nullopt;  // null, Boolean, number, text, attribute: no members
}

// Follows the path one segment at a time. For "items.0.name" on {"items":[{"name":"a"}]} the
// pointer moves to the array, to its element 0 and to "a", and only that last value is copied out
// as a text.
std::optional<SAny> SObjectUtils::Walk(const SAny& obj, const Path& aPath, bool wantValue) {
  // An empty path does not stand for obj itself; it fails like a null one.
  if (aPath.IsNull() || aPath.Text().empty()) return std::nullopt;
  if (obj.IsNull()) return std::nullopt;
  // The current value: inside JSON a pointer into `obj` or into `owned` (never copied on the
  // way), elsewhere the value a step produced.
  const SAny* current = &obj;
  SAny owned;
  const nlohmann::json* json = obj.Get<nlohmann::json>();
  std::string_view rest = aPath.Text();
  while (true) {
    const auto dot = rest.find('.');
    // When there is no dot, dot is npos and substr takes the whole rest. Nothing is skipped for
    // doubled dots: "a..b" looks up an empty name in the middle.
    const std::string_view segment = rest.substr(0, dot);
    if (json) {
      json = StepJson(*json, segment);  // fails on null and on scalars
      if (!json) return std::nullopt;
    } else {
      // Null may end a path but not be stepped through: if a holds null, "a" is found and "a.b" is
      // not.
      if (current->IsNull()) return std::nullopt;
      auto next = Step(*current, segment);
      if (!next) return std::nullopt;
      // The step has finished reading the old value by now, so owned can be overwritten even
      // though current may point at it.
      owned = std::move(*next);
      current = &owned;
      // From here on the pointer leads into owned, which is not assigned again while json is set.
      json = owned.Get<nlohmann::json>();  // an object or array held by an instance's member
    }
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  // An existence test stops here and spares the copy of a possibly large JSON subtree.
  if (!wantValue) return SAny();
  if (json) return FromJson(*json);
  return owned;
}

// ---- public operations ----

SAny SObjectUtils::GetProperty(const SAny& obj, Path aPath, const SAny& aDefault) {
  auto found = Walk(obj, aPath, true);
  if (!found) return aDefault;
  // Normalizing lets a default given as a JSON number or Boolean choose the conversion too. The
  // default that is returned is the caller's original.
  const SAny kind = Normalize(aDefault);
  if (kind.Is<bool>()) return SAny(ToBool(*found));
  if (kind.Is<int>() || kind.Is<double>()) return SAny(ToNumber(*found));
  return *found;  // null default or any other kind: as found
}

SAny SObjectUtils::GetProperty(const SAny& obj, Path aPath, std::nullptr_t) {
  auto found = Walk(obj, aPath, true);
  // A missing path and a member holding null look the same in this result; HasOwnProperty tells
  // them apart.
  return found ? *found : Null();
}

bool SObjectUtils::GetProperty(const SAny& obj, Path aPath, bool aDefault) {
  auto found = Walk(obj, aPath, true);
  return found ? ToBool(*found) : aDefault;
}

double SObjectUtils::GetProperty(const SAny& obj, Path aPath, double aDefault) {
  auto found = Walk(obj, aPath, true);
  // The default covers only a missing path: a value present but null gives 0, and an unreadable
  // text gives NaN.
  return found ? ToNumber(*found) : aDefault;
}

// Without this overload a call with the literal 0 as default would be ambiguous between the other
// ones.
double SObjectUtils::GetProperty(const SAny& obj, Path aPath, int aDefault) {
  auto found = Walk(obj, aPath, true);
  return found ? ToNumber(*found) : static_cast<double>(aDefault);
}

std::string SObjectUtils::GetProperty(const SAny& obj, Path aPath, const std::string& aDefault) {
  auto found = Walk(obj, aPath, true);
  return found ? ToText(*found) : aDefault;
}

// Needed beside the std::string overload: a literal default would otherwise prefer the built-in
// conversion from pointer to bool and select the Boolean lookup. A null default is returned as an
// empty text.
std::string SObjectUtils::GetProperty(const SAny& obj, Path aPath, const char* aDefault) {
  auto found = Walk(obj, aPath, true);
  return found ? ToText(*found) : std::string(aDefault ? aDefault : "");
}

int SObjectUtils::GetInt(const SAny& obj, Path aPath, int aDefault) {
  auto found = Walk(obj, aPath, true);
  // A value that is present but not a number gives 0 here, not aDefault.
  return found ? SMath::ToInt(ToNumber(*found)) : aDefault;
}

bool SObjectUtils::HasOwnProperty(const SAny& obj, Path aPath) { return Walk(obj, aPath, false).has_value(); }

bool SObjectUtils::ContainsObject(const platform::gpu::DisplayObject* disp, const platform::gpu::DisplayObject* find) {
  // Covers two null pointers, for which the loop below would not run. A null find under a real
  // disp gives false.
  if (disp == find) return true;
  for (const platform::gpu::DisplayObject* d = disp; d; d = d->parent())
    if (d == find) return true;
  return false;
}

// A refused text and the valid text "null" both come out as JSON null; use JsonRead where they
// must be told apart.
nlohmann::json SObjectUtils::JsonDecode(std::string_view s) { return JsonRead(s).value_or(nullptr); }

std::optional<nlohmann::json> SObjectUtils::JsonRead(std::string_view s) {
  // Deeper documents decode, but copying or printing them would overflow the stack.
  if (NestsDeeperThan(s, JSON_MAX_DEPTH)) return std::nullopt;
  try {
    nlohmann::json j = nlohmann::json::parse(s.begin(), s.end(), nullptr, /*allow_exceptions=*/false);
    // With exceptions switched off, the parser reports a syntax error as a discarded value.
    if (j.is_discarded()) return std::nullopt;
    return j;
  } catch (...) {
    return std::nullopt;  // whatever the decoder reports as a failure
  }
}

nlohmann::json SObjectUtils::JsonDecode(const char* s) {
  // A string_view must not be built from a null pointer, so this test comes first.
  if (!s) return nullptr;
  return JsonDecode(std::string_view(s));
}

}  // namespace SDK::UTIL
