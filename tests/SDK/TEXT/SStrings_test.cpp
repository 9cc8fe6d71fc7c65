/*
 * Checks the string table, the text formatting helpers and the language list through their public
 * calls. The table and the language list keep their state between tests, so the tests that touch
 * them reset that state at both ends, while the formatting tests work on plain values without a
 * fixture. Table tests first add strings, by hand or from XML, then read them back by id. Logged
 * messages are part of the expected result, because a missing id or language is reported in the
 * log and not thrown.
 */
#include <gtest/gtest.h>

#include "SDK/TEXT/SLanguage.h"
#include "SDK/TEXT/SStrings.h"
#include "ShellFixture.h"

using SDK::DEBUG::SLoger;
using SDK::TEXT::SLanguage;
using SDK::TEXT::SStrings;
using testing_support::LogRecorder;

namespace {

// The log member is built before the constructor body and destroyed after the destructor body, so
// both resets run while the recorder exists.
class StringsTest : public ::testing::Test {
 protected:
  StringsTest() { SStrings::ResetForTests(); }
  ~StringsTest() override { SStrings::ResetForTests(); }
  LogRecorder log;
};

// In this raw literal a backslash followed by n stays two characters, so the break must be made
// while the entries are stored. The entries also cover an id used twice, an element without an id,
// an element of another name and one that has both an attribute and content.
const char* kTable = R"(<data>
  <string id="msgWelcome" text="Hello, [PLAYER]!"/>
  <string id="both" text="attr">content</string>
  <string id="empty" text=""/>
  <string id="body">  Tap &amp; hold  </string>
  <!-- a comment -->
  <other id="skipped" text="no"/>
  <string id="lines" text="a\nb\nc\n"/>
  <string id="odd" text="x\ty\\n"/>
  <string id="dup" text="first"/>
  <string id="dup">second</string>
  <string text="no id"/>
</data>)";

}  // namespace

TEST_F(StringsTest, MissingIdShowsAtFormWithError) {
  EXPECT_EQ(SStrings::getString("strMusic"), "@strMusic@");
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "STRING NOT FOUND -> strMusic"));
  // The two lookups fail differently: getString gives a visible placeholder and logs an error,
  // getItem gives null and logs a warning.
  EXPECT_EQ(SStrings::getItem("strMusic"), nullptr);
  EXPECT_TRUE(log.Has(SLoger::Channel::Warning, "SStrings.getItem -> id = strMusic, not found"));
}

TEST_F(StringsTest, StoresBothEntryFormsAndLineBreaks) {
  SStrings::AddStringsFromXML(platform::ParseXml(kTable));
  EXPECT_EQ(SStrings::language(), "");
  EXPECT_TRUE(SStrings::HasLanguage(""));
  // With both forms present the attribute wins, and an element without an id is stored under the
  // empty id. For "odd" the stored text is x, backslash, t, y, backslash, line feed: the last
  // backslash joins the n, and the one before it stays.
  struct Case {
    const char* id;
    const char* text;
  } cases[] = {
      {"msgWelcome", "Hello, [PLAYER]!"}, {"both", "attr"},     {"empty", ""},       {"body", "Tap & hold"},
      {"lines", "a\nb\nc\n"},             {"odd", "x\\ty\\\n"}, {"dup", "second"},    {"", "no id"},
  };
  for (auto& c : cases) EXPECT_EQ(SStrings::getString(c.id), c.text) << c.id;
  // An entry with empty text counts as found. This check must come before the lookup of "skipped",
  // which misses on purpose.
  EXPECT_FALSE(log.HasContaining(SLoger::Channel::Error, "STRING NOT FOUND"));
  EXPECT_EQ(SStrings::getString("skipped"), "@skipped@");
  // The repeated id keeps the later element as its entry.
  auto item = SStrings::getItem("dup");
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(item->node.child_value(), "second");
}

