// Every packaged level, on every difficulty, won on the real game screen by its recorded
// solution played as taps through the screen's own touch path; the profile ends with every
// level starred.
#include <gtest/gtest.h>

#include <cstdlib>
#include <pugixml.hpp>

#include "APPLICATION/DATA/CLevel.h"
#include "APPLICATION/WINDOW/CWndGame.h"
#include "CGlobal.h"
#include "CProfile.h"
#include "RecordTaps.h"
#include "SDK/MATH/SMath.h"
#include "SDK/SOUND/SSoundManager.h"
#include "ShippedWindows.h"

using APPLICATION::DATA::CLevel;
using APPLICATION::WINDOW::CWndGame;
using SDK::CORE::SApplication;

namespace {

class GameScreenLevels : public testing_support::ShippedWindows {
 protected:
  // Both resets clear static state, which outlives the fixture object and would otherwise carry
  // over into the next test of the same process.
  void TearDown() override {
    SDK::SOUND::SSoundManager::ResetForTests();
    CWndGame::ResetForTests();
  }
};

// The level checker's records: easy and normal from its file, hard from each level.
std::vector<std::array<std::string, 3>> Records() {
  // One row per level, its columns indexed like CGlobal::iDifficult: 0 easy, 1 normal, 2 hard. The
  // row count comes from CLevel, so the levels must be initialized before this is called.
  std::vector<std::array<std::string, 3>> out(std::size_t(CLevel::getNumLevels()));
  for (int i = 0; i < CLevel::getNumLevels(); ++i) out[std::size_t(i)][2] = CLevel::getLevel(i)->iRec;
  const char* dir = std::getenv("TOLVARAN_SOURCE_DIR");
  pugi::xml_document doc;
  // A failed load does not stop here: the easy and normal columns stay empty, and the test's check
  // for an empty record then ends the run.
  EXPECT_TRUE(doc.load_file((std::string(dir ? dir : ".") + "/tools/levelcheck/records.xml").c_str()));
  for (auto r : doc.document_element().children("level")) {
    const int i = r.attribute("index").as_int(-1);
    // A missing index reads as -1 and is skipped along with numbers past the last level.
    if (i < 0 || i >= int(out.size())) continue;
    out[std::size_t(i)][0] = r.attribute("easy").value();
    out[std::size_t(i)][1] = r.attribute("normal").value();
  }
  return out;
}

TEST_F(GameScreenLevels, EveryLevelIsWonByItsRecordOnEveryDifficulty) {
  SDK::MATH::SMath::SeedRandomForTests(9);
  StartShipped(800, 600);
  CLevel::initializeLevels();
  ASSERT_EQ(CLevel::getNumLevels(), 60);
  auto store = MakeStore({"user"});
  auto& profile = static_cast<CProfile&>(*store->curProfile());
  const auto records = Records();
  for (int d = 0; d < 3; ++d)
    for (int level = 0; level < CLevel::getNumLevels(); ++level) {
      SCOPED_TRACE("level " + std::to_string(level + 1) + " difficulty " + std::to_string(d));
      ASSERT_FALSE(records[std::size_t(level)][std::size_t(d)].empty());
      // Open gets no arguments, so the level and difficulty must be in these globals before the
      // window is made.
      CGlobal::iCurLevel = level;
      CGlobal::iDifficult = d;
      auto game = Open<CWndGame>();
      for (int i = 0; i < 60 && game->state() == CWndGame::STATE_NONE; ++i) fp->Frame(16);
      ASSERT_TRUE(game->board());
      testing_support::RecordTaps taps(records[std::size_t(level)][std::size_t(d)]);
      // The cap is 20000 frames of 16 ms, 320 seconds of play, so a stalled record fails the state
      // check below instead of hanging.
      for (int i = 0; i < 20000 && game->state() == CWndGame::STATE_NORMAL; ++i) {
        if (auto p = taps.Next(*game->board()))
          fp->Tap((SApplication::X + p->x) * SApplication::SCALE, (SApplication::Y + p->y) * SApplication::SCALE);
        fp->Frame(16);
      }
      EXPECT_TRUE(taps.done());
      ASSERT_EQ(game->state(), CWndGame::STATE_LEVEL_COMPLETE) << game->board()->record().text();
      EXPECT_EQ(game->board()->record().text().size() > 0, true);
      app->CloseAllWindows();
      fp->Frames(2);
    }
  for (int level = 0; level < CLevel::getNumLevels(); ++level) EXPECT_EQ(profile.GetStar(level), 3) << level;
  // The 180 wins count once per level: 15,000,000 in total, not three times that.
  EXPECT_EQ(profile.score(), 60 * 250000);
}

}  // namespace
