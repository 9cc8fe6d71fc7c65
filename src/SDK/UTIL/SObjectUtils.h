#pragma once
// Lookups on loosely typed data: GetProperty follows a dotted path from a value
// through XML elements and attributes or through the named members of objects, and converts
// what it finds to the kind of the caller's default; HasOwnProperty tells whether a path
// exists; ContainsObject tests ancestry in a display tree; JsonDecode decodes JSON text.
//
//   SObjectUtils::GetProperty(levelNode, "record.@speed", 1.0)   -> double
//   SObjectUtils::GetProperty(item, "out.@image", "")           -> std::string
//   SObjectUtils::GetProperty(item, "@ui", true)                -> bool
//   SObjectUtils::HasOwnProperty(window, "btnClose")            -> bool
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "platform/Object.h"

namespace platform::gpu {
class DisplayObject;
}

namespace SDK::UTIL {

// A list of XML nodes, attributes or elements, in document order: what a step from an
// element yields. A pugi::xpath_node holds either an element (node()) or an attribute
// (attribute(), with its element as parent()).
using SXmlList = std::vector<pugi::xpath_node>;

// The loosely typed value of the lookups, for the data walked over, for the values found and
// for the defaults alike. It is one of:
//   std::monostate         null (also what an SAny made from nullptr holds)
//   bool                   a Boolean
//   int, double            a number, whole or real
//   std::string            a text (an SAny made from a const char* holds one; a null
//                          const char* gives null)
//   pugi::xml_node         an XML element; a document node stands for its document element
//   pugi::xml_attribute    an XML attribute (what "@name" yields on an element)
//   SXmlList               a list of XML nodes (what a step from an element yields)
//   nlohmann::json         a plain key-value object, built by code or decoded from JSON (an
//                          array is walked by index: "items.0.name")
//   SRef<platform::Object> an instance; its members are found when it implements IProperties
// XML handles do not own their document: keep the document alive while its nodes are used.
//
// Where a JSON scalar turns up (a member of a key-value object, or a json given as a value),
// it counts as the matching plain alternative: JSON null as null, a JSON number as an int when
// it is whole and fits, else as a double, a JSON string as a std::string. Null handles (an
// empty xml_node or xml_attribute, a null SRef) count as null.
using SAnyBase = std::variant<std::monostate, bool, int, double, std::string, pugi::xml_node, pugi::xml_attribute,
                              SXmlList, nlohmann::json, platform::SRef<platform::Object>>;

class SAny : public SAnyBase {
 public:
  using SAnyBase::SAnyBase;
  using SAnyBase::operator=;
  SAny() = default;
  SAny(std::nullptr_t) {}
  SAny(const char* text) {
    if (text) emplace<std::string>(text);
  }
  SAny(std::string_view text) : SAnyBase(std::in_place_type<std::string>, text) {}

  template <class T>
  bool Is() const {
    return std::holds_alternative<T>(*this);
  }
  template <class T>
  const T* Get() const {
    return std::get_if<T>(static_cast<const SAnyBase*>(this));
  }
  const SAnyBase& Base() const { return *this; }
  // True for null and for what counts as null (above).
  bool IsNull() const;
};

// An instance whose public fields and properties are looked up by name: windows (their
// fields), the root object of an asset library (its symbols). A class that implements it
// derives from platform::Object too, so that an SAny can hold it.
class IProperties {
 public:
  virtual ~IProperties() = default;
  // The value of the member named `name`, or std::nullopt when there is no such member. A
  // member that holds null answers SAny() (null), and still counts as present.
  virtual std::optional<SAny> GetMember(std::string_view name) const = 0;
};

class SObjectUtils {
 public:
  SObjectUtils() = delete;

  // A path text: segments separated by "." (no trimming); "@name" names an attribute. A null
  // const char* (or nullptr) is the null path.
  class Path {
   public:
    Path(const char* text) : iNull(text == nullptr), iText(text ? text : "") {}
    Path(std::nullptr_t) : iNull(true) {}
    Path(std::string_view text) : iText(text) {}
    Path(const std::string& text) : iText(text) {}
    bool IsNull() const { return iNull; }
    std::string_view Text() const { return iText; }

