/*
 * Checks how SObjectUtils walks a dotted path through XML nodes, JSON objects and instances that
 * look up their fields by name. The kind of the default chooses how a found value is converted: to
 * a number, a Boolean or a text, or not at all when the default is null. A path that breaks off
 * gives the default back unchanged, while a path that ends at null converts that null, so many
 * tests pick a default that differs from the converted result. The XML tests share one small
 * document, which is parsed afresh before each of them.
 */
#include "SDK/UTIL/SObjectUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "../MATH/comma_locale.h"
#include "platform/Xml.h"
#include "platform/gpu/Container.h"

using SDK::UTIL::IProperties;
using SDK::UTIL::SAny;
using SDK::UTIL::SObjectUtils;
using SDK::UTIL::SXmlList;

namespace {

// The attributes of level 3 cover the ways a text can be read: hexadecimal, negative, fractional,
// empty, a word, padded with spaces, and "True" with a capital. Level 4 has just an id, so other
// paths from it break off. The first line element has a filled vagon and an empty delay, the
// second has neither.
const char* kLevels = R"(<levels>
  <level id="3" name="Hill" x="42" zero="0x000000" color="0xffd361" neg="-2.5" empty="" word="abc"
         frac="1.5" t="true" one="1" onezero="1.0" f="false" z="0" cap="True" spaced=" 7 " ui="false">
    <record autoplay="1" speed="2.5">1,2,3</record>
    <line vagon="5" delay=""/>
    <line/>
    <simafor x="1"/>
    <button><out image="btn_out"/><disable color="0xff0000"/></button>
  </level>
  <level id="4"/>
</levels>)";

// The document owns the parsed tree and the nodes are light handles into it, so they are valid
// only while doc lives and is not loaded again.
class Xml : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on empty
    // nodes.
    ASSERT_TRUE(doc.load_string(kLevels));
    root = doc.document_element();
    level = root.child("level");
    level4 = level.next_sibling("level");
    line1 = level.child("line");
    line2 = line1.next_sibling("line");
    // A pugixml lookup on an empty node gives another empty node, so checking the ends of the two
    // chains covers root, level and line1 as well.
    ASSERT_TRUE(level4 && line2);
  }
  pugi::xml_document doc;
  pugi::xml_node root, level, level4, line1, line2;
};

// A window-like instance: its fields are looked up by name.
class FakeWindow : public platform::Object, public IProperties {
 public:
  platform::SRef<platform::Object> btnClose;  // null field
  int count = 3;
  platform::SRef<FakeWindow> child;

  // The result has three states: nullopt for a name that does not exist, a null SAny for a field
  // that holds null, and a filled SAny. HasOwnProperty relies on the first two being different.
  std::optional<SAny> GetMember(std::string_view n) const override {
    if (n == "btnClose") return SAny(btnClose);
    if (n == "count") return SAny(count);
    // The child is handed out as a reference to the base Object, the form in which FieldsByName
    // expects to get it back.
    if (n == "child") return child ? SAny(platform::SRef<platform::Object>(child)) : SAny();
    if (n == "title") return SAny("Menu");
    // nlohmann turns a list into an object when its elements are pairs that start with a text.
    // This gives {"speed": 2, "names": ["a", "b"]}; the inner list holds plain texts and stays an
    // array.
    if (n == "config") return SAny(nlohmann::json{{"speed", 2}, {"names", {"a", "b"}}});
    return std::nullopt;
  }
};

bool IsNaN(double v) { return std::isnan(v); }

}  // namespace

// ---- XML: numbers ----

