/*
 * Runs ParseCommandLine over a table of argument lists and checks which are accepted, and with
 * what size and frame count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CommandLine.h"

using platform::LaunchOptions;
using platform::ParseCommandLine;

TEST(CommandLine, NumbersAreCheckedWhole) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    // Compared only for accepted rows; the zeros in refused rows are fillers. The empty list shows
    // the defaults, 800 x 600 and 60 frames. 2147483648 is one more than a 32-bit int holds.
    int w, h, frames;
  } cases[] = {
      {{}, true, 800, 600, 60},
      {{"--size", "1280x720", "--screenshot", "s.png", "--frames", "5"}, true, 1280, 720, 5},
      {{"--size", "1280x"}, false, 0, 0, 0},
      {{"--size", "x720"}, false, 0, 0, 0},
      {{"--size", "12a0x720"}, false, 0, 0, 0},
      {{"--size", "0x720"}, false, 0, 0, 0},
      {{"--size", "99999999999x720"}, false, 0, 0, 0},
      {{"--size", "-5x720"}, false, 0, 0, 0},
      {{"--frames", "5x"}, false, 0, 0, 0},
      {{"--frames", "0"}, false, 0, 0, 0},
      {{"--frames", "2147483648"}, false, 0, 0, 0},
      {{"--frames"}, false, 0, 0, 0},
      {{"--fullscreen"}, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Fresh options for each case, so that no value carries over from the row before.
    LaunchOptions o;
    std::string error;
    std::string what = c.args.empty() ? "(none)" : c.args.back();
    ASSERT_EQ(ParseCommandLine(c.args, o, error), c.ok) << what;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << what;
      continue;
    }
    EXPECT_EQ(o.width, c.w);
    EXPECT_EQ(o.height, c.h);
    EXPECT_EQ(o.frames, c.frames);
  }
}
