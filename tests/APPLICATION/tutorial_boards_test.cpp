// The four demo boards of the tutorial: each left board crashes without taps, each right
// board wins by playing its record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <pugixml.hpp>

#include "APPLICATION/DATA/CInfoLevel.h"
#include "APPLICATION/GAME/CSelfPlay.h"

using namespace APPLICATION;

namespace {

// Without the variable the path is relative, so the test then has to run from the source folder.
std::string SourceDir() {
  const char* d = std::getenv("TOLVARAN_SOURCE_DIR");
  return d ? d : ".";
}

}  // namespace

TEST(TutorialBoards, LeftBoardsCrashRightBoardsWin) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((SourceDir() + "/data/config/tutorial.xml").c_str()));
  std::vector<std::shared_ptr<const DATA::CInfoLevel>> levels;
  for (auto l : doc.document_element().children("level")) levels.push_back(std::make_shared<DATA::CInfoLevel>(l, false));
  ASSERT_EQ(levels.size(), 4u);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(i);
    // The boards are told apart by their place in the file alone: indexes 0 and 2 are left boards,
    // 1 and 3 right ones. Reordering the levels breaks the test.
    const bool right = i % 2 == 1;
    EXPECT_EQ(levels[i]->iAutoPlay, right);
    EXPECT_DOUBLE_EQ(levels[i]->iDelayPlay, 0);
    // A null record means that nobody taps. The record passed otherwise belongs to the level,
    // which the vector keeps alive during the call.
    auto r = GAME::CSelfPlay::Play(levels[i], 0, right ? &levels[i]->iRec : nullptr);
    std::printf("tutorial board %zu: %s at step %d\n", i + 1, r.won ? "wins" : (r.crashed ? "crashes" : "stops"), r.step);
    if (right) {
      EXPECT_TRUE(r.won);
      EXPECT_EQ(r.arrived, r.total);
    } else {
      EXPECT_TRUE(r.crashed);
    }
  }
}