TEST_F(Xml, NumberDefaultReadsAttributeTexts) {
  // 0xffd361 is 255 * 65536 + 211 * 256 + 97 = 16765793. An empty text reads as 0, but a word
  // gives NaN, not the default.
  struct Case {
    const char* path;
    double want;  // NaN: not a number
  } cases[] = {
      {"@x", 42},     {"@zero", 0},  {"@color", 16765793}, {"@neg", -2.5},  {"@empty", 0},
      {"@word", NAN}, {"@frac", 1.5}, {"@spaced", 7},      {"@id", 3},      {"record.@speed", 2.5},
  };
  for (const auto& c : cases) {
    // An int default asks for a number but does not narrow it: "@neg" still gives -2.5 here. Line
    // by line the same paths are read again below with a real default, which must give equal
    // results.
    const double got = SObjectUtils::GetProperty(level, c.path, 0);
    // NaN is unequal to itself, so it needs its own check instead of EXPECT_EQ.
    if (std::isnan(c.want))
      EXPECT_TRUE(IsNaN(got)) << c.path;
    else
      EXPECT_EQ(got, c.want) << c.path;
    const double real = SObjectUtils::GetProperty(level, c.path, 0.0);
    if (!std::isnan(c.want)) {
      EXPECT_EQ(real, c.want) << c.path;
    }
  }
}

TEST_F(Xml, MissingAttributeGivesTheDefaultUnchanged) {
  // The default is neither 0 nor NaN, so getting it back shows that the missing attribute was not
  // converted.
  EXPECT_EQ(SObjectUtils::GetProperty(level4, "@x", 12345), 12345);
  EXPECT_EQ(SObjectUtils::GetProperty(level4, "@x", -0.5), -0.5);
  // Through the loosely typed form the default comes back as it was: an int stays an int.
  SAny got = SObjectUtils::GetProperty(level4, "@x", SAny(12345));
  ASSERT_TRUE(got.Is<int>());
  EXPECT_EQ(*got.Get<int>(), 12345);
  // A found value is converted by the default's kind: a real, also for an int default.
  got = SObjectUtils::GetProperty(level, "@frac", SAny(0));
  ASSERT_TRUE(got.Is<double>());
  EXPECT_EQ(*got.Get<double>(), 1.5);
  // A path may break at its first step, as level 4 has no record, or at its last, as out has no
  // size. Both give the default.
  EXPECT_EQ(SObjectUtils::GetProperty(level4, "record.@speed", 1.0), 1.0);
  EXPECT_EQ(SObjectUtils::GetProperty(level, "button.out.@size", 20), 20);
}

TEST_F(Xml, GetIntCutsTheFractionAndNeverConvertsNaN) {
  // None of the texts read here converts to 9, so a 9 can only mean that the attribute is missing.
  EXPECT_EQ(SObjectUtils::GetInt(level, "@frac", 9), 1);
  // -2.5 becomes -2, not -3: the cut goes toward zero.
  EXPECT_EQ(SObjectUtils::GetInt(level, "@neg", 9), -2);
  EXPECT_EQ(SObjectUtils::GetInt(level, "@word", 9), 0);  // NaN: 0, not undefined behaviour
  EXPECT_EQ(SObjectUtils::GetInt(level, "@color", 9), 16765793);
  EXPECT_EQ(SObjectUtils::GetInt(level4, "@x", 9), 9);
}

// ---- XML: Booleans ----

TEST_F(Xml, BooleanDefault) {
  // The text "true" and the number 1 in either spelling count as true.
  for (const char* p : {"@t", "@one", "@onezero", "record.@autoplay"}) EXPECT_TRUE(SObjectUtils::GetProperty(level, p, false)) << p;
  // The default is true here, so a false must come from the text that was found. "True" with a
  // capital and the number 42 are both false.
  for (const char* p : {"@f", "@z", "@cap", "@empty", "@word", "@x"})
    EXPECT_FALSE(SObjectUtils::GetProperty(level, p, true)) << p;
  EXPECT_FALSE(SObjectUtils::GetProperty(level4, "@ui", false));
  EXPECT_TRUE(SObjectUtils::GetProperty(level4, "@ui", true));
  // The attribute is present and says false, which overrides the true default; on level 4 it is
  // missing and the default decides.
  EXPECT_FALSE(SObjectUtils::GetProperty(level, "@ui", true));
  SAny b = SObjectUtils::GetProperty(level, "@t", SAny(false));
  ASSERT_TRUE(b.Is<bool>());
  EXPECT_TRUE(*b.Get<bool>());
}

// ---- XML: texts and nodes ----

