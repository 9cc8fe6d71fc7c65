// level_play: the level generator's player. Plays one level many times in one process, so a
// search does not start a process for every try.
//
// Reads commands from standard input, one a line, and answers each with one line:
//   load FILE                      reads the first <level> of FILE          -> "ok" | "error ..."
//   play D WxH REC                 plays it on difficulty D (0..2) on a WxH screen with the
//                                  turn record REC ("-" for no taps)
//                                  -> "win STEP" | "crash STEP LINE LINE" | "stop STEP"
// LINE is the line each crashing train was on. Steps count as in the level checker.
#include <cstdio>
#include <iostream>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "APPLICATION/DATA/CInfoLevel.h"
#include "APPLICATION/GAME/CBoard.h"
#include "APPLICATION/GAME/CSelfPlay.h"
#include "SDK/DEBUG/SLoger.h"

using APPLICATION::DATA::CInfoLevel;
using APPLICATION::DATA::CScreen;
using APPLICATION::GAME::CBoard;
using APPLICATION::GAME::CSelfPlay;

int main() {
  SDK::DEBUG::SLoger::SetSinkForTests([](auto&&...) {});
  pugi::xml_document doc;
  pugi::xml_node level;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    if (cmd == "load") {
      std::string file;
      in >> file;
      level = doc.load_file(file.c_str()) ? doc.document_element().child("level") : pugi::xml_node();
      std::cout << (level ? "ok" : "error cannot read a level from " + file) << std::endl;
    } else if (cmd == "play") {
      int d = 0, w = 0, h = 0;
      std::string screen, rec;
      in >> d >> screen >> rec;
      if (!level || d < 0 || d > 2 || std::sscanf(screen.c_str(), "%dx%d", &w, &h) != 2 || w < 1 || h < 1) {
        std::cout << "error bad play command" << std::endl;
        continue;
      }
      auto info = std::make_shared<CInfoLevel>(level, true, CScreen::ForWindow(w, h));
      std::vector<int> crash;
      auto hook = [&](const CBoard& board, int) {
        if (!board.IsBang() || !crash.empty()) return;
        for (auto& t : board.simulation().GetListTrain())
          if (t->isBang()) crash.push_back(t->iNumPath);
      };
      const bool taps = rec != "-" && !rec.empty();
      auto r = CSelfPlay::Play(info, d, taps ? &rec : nullptr, CSelfPlay::MAX_STEPS, hook);
      if (r.won) {
        std::cout << "win " << r.step << std::endl;
      } else if (r.crashed) {
        while (crash.size() < 2) crash.push_back(-1);
        std::cout << "crash " << r.step << " " << crash[0] << " " << crash[1] << std::endl;
      } else {
        std::cout << "stop " << r.step << std::endl;
      }
    } else if (!cmd.empty()) {
      std::cout << "error unknown command " << cmd << std::endl;
    }
  }
  return 0;
}