TEST_F(StringsTest, LanguageKeysKeepTablesApart) {
  SStrings::AddString("a", "first key");
  SStrings::AddString("a", "german", "de");
  EXPECT_EQ(SStrings::getString("a"), "first key");
  // An unknown language leaves the current one in place, so the lookups that follow still have a
  // table.
  SStrings::language("fr");
  EXPECT_TRUE(log.Has(SLoger::Channel::Warning, "SStrings.language [fr] not found"));
  EXPECT_EQ(SStrings::language(), "");
  SStrings::language("de");
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "SStrings.language -> de"));
  EXPECT_EQ(SStrings::getString("a"), "german");
  // AddString keeps its text as it is.
  SStrings::AddString("raw", "a\\nb");
  SStrings::language("");
  EXPECT_EQ(SStrings::getString("raw"), "a\\nb");
  EXPECT_EQ(SStrings::getItem("raw")->text, "a\\nb");
}

TEST_F(StringsTest, PrefixListIsKeptOnceAsked) {
  SStrings::AddString("tip1", "one");
  SStrings::AddString("tip2", "two");
  SStrings::AddString("other", "x");
  auto first = SStrings::getArray("tip");
  // Sorted because the order of the returned list is not part of what is checked.
  std::sort(first.begin(), first.end());
  EXPECT_EQ(first, (std::vector<std::string>{"one", "two"}));
  SStrings::AddString("tip3", "three");
  EXPECT_EQ(SStrings::getArray("tip").size(), 2u);
  // An empty result is kept as well, so "none1" does not show up when it is added afterwards.
  EXPECT_TRUE(SStrings::getArray("none").empty());
  SStrings::AddString("none1", "late");
  EXPECT_TRUE(SStrings::getArray("none").empty());
}

TEST(SStringsText, Replace) {
  EXPECT_EQ(SStrings::replace(SStrings::replace("Train: [NUM]/[TOTAL]", "[NUM]", "3"), "[TOTAL]", "7"), "Train: 3/7");
  EXPECT_EQ(SStrings::replace("Train", "[NUM]", "3"), "Train");
  // Inserted text is not searched again; otherwise this replacement would never end.
  EXPECT_EQ(SStrings::replace("aaa", "a", "aa"), "aaaaaa");
  // Matches are taken from the left without overlap: the first two letters become X and the third
  // remains.
  EXPECT_EQ(SStrings::replace("aaa", "aa", "X"), "Xa");
  EXPECT_EQ(SStrings::replace("abc", "", "X"), "abc");
}

TEST(SStringsText, SplitLines) {
  EXPECT_EQ(SStrings::splitLines("a\\nb"), "a\nb");
  EXPECT_EQ(SStrings::splitLines("end\\n"), "end\n");
  // The argument is two backslashes and an n. The second backslash forms the break with the n, and
  // the first is kept.
  EXPECT_EQ(SStrings::splitLines("\\\\n"), "\\\n");
  EXPECT_EQ(SStrings::splitLines("\\t\\"), "\\t\\");
  EXPECT_EQ(SStrings::splitLines("\\n\\n"), "\n\n");
}