TEST_F(Xml, TextDefault) {
  EXPECT_EQ(SObjectUtils::GetProperty(level4, "@name", ""), "");
  EXPECT_EQ(SObjectUtils::GetProperty(level, "@name", ""), "Hill");
  EXPECT_EQ(SObjectUtils::GetProperty(line2, "@vagon", "3"), "3");
  EXPECT_EQ(SObjectUtils::GetProperty(line1, "@vagon", "3"), "5");
  // An attribute that is present but empty gives its empty text, not the default.
  EXPECT_EQ(SObjectUtils::GetProperty(level, "@empty", std::string("x")), "");
  EXPECT_EQ(SObjectUtils::GetProperty(level, "record", ""), "1,2,3");
  EXPECT_EQ(SObjectUtils::GetProperty(level, "button.out.@image", ""), "btn_out");
  // The same attribute is read twice: a text default keeps the spelling "0xff0000", a number
  // default turns it into its value.
  EXPECT_EQ(SObjectUtils::GetProperty(level, "button.disable.@color", ""), "0xff0000");
  EXPECT_EQ(SObjectUtils::GetProperty(level, "button.disable.@color", 0), 0xff0000);
  EXPECT_EQ(SObjectUtils::GetProperty(level, "button.over.@image", "none"), "none");
}

TEST_F(Xml, NullDefaultGivesTheNodesAsFound) {
  // An attribute step from a single node gives the attribute itself. An element step gives a list,
  // even where one element matches, as with record further down.
  SAny a = SObjectUtils::GetProperty(level, "@x");
  ASSERT_TRUE(a.Is<pugi::xml_attribute>());
  EXPECT_STREQ(a.Get<pugi::xml_attribute>()->value(), "42");

  SAny lines = SObjectUtils::GetProperty(level, "line", nullptr);
  ASSERT_TRUE(lines.Is<SXmlList>());
  const SXmlList& l = *lines.Get<SXmlList>();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].node(), line1);
  EXPECT_EQ(l[1].node(), line2);

  // A step from a list joins what each element yields, in list order.
  SAny vagons = SObjectUtils::GetProperty(level, "line.@vagon");
  ASSERT_TRUE(vagons.Is<SXmlList>());
  // The second line has no vagon and adds no empty entry, so two lines yield one attribute.
  ASSERT_EQ(vagons.Get<SXmlList>()->size(), 1u);
  EXPECT_STREQ(vagons.Get<SXmlList>()->front().attribute().value(), "5");
  SAny ids = SObjectUtils::GetProperty(root, "level.@id");
  ASSERT_EQ(ids.Get<SXmlList>()->size(), 2u);
  // Several nodes where one value is read: the first counts.
  EXPECT_EQ(SObjectUtils::GetProperty(root, "level.@id", 0), 3);

  // A text default returns the node as found through the loosely typed form.
  SAny rec = SObjectUtils::GetProperty(level, "record", SAny(""));
  ASSERT_TRUE(rec.Is<SXmlList>());
  // A plain text default already gave "1,2,3" for this path in TextDefault. With an SAny default
  // the caller gets the list and has to call ToText.
  EXPECT_EQ(SObjectUtils::ToText(rec), "1,2,3");
}

TEST_F(Xml, PathsAreCutAtEveryFullStopWithoutTrimming) {
  // A space becomes part of the step's name, and a full stop at either end leaves an empty step;
  // neither finds anything.
  EXPECT_FALSE(SObjectUtils::HasOwnProperty(level, " @x"));
  EXPECT_FALSE(SObjectUtils::HasOwnProperty(level, "@x "));
  EXPECT_FALSE(SObjectUtils::HasOwnProperty(level, "record."));
  EXPECT_FALSE(SObjectUtils::HasOwnProperty(level, ".record"));
  EXPECT_FALSE(SObjectUtils::HasOwnProperty(level, "@"));
  EXPECT_FALSE(SObjectUtils::HasOwnProperty(level, "@x.y"));  // an attribute has no members
  EXPECT_TRUE(SObjectUtils::HasOwnProperty(root, "level.record.@speed"));
  // A document stands for its document element.
  EXPECT_TRUE(SObjectUtils::HasOwnProperty(doc, "level.@id"));
  EXPECT_EQ(SObjectUtils::GetProperty(doc, "level.record.@speed", 0), 2.5);
}

