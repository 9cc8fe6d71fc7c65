// Walks through the menus of the real application from the loaded main menu: into a game
// through the level selection and the difficulty choice, back to the menu from the level
// selection, and a music volume set in the options that outlives a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "APPLICATION/WINDOW/CWndDifficulty.h"
#include "APPLICATION/WINDOW/CWndLevels.h"
#include "APPLICATION/WINDOW/CWndMenu.h"
#include "APPLICATION/WINDOW/CWndOptions.h"
#include "CGlobal.h"
#include "GameHarness.h"
#include "SDK/CORE/SApplication.h"
#include "SDK/CORE/SWindow.h"

using APPLICATION::WINDOW::CWndDifficulty;
using APPLICATION::WINDOW::CWndLevels;
using APPLICATION::WINDOW::CWndMenu;
using APPLICATION::WINDOW::CWndOptions;
using testing_support::GameHarness;

namespace {

using Stack = std::vector<std::string>;

// Global places count from the stage's corner; the harness taps from the design area's.
void TapAt(GameHarness& g, const SDK::CORE::IDisplay& d, double x, double y) {
  g.Tap(d._globalX() - SDK::CORE::SApplication::X + x, d._globalY() - SDK::CORE::SApplication::Y + y);
}
// Half the size is added to the display's global place, so this hits the centre only if its origin
// is its top left corner.
void TapCentre(GameHarness& g, const SDK::CORE::IDisplay& d) { TapAt(g, d, d._width() / 2, d._height() / 2); }

CWndMenu* LoadedMenu(GameHarness& g) {
  g.Start();
  // Gives null if the menu does not come up and settle, so callers assert on the result before
  // they use it.
  if (!g.RunUntil([&] { return g.TopIs("CWndMenu") && g.Idle(); })) return nullptr;
  return dynamic_cast<CWndMenu*>(g.Top());
}

class MenusWalk : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(MenusWalk, PlayALevelFromTheMenuThroughTheLevelsAndTheDifficulty) {
  GameHarness g(GetParam().first, GetParam().second);
  auto* menu = LoadedMenu(g);
  ASSERT_TRUE(menu);
  TapCentre(g, *menu->btnPlay);
  ASSERT_TRUE(g.RunUntil([&] { return g.TopIs("CWndLevels") && g.Idle(); }));
  EXPECT_EQ(g.Stack(), Stack{"CWndLevels"});

  auto* levels = dynamic_cast<CWndLevels*>(g.Top());
  ASSERT_TRUE(levels);
  auto& tile = *levels->tiles()[0];
  // The point is in the tile's own coordinates. The tile is the first one, which is why level 0 is
  // expected once the game opens.
  TapAt(g, tile, 58, 40);
  ASSERT_TRUE(g.RunUntil([&] { return g.TopIs("CWndDifficulty") && g.Top()->isInit(); }));
  EXPECT_EQ(g.Stack(), (Stack{"CWndLevels", "CWndDifficulty"}));
  EXPECT_FALSE(levels->_active()) << "the levels are dimmed under the choice";

