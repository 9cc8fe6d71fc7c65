// The level reader and the board on arbitrary level text: a level is parsed, built for a
// wide screen, and played out for a bounded number of steps with its own record and with
// taps on every semaphore and fork. Nothing may crash, and play stays bounded.
#include <cstddef>
#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "APPLICATION/DATA/CInfoLevel.h"
#include "APPLICATION/GAME/CSelfPlay.h"
#include "SDK/DEBUG/SLoger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (SDK::DEBUG::SLoger::SetSinkForTests([](auto&&...) {}), true);
  (void)quiet;
  pugi::xml_document doc;
  if (!doc.load_buffer(data, size)) return 0;
  pugi::xml_node root = doc.document_element();
  int played = 0;
  for (pugi::xml_node level = std::string(root.name()) == "level" ? root : root.child("level"); level && played < 3;
       level = level.next_sibling("level"), ++played) {
    for (bool extend : {true, false}) {
      auto info = std::make_shared<APPLICATION::DATA::CInfoLevel>(
          level, extend, APPLICATION::DATA::CScreen::ForWindow(extend ? 1280 : 800, 600));
      std::string taps;
      for (int i = 0; i < 4; ++i) taps += "s:" + std::to_string(i) + ":" + std::to_string(20 + 40 * i) + ";f:" +
                                          std::to_string(i) + ":" + std::to_string(30 + 40 * i) + ";";
      APPLICATION::GAME::CSelfPlay::Play(info, extend ? 0 : 2, &info->iRec, 1500);
      APPLICATION::GAME::CSelfPlay::Play(info, 1, &taps, 1500);
    }
  }
  return 0;
}