TEST_F(Xml, HasOwnProperty) {
  EXPECT_TRUE(SObjectUtils::HasOwnProperty(line1, "@delay"));  // present with an empty value
  EXPECT_FALSE(SObjectUtils::HasOwnProperty(line2, "@delay"));
  EXPECT_TRUE(SObjectUtils::HasOwnProperty(level, "simafor"));
  EXPECT_FALSE(SObjectUtils::HasOwnProperty(level4, "simafor"));
  EXPECT_TRUE(SObjectUtils::HasOwnProperty(level, "record"));
  EXPECT_FALSE(SObjectUtils::HasOwnProperty(level4, "record.@speed"));
  // A null start, an empty node, a null path and an empty path all answer false instead of
  // failing.
  EXPECT_FALSE(SObjectUtils::HasOwnProperty(SAny(), "record"));
  EXPECT_FALSE(SObjectUtils::HasOwnProperty(pugi::xml_node(), "record"));
  EXPECT_FALSE(SObjectUtils::HasOwnProperty(level, nullptr));
  // A typed null pointer and a bare nullptr can select different overloads, so both are tried.
  EXPECT_FALSE(SObjectUtils::HasOwnProperty(level, static_cast<const char*>(nullptr)));
  EXPECT_FALSE(SObjectUtils::HasOwnProperty(level, ""));
  EXPECT_FALSE(SObjectUtils::HasOwnProperty(level, std::string()));
  // The same unusable path or start makes GetProperty give the default.
  EXPECT_EQ(SObjectUtils::GetProperty(level, nullptr, 7), 7);
  EXPECT_EQ(SObjectUtils::GetProperty(SAny(), "x", 7), 7);
}

// ---- key-value objects and JSON ----

TEST(SObjectUtilsJson, DottedPathsThroughObjects) {
  const nlohmann::json obj = SObjectUtils::JsonDecode(
      R"({"a": {"b": 5, "n": null, "s": "1.5", "t": "true", "f": 0.25, "arr": [10, {"k": "v"}]}, "flag": true, "@x": 1})");
  // JsonDecode answers null for a text it cannot read, and every path below would then give its
  // default, so this is checked first.
  ASSERT_TRUE(obj.is_object());
  EXPECT_EQ(SObjectUtils::GetProperty(obj, "a.b", 0), 5);
  EXPECT_EQ(SObjectUtils::GetProperty(obj, "a.s", 0), 1.5);
  EXPECT_TRUE(SObjectUtils::GetProperty(obj, "a.t", false));
  EXPECT_TRUE(SObjectUtils::GetProperty(obj, "flag", false));
  // A JSON true read as a number is 1.
  EXPECT_EQ(SObjectUtils::GetProperty(obj, "flag", 0), 1);
  EXPECT_EQ(SObjectUtils::GetProperty(obj, "a.arr.0", 0), 10);
  EXPECT_EQ(SObjectUtils::GetProperty(obj, "a.arr.1.k", ""), "v");
  // The array has two elements, so index 2 is past its end. "01" is no index either, since a
  // leading zero is not accepted.
  EXPECT_EQ(SObjectUtils::GetProperty(obj, "a.arr.2", -1), -1);
  EXPECT_EQ(SObjectUtils::GetProperty(obj, "a.arr.01", -1), -1);
  EXPECT_EQ(SObjectUtils::GetProperty(obj, "a.f", ""), "0.25");
  EXPECT_EQ(SObjectUtils::GetProperty(obj, "a.b", ""), "5");
  EXPECT_EQ(SObjectUtils::GetProperty(obj, "@x", 0), 1);  // on an object "@x" is a member name
  // An object is found but has no value as a number, which gives NaN, not the default.
  EXPECT_TRUE(IsNaN(SObjectUtils::GetProperty(obj, "a", 0)));

  SAny b = SObjectUtils::GetProperty(obj, "a.b");
  // A JSON scalar comes back as the plain int, whereas the object below stays JSON.
  ASSERT_TRUE(b.Is<int>());
  EXPECT_EQ(*b.Get<int>(), 5);
  SAny a = SObjectUtils::GetProperty(obj, "a");
  ASSERT_TRUE(a.Is<nlohmann::json>());
  EXPECT_TRUE(a.Get<nlohmann::json>()->is_object());
}