   private:
    bool iNull = false;
    std::string_view iText;
  };

  // The value found at aPath from obj, converted by the kind of aDefault; aDefault itself,
  // unchanged, when the path leads nowhere.
  //   Boolean default: SMath::IsBool of the found value (an attribute or element by its text).
  //   Number default (int or double): the found value read as a real (ToNumber), not rounded,
  //     also for an int default ("1.5" gives 1.5); a text that is no number gives NaN.
  //   Null default: the found value as found.
  //   Any other default (text, XML, object): the found value as found.
  static SAny GetProperty(const SAny& obj, Path aPath, const SAny& aDefault);
  static SAny GetProperty(const SAny& obj, Path aPath, std::nullptr_t = nullptr);
  // The same with typed defaults and results.
  static bool GetProperty(const SAny& obj, Path aPath, bool aDefault);
  static double GetProperty(const SAny& obj, Path aPath, double aDefault);
  // Number default given as an int: the result is still a real (it may be 1.5 or NaN); keep it
  // as an integer with SMath::ToInt or use GetInt.
  static double GetProperty(const SAny& obj, Path aPath, int aDefault);
  // Text default: the found value taken as text (ToText): an attribute's value, an element's
  // text content.
  static std::string GetProperty(const SAny& obj, Path aPath, const std::string& aDefault);
  static std::string GetProperty(const SAny& obj, Path aPath, const char* aDefault);
  // A number default kept as an integer: the number found, cut toward zero, with NaN giving 0
  // (SMath::ToInt); aDefault when the path leads nowhere.
  static int GetInt(const SAny& obj, Path aPath, int aDefault);

  // True when every segment of aPath is found (the value at its end does not matter: a member
  // that holds null, an attribute with an empty value count as present). False for a null
  // obj, a null path and the empty path.
  static bool HasOwnProperty(const SAny& obj, Path aPath);

  // True when find is disp or one of its ancestors (also when both are null).
  static bool ContainsObject(const platform::gpu::DisplayObject* disp, const platform::gpu::DisplayObject* find);

  // The value a JSON text denotes; null (a JSON null) when the text is not valid JSON, nests
  // arrays and objects deeper than JSON_MAX_DEPTH, or is a null pointer. Numbers are read
  // without regard to the machine's locale.
  static constexpr int JSON_MAX_DEPTH = 512;
  static nlohmann::json JsonDecode(std::string_view s);
  // The same reading, with nothing (rather than null) for a text it refuses.
  static std::optional<nlohmann::json> JsonRead(std::string_view s);
  static nlohmann::json JsonDecode(const char* s);

  // ---- conversions of a found value, as GetProperty applies them ----
  // When several XML nodes are met where one value is read, the first counts.

  // Text: a text as is; an attribute's value; an element's text content (all its text, its
  // descendants' included); a number in its shortest round-trip form ("42", "1.5", "NaN");
  // "true"/"false"; "" for null; a JSON object or array as JSON text; an instance as
  // "[object Name]".
  static std::string ToText(const SAny& value);
  // Number (locale-independent, SMath::TextToNumber for texts): null gives 0, a Boolean 1 or
  // 0, a number itself, a text or XML node its number value (blank 0, "0x.." hexadecimal,
  // otherwise NaN); a JSON object or array and an instance give NaN.
  static double ToNumber(const SAny& value);
  // Boolean: SMath::IsBool (true, 1, "true", a text whose number value is 1).
  static bool ToBool(const SAny& value);

  // The value with JSON scalars, null handles and document nodes replaced as described at
  // SAny.
  static SAny Normalize(const SAny& value);

 private:
  // The walk shared by GetProperty and HasOwnProperty: the value at the end of the path (null
  // unless wantValue), or nothing when the walk fails.
  static std::optional<SAny> Walk(const SAny& obj, const Path& aPath, bool wantValue);
  static std::optional<SAny> Step(const SAny& current, std::string_view segment);
};

}  // namespace SDK::UTIL
