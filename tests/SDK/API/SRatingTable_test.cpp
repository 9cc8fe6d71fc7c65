#include <gtest/gtest.h>

#include "SDK/API/RATING/SRating.h"
#include "ShellFixture.h"

namespace {

using SDK::API::RATING::QTableReader;
using SDK::API::RATING::SRating;
using Table = SRating::Table;

// Replies are read field by field as they arrive, and the result never depends on where the
// pieces are cut. Deliberate changes to the plain split: a score that is no number counts as
// 0 for its row only (the rest of the table stays), and no table holds more than 50 rows.
TEST(RatingTable, RepliesAreReadFieldByFieldInAnyPieces) {
  std::string many;
  for (int i = 0; i < 80; ++i) many += "p" + std::to_string(i) + ";" + std::to_string(1000 - i) + ";";
  Table first50;
  for (int i = 0; i < 50; ++i) first50.emplace_back("p" + std::to_string(i), 1000 - i);
  const struct {
    std::string reply;
    int count;
    Table expected;
    std::string error;
  } cases[] = {
      {"Ann;500;Bob;300;", 50, {{"Ann", 500}, {"Bob", 300}}, ""},
      {"Ann;500;Bob", 50, {{"Ann", 500}}, ""},
      {"Ann;500", 50, {{"Ann", 500}}, ""},
      {"Ann", 50, {}, "CGame.OnResult -> data.split = 1"},
      {"", 50, {}, ""},
      {";;", 50, {{"", 0}}, "CGame.OnResult -> score is not a number: "},
      {"Ann;450.9;Bob;-3.2;", 50, {{"Ann", 450}, {"Bob", -3}}, ""},
      {"Ann;500;Bob;lots;Cid;7;", 50, {{"Ann", 500}, {"Bob", 0}, {"Cid", 7}}, "CGame.OnResult -> score is not a number: lots"},
      {"Ann;1e3;", 50, {{"Ann", 0}}, "CGame.OnResult -> score is not a number: 1e3"},
      {"Ann; 5;", 50, {{"Ann", 0}}, "CGame.OnResult -> score is not a number:  5"},
      {"Ann;99999999999;", 50, {{"Ann", 0}}, "CGame.OnResult -> score is not a number: 99999999999"},
      {"Ann;nan;", 50, {{"Ann", 0}}, "CGame.OnResult -> score is not a number: nan"},
      {"A;3;B;2;C;1;", 2, {{"A", 3}, {"B", 2}}, ""},
      {"A;3;", 0, {}, ""},
      {many, 50, first50, ""},
      {many, 80, first50, ""},
  };
  for (auto& c : cases) {
    for (size_t piece : {size_t(1), size_t(2), size_t(3), size_t(7), c.reply.size() + 1}) {
      SCOPED_TRACE(c.reply.substr(0, 40) + " in pieces of " + std::to_string(piece));
      testing_support::LogRecorder log;
      QTableReader reader(c.count);
      for (size_t at = 0; at < c.reply.size() && reader.Feed(std::string_view(c.reply).substr(at, piece)); at += piece) {
      }
      EXPECT_EQ(reader.Finish(), c.expected);
      if (c.error.empty())
        EXPECT_TRUE(log.lines.empty());
      else
        EXPECT_TRUE(log.Has(SDK::DEBUG::SLoger::Channel::Error, c.error));
    }
    EXPECT_EQ(SRating::ParseTable(c.reply, c.count), c.expected);
  }
}

}  // namespace
