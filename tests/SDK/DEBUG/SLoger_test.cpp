/*
 * Checks that the logger's static calls take empty, huge and paused input without a console, and
 * that dates and times are put together without padding.
 */
#include <gtest/gtest.h>

#include "SDK/DEBUG/SLoger.h"

using SDK::DEBUG::SLoger;

TEST(SLoger, IsSilentAndAcceptsAnything) {
  SLoger::TRACE_PAUSE = true;
  SLoger::LOG("");
  SLoger::WARNING(std::string(100000, 'x'), false);
  SLoger::ERROR("e");
  SLoger::version("1.0");
  SLoger::version("");
  SLoger::ShowConsole();
  SLoger::TRACE_PAUSE = false;
  EXPECT_FALSE(SLoger::visible());
  EXPECT_EQ(SLoger::Parse(nullptr), "");
  EXPECT_EQ(SLoger::Parse(42), "");
  EXPECT_EQ(SLoger::Parse(std::string("text")), "");
}

TEST(SLoger, DateAndTimeHaveNoLeadingZeros) {
  std::tm t{};
  t.tm_mday = 5;
  t.tm_mon = 2;
  t.tm_year = 115;
  t.tm_hour = 9;
  t.tm_min = 3;
  t.tm_sec = 7;
  // The month counts from 0 and the year from 1900, so 2 and 115 print as 3 and 2015.
  EXPECT_EQ(SLoger::FormatDate(t), "5.3.2015");
  EXPECT_EQ(SLoger::FormatTime(t, 45), "9:3:7.45");
  EXPECT_FALSE(SLoger::currentDate().empty());
}
