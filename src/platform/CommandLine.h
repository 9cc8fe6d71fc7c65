#pragma once
// The options of the game's command line, read with checked number parsing.
#include <string>
#include <vector>

namespace platform {

struct LaunchOptions {
  int width = 800, height = 600;
  std::string screenshot;  // empty: none
  int frames = 60;         // the screenshot's frame, counted from the first one with a scene
  bool log = false;        // the log lines go to standard output
};

// False with the reason in `error` when an option is unknown, lacks its value or has a value
// out of range (sides 1..16384, frames 1..1000000).
bool ParseCommandLine(const std::vector<std::string>& args, LaunchOptions& out, std::string& error);

}  // namespace platform