  auto* difficulty = dynamic_cast<CWndDifficulty*>(g.Top());
  ASSERT_TRUE(difficulty);
  // A value other than the expected 0 is set first, so the check at the end proves that the easy
  // button wrote the difficulty.
  CGlobal::iDifficult = 2;
  TapCentre(g, *difficulty->btnEasy);
  ASSERT_TRUE(g.RunUntil([&] { return g.TopIs("CWndGame") && g.Idle(); }));
  EXPECT_EQ(g.Stack(), Stack{"CWndGame"});
  EXPECT_EQ(CGlobal::iCurLevel, 0);
  EXPECT_EQ(CGlobal::iDifficult, 0);
}

TEST_P(MenusWalk, BackToTheMenuFromTheLevelSelection) {
  GameHarness g(GetParam().first, GetParam().second);
  auto* menu = LoadedMenu(g);
  ASSERT_TRUE(menu);
  TapCentre(g, *menu->btnPlay);
  ASSERT_TRUE(g.RunUntil([&] { return g.TopIs("CWndLevels") && g.Idle(); }));
  TapCentre(g, *dynamic_cast<CWndLevels*>(g.Top())->btnMenu);
  ASSERT_TRUE(g.RunUntil([&] { return g.TopIs("CWndMenu") && g.Idle(); }));
  EXPECT_EQ(g.Stack(), Stack{"CWndMenu"});
}

// The generator names the cases by size, such as 800x600.
INSTANTIATE_TEST_SUITE_P(Screens, MenusWalk, ::testing::Values(std::pair{800, 600}, std::pair{1280, 720}),
                         [](const auto& i) { return std::to_string(i.param.first) + "x" + std::to_string(i.param.second); });

// The current profile's value in the profile file.
nlohmann::json FileValue(const std::filesystem::path& aStorage, const std::string& aKey) {
  std::ifstream in(aStorage / "GameApp.dat");
  // With exceptions off, a missing or broken file parses to a discarded value, which the object
  // check turns into null.
  auto file = nlohmann::json::parse(in, nullptr, false);
  if (!file.is_object()) return nullptr;
  int active = file.value("activeProfile", -1);
  // The range check must come before the indexing, since the non-const operator[] would grow the
  // array instead of failing. A missing list counts as size 0 and also ends here.
  if (active < 0 || active >= int(file["listProfile"].size())) return nullptr;
  // A profile is itself an array, with its keyed values at index 5; an absent key gives a null
  // value, which the caller's is_number check rejects.
  return file["listProfile"][size_t(active)][5].value(aKey, nlohmann::json());
}

TEST(MenusWalkOptions, MusicDraggedToThirtyPercentIsKeptAcrossARestart) {
  GameHarness::Options keep;
  keep.keepStorage = true;
  std::filesystem::path storage;
  {
    GameHarness g(800, 600, keep);
    // The path is copied out because the harness ends with this block, while its folder stays for
    // the second start.
    storage = g.storage();
    auto* menu = LoadedMenu(g);
    ASSERT_TRUE(menu);
    TapCentre(g, *menu->btnOptions);
    ASSERT_TRUE(g.RunUntil([&] { return g.TopIs("CWndOptions") && g.Top()->isInit(); }));
    auto* options = dynamic_cast<CWndOptions*>(g.Top());
    ASSERT_TRUE(options);
    auto& music = *options->iMusicSld;
    // The start value must differ from 30, or the drag would prove nothing.
    ASSERT_DOUBLE_EQ(music.getProcent(), 75);
    const double x = music._x() + music.knob()->_x(), y = music._y();  // the options stand at the origin
    // The knob's travel of 281 begins 12 in from the slider's place, so 30 percent lies at 12 +
    // 84.3 = 96.3.
    const double to = music._x() + 12 + 0.3 * 281;
    g.Press(x, y);
    // The drag goes through the midpoint, with a frame after each move, and is released where the
    // last move ended.
    g.Move((x + to) / 2, y);
    g.Frame();
    g.Move(to, y);
    g.Frame();
    g.Release(to, y);
    g.Frame();
    EXPECT_NEAR(music.getProcent(), 30, 1e-9);
    TapCentre(g, *options->btnOK);
    ASSERT_TRUE(g.RunUntil([&] { return g.Stack() == Stack{"CWndMenu"}; }));
  }
  GameHarness::Options again;
  again.storage = storage;
  GameHarness g(800, 600, again);
  ASSERT_TRUE(LoadedMenu(g));
  auto stored = FileValue(storage, "musicVolume");
  ASSERT_TRUE(stored.is_number()) << stored;
  // The slider counts in percent, the profile stores a share: 30 becomes 0.3.
  EXPECT_NEAR(stored.get<double>(), 0.3, 1e-9);
  // The default of -1 makes a missing key fail the check. The file was read above; this looks at
  // the profile the restarted game holds in memory.
  EXPECT_NEAR(CGlobal::iGameProfile->curProfile()->GetValue("musicVolume", -1).get<double>(), 0.3, 1e-9);
  // The folder was kept on purpose for the restart, so the test removes it itself.
  std::filesystem::remove_all(storage);
}

}  // namespace