TEST(SObjectUtilsJson, AMemberThatHoldsNull) {
  // The nested braces matter: a list of pairs becomes an object, so this is {"a": {"n": null}}.
  const nlohmann::json obj = {{"a", {{"n", nullptr}}}};
  EXPECT_TRUE(SObjectUtils::HasOwnProperty(obj, "a.n"));
  EXPECT_EQ(SObjectUtils::GetProperty(obj, "a.n.x", 7), 7);  // going on through null: the default
  EXPECT_EQ(SObjectUtils::GetProperty(obj, "a.n", 7), 0);    // ending at it: 0
  EXPECT_FALSE(SObjectUtils::GetProperty(obj, "a.n", true)); // and false
  EXPECT_TRUE(SObjectUtils::GetProperty(obj, "a.n").IsNull());
  // Here the name itself is missing, unlike "a.n" above, which exists and holds null.
  EXPECT_FALSE(SObjectUtils::HasOwnProperty(obj, "a.m"));
  EXPECT_FALSE(SObjectUtils::HasOwnProperty(nlohmann::json(), "a"));
}

TEST(SObjectUtilsJson, JsonDecode) {
  nlohmann::json e = SObjectUtils::JsonDecode("{}");
  EXPECT_TRUE(e.is_object());
  EXPECT_TRUE(e.empty());
  nlohmann::json arr = SObjectUtils::JsonDecode("[1, 2.5]");
  ASSERT_TRUE(arr.is_array());
  ASSERT_EQ(arr.size(), 2u);
  EXPECT_EQ(arr[0].get<double>(), 1);
  EXPECT_EQ(arr[1].get<double>(), 2.5);
  // A text that breaks off gives null and throws nothing.
  EXPECT_TRUE(SObjectUtils::JsonDecode("{\"a\": [1, 2").is_null());
  EXPECT_TRUE(SObjectUtils::JsonDecode(static_cast<const char*>(nullptr)).is_null());
  EXPECT_TRUE(SObjectUtils::JsonDecode("").is_null());
  // A valid "null" gives the same answer as a failed decode, so callers cannot tell the two apart
  // by the result.
  EXPECT_TRUE(SObjectUtils::JsonDecode("null").is_null());
  // The whole text must be one value; anything but space after it refuses the value too.
  EXPECT_TRUE(SObjectUtils::JsonDecode("{} trailing").is_null());
  EXPECT_EQ(SObjectUtils::JsonDecode("\"text\"").get<std::string>(), "text");
  EXPECT_EQ(SObjectUtils::JsonDecode(std::string("true")).get<bool>(), true);
}

// Deep documents: XML text is gathered without recursion, JSON deeper than the limit is
// refused before it is decoded (copying or printing it would overflow the stack).
TEST(SObjectUtilsDepth, DeepDocumentsDoNotReachTheStack) {
  const int deep = 1000000;
  std::string xml;
  // A level takes three characters to open and four to close, hence 7; the 16 leave room for the
  // word in the middle.
  xml.reserve(size_t(deep) * 7 + 16);
  for (int i = 0; i < deep; ++i) xml += "<a>";
  xml += "leaf";
  for (int i = 0; i < deep; ++i) xml += "</a>";
  auto doc = platform::ParseXml(xml);
  ASSERT_TRUE(doc);
  EXPECT_EQ(SObjectUtils::ToText(SAny(doc->document_element())), "leaf");

  // Builds that many arrays inside one another: a depth of 2 gives "[[]]".
  auto nested = [](int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); };
  // The limit itself is still accepted, and one level more is refused.
  EXPECT_TRUE(SObjectUtils::JsonDecode(nested(SObjectUtils::JSON_MAX_DEPTH)).is_array());
  EXPECT_TRUE(SObjectUtils::JsonDecode(nested(SObjectUtils::JSON_MAX_DEPTH + 1)).is_null());
  EXPECT_TRUE(SObjectUtils::JsonDecode(nested(100000)).is_null());
  EXPECT_EQ(SObjectUtils::JsonDecode("{\"a\": \"" + std::string(2000, '[') + "\"}")["a"].get<std::string>().size(), 2000u)
      << "brackets inside a string do not nest";
}