TEST(SStringsText, Formats) {
  // 3725 seconds are 1 h 2 min 5 s; without hours the minutes run on to 62, and without minutes
  // the seconds stay 3725. Short numbers are cut and not rounded, so 1999 gives 1.9K and 999999
  // stays below 1M. Filling adds whole copies until the length is reached: "5" grows to "ab5",
  // still under 4, then to "abab5". An empty filler adds nothing.
  struct Case {
    std::string got, want;
  } cases[] = {
      {SStrings::TimeToStr(3725), "01:02:05"},
      {SStrings::TimeToStr(0), "00:00:00"},
      {SStrings::TimeToStr(360000), "100:00:00"},
      {SStrings::TimeToStr(65, ":", false), "01:05"},
      {SStrings::TimeToStr(59, ":", false), "59"},
      {SStrings::TimeToStr(3725, ":", true, false), "62:05"},
      {SStrings::TimeToStr(3725, ".", true, false, false), "3725"},
      {SStrings::TimeToStr(-5), "00:00:00"},
      {SStrings::IntToStrWithChar(999), "999"},
      {SStrings::IntToStrWithChar(1000), "1K"},
      {SStrings::IntToStrWithChar(1234), "1.2K"},
      {SStrings::IntToStrWithChar(1999), "1.9K"},
      {SStrings::IntToStrWithChar(999999), "999.9K"},
      {SStrings::IntToStrWithChar(2500000), "2.5M"},
      {SStrings::IntToStrWithChar(3.21e9, 2), "3.21B"},
      {SStrings::IntToStrWithChar(-1234), "-1.2K"},
      {SStrings::IntToStrWithChar(5, 1, true), "+5"},
      {SStrings::IntToStrWithChar(0, 1, true), "0"},
      {SStrings::IntToSeparate(1234567), "1 234 567"},
      {SStrings::IntToSeparate(999), "999"},
      {SStrings::IntToSeparate(1000, ","), "1,000"},
      {SStrings::IntToSeparate(-123456), "-123 456"},
      {SStrings::FillChar(7, 2), "07"},
      {SStrings::FillChar(123, 2), "123"},
      {SStrings::FillChar(5, 4, "ab"), "abab5"},
      {SStrings::FillChar(5, 4, ""), "5"},
      {SStrings::FillChar("5", 3, "-", false), "5--"},
      {SStrings::ClearSpace("  a   b  "), "a b"},
      {SStrings::ClearSpace("   "), ""},
      {SStrings::GetDomen("http://example.org/path/x"), "example.org"},
      {SStrings::GetDomen("file:///local/file"), "/local"},
  };
  for (auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(SStringsText, Spell) {
  std::vector<std::string> forms{"star", "stars-few", "stars"};
  // The second number is the index of the expected form. 21 and 22 go by their last digit, but 11,
  // 12 and 111 take the last form, as do zero, negatives and fractions.
  std::pair<double, int> cases[] = {{1, 0},   {2, 1},   {5, 2},  {11, 2}, {12, 2},  {21, 0},
                                    {22, 1},  {111, 2}, {0, 2},  {-1, 2}, {1.5, 2}, {104, 1}};
  for (auto [n, form] : cases) EXPECT_EQ(SStrings::Spell(n, forms), forms[size_t(form)]) << n;
  std::vector<std::string> one{"x"};
  EXPECT_EQ(SStrings::Spell(5, one), "x");
  // Spell fills up the caller's own list to three forms, so the argument is changed by the call.
  EXPECT_EQ(one.size(), 3u);
  std::vector<std::string> none;
  EXPECT_EQ(SStrings::Spell(1, none), "");
  EXPECT_TRUE(none.empty()) << "an empty list stays empty";
}

TEST(SLanguageTest, DefaultAndCurrentCodes) {
  SLanguage::ResetForTests();
  LogRecorder log;
  auto& l = SLanguage::instance();
  l.language("en");
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "SLanguage.language -> list language is null"));
  EXPECT_EQ(l.language(), "");
  // The first language added becomes current and default even though the flag is false.
  l.AddLanguage("en", false);
  EXPECT_EQ(l.language(), "en");
  EXPECT_EQ(l.defaultLanguage(), "en");
  l.AddLanguage("en", true);
  EXPECT_TRUE(log.Has(SLoger::Channel::Warning, "SLanguage.AddLanguage : en, lang already exists"));
  EXPECT_EQ(l.languages().size(), 1u);
  l.language("de");
  EXPECT_EQ(l.language(), "en");
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "SLanguage.language -> language [de] not found, set default language [en]"));
  // A new default does not switch the current language; it shows once an unknown code falls back
  // to it.
  l.AddLanguage("fr", true);
  EXPECT_EQ(l.language(), "en");
  l.language("de");
  EXPECT_EQ(l.language(), "fr");
  SLanguage::ResetForTests();
}
