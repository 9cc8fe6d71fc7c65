#include <gtest/gtest.h>

#include "SDK/API/RATING/SRating.h"
#include "ShellFixture.h"

namespace {

using SDK::API::RATING::SRating;
using Table = SRating::Table;

TEST(RatingTable, RepliesParseIntoEntriesOrAnEmptyTable) {
  const struct {
    std::string reply;
    int count;
    Table expected;
    std::string error;
  } cases[] = {
      {"Ann;500;Bob;300;", 50, {{"Ann", 500}, {"Bob", 300}}, ""},
      {"Ann;500;Bob", 50, {{"Ann", 500}}, ""},
      {"Ann", 50, {}, "CGame.OnResult -> data.split = 1"},
      {"", 50, {}, ""},
      {";;", 50, {}, "CGame.OnResult -> score is not a number: "},
      {"Ann;450.9;Bob;-3.2;", 50, {{"Ann", 450}, {"Bob", -3}}, ""},
      {"Ann;500;Bob;lots;", 50, {}, "CGame.OnResult -> score is not a number: lots"},
      {"Ann;1e3;", 50, {}, "CGame.OnResult -> score is not a number: 1e3"},
      {"Ann; 5;", 50, {}, "CGame.OnResult -> score is not a number:  5"},
      {"Ann;99999999999;", 50, {}, "CGame.OnResult -> score is not a number: 99999999999"},
      {"Ann;nan;", 50, {}, "CGame.OnResult -> score is not a number: nan"},
      {"A;3;B;2;C;1;", 2, {{"A", 3}, {"B", 2}}, ""},
      {"A;3;", 0, {}, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.reply);
    testing_support::LogRecorder log;
    EXPECT_EQ(SRating::ParseTable(c.reply, c.count), c.expected);
    if (c.error.empty())
      EXPECT_TRUE(log.lines.empty());
    else
      EXPECT_TRUE(log.Has(SDK::DEBUG::SLoger::Channel::Error, c.error));
  }
}

}  // namespace