// ---- instances ----

TEST(SObjectUtilsInstance, FieldsByName) {
  auto win = platform::Create<FakeWindow>();
  win->child = platform::Create<FakeWindow>();
  // The child's count differs from the outer window's 3, so the results show which of the two was
  // read.
  win->child->count = 8;
  EXPECT_TRUE(SObjectUtils::HasOwnProperty(win, "btnClose"));  // a field that holds null
  EXPECT_FALSE(SObjectUtils::HasOwnProperty(win, "btnOpen"));
  // Null fields follow the JSON rule: going on through one gives the default, ending at one gives
  // 0 or false.
  EXPECT_EQ(SObjectUtils::GetProperty(win, "btnClose.x", 7), 7);
  EXPECT_EQ(SObjectUtils::GetProperty(win, "btnClose", 7), 0);
  EXPECT_FALSE(SObjectUtils::GetProperty(win, "btnClose", true));
  EXPECT_EQ(SObjectUtils::GetProperty(win, "count", 0), 3);
  EXPECT_EQ(SObjectUtils::GetProperty(win, "child.count", 0), 8);
  EXPECT_EQ(SObjectUtils::GetProperty(win, "title", ""), "Menu");
  EXPECT_FALSE(SObjectUtils::HasOwnProperty(win, "child.child.count"));  // child.child is null
  // The path changes kind midway: the instance supplies config, and the JSON object supplies
  // speed.
  EXPECT_EQ(SObjectUtils::GetProperty(win, "config.speed", 0), 2);       // a key-value member
  EXPECT_EQ(SObjectUtils::GetProperty(win, "child.config.names.1", ""), "b");

  SAny child = SObjectUtils::GetProperty(win, "child");
  ASSERT_TRUE(child.Is<platform::SRef<platform::Object>>());
  // Comparing the pointers shows that the same instance comes back, not a copy.
  EXPECT_EQ(child.Get<platform::SRef<platform::Object>>()->get(), win->child.get());

  // An instance without named members has none.
  auto plain = platform::Create<platform::gpu::Container>();
  EXPECT_FALSE(SObjectUtils::HasOwnProperty(plain, "parent"));
  EXPECT_FALSE(SObjectUtils::HasOwnProperty(platform::SRef<platform::Object>(), "count"));
}

// ---- ancestry ----

TEST(SObjectUtilsTree, ContainsObject) {
  using platform::gpu::Container;
  auto root = platform::Create<Container>();
  auto mid = platform::Create<Container>();
  auto leaf = platform::Create<Container>();
  auto other = platform::Create<Container>();
  // The tree is root, mid, leaf, with other apart from it. ContainsObject takes the inner object
  // first and the possible ancestor second.
  root->addChild(mid);
  mid->addChild(leaf);
  // An object counts as containing itself, and by the same equality null contains null.
  EXPECT_TRUE(SObjectUtils::ContainsObject(leaf.get(), leaf.get()));
  EXPECT_TRUE(SObjectUtils::ContainsObject(leaf.get(), mid.get()));
  EXPECT_TRUE(SObjectUtils::ContainsObject(leaf.get(), root.get()));
  EXPECT_TRUE(SObjectUtils::ContainsObject(nullptr, nullptr));
  EXPECT_FALSE(SObjectUtils::ContainsObject(root.get(), leaf.get()));
  EXPECT_FALSE(SObjectUtils::ContainsObject(leaf.get(), other.get()));
  EXPECT_FALSE(SObjectUtils::ContainsObject(leaf.get(), nullptr));
  EXPECT_FALSE(SObjectUtils::ContainsObject(nullptr, root.get()));
}

// ---- the loosely typed value ----

