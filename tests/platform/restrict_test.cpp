// The allowed-characters notation of text fields, and the two controls that take it.
#include <gtest/gtest.h>

#include "platform/FakePlatform.h"
#include "platform/classic/TextField.h"
#include "platform/classic/TextView.h"
#include "platform/text/Restrict.h"
#include "platform/text/Utf8.h"

namespace {

using platform::text::DecodeUtf8;
using platform::text::Restrict;

TEST(Restrict, NotationTakesRangesExclusionsAndEscapes) {
  struct Case {
    const char* notation;
    const char* accepted;
    const char* refused;
  };
  const Case cases[] = {
      {"", "aZ9 !-^\\é", ""},                      // empty allows all
      {"a-zA-Z0-9_ ", "aqzAQZ09_ ", "-!é^"},         // ranges and single characters
      {"^0-9", "ab !é", "0459"},                    // a leading ^ starts from everything
      {"a-z^m", "alnz", "mA"},                      // ^ excludes what follows from what came before
      {"a-z^aeiou^e", "bcze", "aiou"},              // a second ^ takes characters back in
      {"\\-\\^", "-^", "a\\"},                     // escapes: a dash and a caret as themselves
      {"\\\\", "\\", "a"},                          // an escaped backslash
      {"a\\-z", "a-z", "bm"},                       // an escaped dash is no range
      {"0-\\9", "059", "a"},                        // the end of a range escaped
      {"a-", "a-", "b"},                            // a trailing dash is itself
      {"à-ÿ", "àéÿ", "aĀ"},                         // ranges over code points, not bytes
      {"z-a", "", "amz"},                           // a reversed range holds nothing
  };
  for (const Case& c : cases) {
    const Restrict r(c.notation);
    for (uint32_t cp : DecodeUtf8(c.accepted)) EXPECT_TRUE(r.Accepts(cp)) << c.notation << " refuses " << cp;
    for (uint32_t cp : DecodeUtf8(c.refused)) EXPECT_FALSE(r.Accepts(cp)) << c.notation << " accepts " << cp;
  }
}

// Both controls filter typed text by the same notation, character by character.
TEST(Restrict, TheFieldAndTheMultilineViewFilterTypedTextAlike) {
  platform::FakePlatform fp;
  struct Case {
    const char* notation;
    const char* typed;
    const char* kept;
  };
  const Case cases[] = {
      {"^0-9", "é1a2", "éa"},
      {"a-z^m", "lmn", "ln"},
      {"\\-\\^", "-^a", "-^"},
      {"a-zé", "aéÀb", "aéb"},  // a refused two-byte character goes whole
      {"", "any!", "any!"},
  };
  for (const Case& c : cases) {
    auto field = platform::Create<platform::classic::TextField>();
    field->restrict(c.notation);
    field->userInput(c.typed);
    EXPECT_EQ(field->text(), c.kept) << "field, " << c.notation;

    auto view = platform::Create<platform::classic::TextView>();
    view->input = true;
    view->restrict = c.notation;
    view->type(c.typed);
    EXPECT_EQ(view->text(), c.kept) << "view, " << c.notation;
  }
}

}  // namespace