TEST(SObjectUtilsValue, ConstructionAndConversions) {
  EXPECT_TRUE(SAny().IsNull());
  EXPECT_TRUE(SAny(nullptr).IsNull());
  EXPECT_TRUE(SAny(static_cast<const char*>(nullptr)).IsNull());
  // By the language's own rules a character pointer converts to bool more readily than to a string
  // class, so the literal's kind is checked.
  EXPECT_TRUE(SAny("x").Is<std::string>());
  EXPECT_TRUE(SAny(std::string("x")).Is<std::string>());
  EXPECT_TRUE(SAny(std::string_view("x")).Is<std::string>());
  EXPECT_TRUE(SAny(true).Is<bool>());
  EXPECT_TRUE(SAny(3).Is<int>());
  EXPECT_TRUE(SAny(3.5).Is<double>());
  // A JSON null and an empty XML node count as null, like a default-constructed value.
  EXPECT_TRUE(SAny(nlohmann::json(nullptr)).IsNull());
  EXPECT_TRUE(SAny(pugi::xml_node()).IsNull());

  EXPECT_EQ(SObjectUtils::ToText(SAny(1.5)), "1.5");
  EXPECT_EQ(SObjectUtils::ToText(SAny(42.0)), "42");
  EXPECT_EQ(SObjectUtils::ToText(SAny(std::numeric_limits<double>::quiet_NaN())), "NaN");
  EXPECT_EQ(SObjectUtils::ToText(SAny(true)), "true");
  EXPECT_EQ(SObjectUtils::ToText(SAny()), "");
  EXPECT_EQ(SObjectUtils::ToNumber(SAny()), 0);
  EXPECT_EQ(SObjectUtils::ToNumber(SAny(true)), 1);
  // Outer spaces are ignored and the 0x prefix is read as base 16, giving 16.
  EXPECT_EQ(SObjectUtils::ToNumber(SAny(" 0x10 ")), 16);
  EXPECT_TRUE(IsNaN(SObjectUtils::ToNumber(SAny("1,5"))));
  EXPECT_TRUE(SObjectUtils::ToBool(SAny("1")));
  EXPECT_TRUE(SObjectUtils::ToBool(SAny(1.0)));
  // As a Boolean, only the number 1 is true, not just anything other than 0.
  EXPECT_FALSE(SObjectUtils::ToBool(SAny(2)));
  EXPECT_FALSE(SObjectUtils::ToBool(SAny("TRUE")));
  // A JSON scalar counts as the plain alternative.
  SAny n = SObjectUtils::Normalize(SAny(nlohmann::json(7u)));
  ASSERT_TRUE(n.Is<int>());
  EXPECT_EQ(*n.Get<int>(), 7);
}

// Fault mended: configuration numbers must not be read through the machine's locale.
TEST_F(Xml, NumbersIgnoreACommaDecimalLocale) {
  testing_support::CommaDecimalLocale locale;
  if (!locale.active()) GTEST_SKIP() << "no locale with a decimal comma on this machine";
  // If strtod read the full 2.5 here, the checks below would pass even for code that depends on
  // the locale.
  ASSERT_EQ(std::strtod("2.5", nullptr), 2.0) << "precondition: the C library reads 2.5 as 2 here";
  // Reading through such a locale would stop at the point and give -2.
  EXPECT_EQ(SObjectUtils::GetProperty(level, "@neg", 0), -2.5);
  EXPECT_EQ(SObjectUtils::GetProperty(level, "record.@speed", 0.0), 2.5);
  EXPECT_EQ(SObjectUtils::GetProperty(level, "@frac", 0), 1.5);
  EXPECT_TRUE(SObjectUtils::GetProperty(level, "@onezero", false));
  EXPECT_EQ(SObjectUtils::ToText(SAny(2.5)), "2.5");
  const nlohmann::json j = SObjectUtils::JsonDecode(R"({"v": 0.75, "s": "3.25"})");
  EXPECT_EQ(SObjectUtils::GetProperty(j, "v", 0), 0.75);
  EXPECT_EQ(SObjectUtils::GetProperty(j, "s", 0), 3.25);
  // Writing a number must keep the point too, not just reading one.
  EXPECT_EQ(SObjectUtils::GetProperty(j, "v", ""), "0.75");
}
