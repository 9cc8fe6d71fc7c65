// Smoke from moving engines (stepped with the simulation, scripted random source) and the
// crash flash (on the tween clock of rendered frames).
#include <gtest/gtest.h>

#include "APPLICATION/GAME/CBoard.h"
#include "APPLICATION/GAME/CTrain.h"
#include "APPLICATION/GAME/EFFECT/CBang.h"
#include "LevelFixture.h"
#include "SDK/MATH/SMath.h"
#include "ShellFixture.h"

using namespace APPLICATION::GAME;
using fixture::Level;
using fixture::Line;
using SDK::MATH::SMath;

namespace {

struct ScriptedRandom {
  explicit ScriptedRandom(double v) {
    SMath::SetRandomSourceForTests([v] { return v; });
  }
  ~ScriptedRandom() { SMath::SetRandomSourceForTests(nullptr); }
};

}  // namespace

TEST(Smoke, PuffsEverySevenMovingStepsAndNoneWhileStopped) {
  fixture::Quiet q;
  ScriptedRandom r(0.25);
  auto level = Level("<level>" + Line(100, 100, 600, 100, "train='1'", "<simafor>200,100</simafor>") + "</level>");
  auto setup = CBoard::For(level, 2);
  setup.withView = false;
  auto board = platform::Create<CBoard>(setup);
  board->ClickSimafor(0);
  std::vector<int> emitted;  // steps in which a puff was made
  unsigned last = 0;
  double alphaAtStop = 0;
  for (int step = 1; step <= 400; ++step) {
    if (step == 300) board->ClickSimafor(0);
    // The smoke steps before its engine moves.
    const auto& before = board->simulation().GetListTrain();
    const double x0 = before.empty() ? 0 : before.front()->x(), y0 = before.empty() ? 0 : before.front()->y();
    board->OnEnterFrame();
    const auto& trains = board->simulation().GetListTrain();
    ASSERT_EQ(trains.size(), 1u);
    const CTrain& t = *trains.front();
    const auto& puffs = t.smoke().particles();
    if (!puffs.empty() && puffs.back().serial != last) {
      last = puffs.back().serial;
      emitted.push_back(step);
      const auto& p = puffs.back();
      // Half an engine ahead of where the engine stood, after its first animation step.
      EXPECT_NEAR(p.x, x0 + 18.75, 1e-9) << step;
      EXPECT_NEAR(p.y, y0, 1e-9);
      EXPECT_NEAR(p.rotation, 90 - 0.125, 1e-9);
      EXPECT_NEAR(p.scale, 0.1 + 0.0028 + 0.25 * (0.028 - 0.0028), 1e-12);
      EXPECT_NEAR(p.alpha, 1 - 0.012, 1e-12);
    }
    if (step == 84 || step == 85) EXPECT_EQ(puffs.front().serial == 1, step == 84) << "a puff lives 84 steps";
    if (step == 150) alphaAtStop = puffs.back().alpha;
    if (step == 160) EXPECT_NEAR(puffs.back().alpha, alphaAtStop - 10 * 0.012, 1e-9) << "puffs fade on while it stands";
    if (step == 290) EXPECT_EQ(t.GetState(), CTrain::STATE_STOP);
  }
  // Every 7 moving steps from its first; the stop holds the count, which goes on at green.
  std::vector<int> expected;
  for (int s = 2; s <= 135; s += 7) expected.push_back(s);
  for (int s = 303; s <= 400; s += 7) expected.push_back(s);
  EXPECT_EQ(emitted, expected);
}

class CrashFlash : public testing_support::ShellTest {};

TEST_F(CrashFlash, GrowsToFullSizeInSixTenthsAndLeavesAfterSevenTenths) {
  StartShell();
  auto layer = platform::Create<SDK::CORE::SSprite>();
  app->layerWindow()->addChild(layer);
  auto bang = platform::Create<EFFECT::CBang>();
  layer->addChild(bang);
  EXPECT_DOUBLE_EQ(bang->_scale(), 0.1);
  EXPECT_DOUBLE_EQ(bang->_alpha(), 1);
  int frames = 0;
  double scaleAt600 = 0;
  while (bang->parent() && frames < 200) {
    fp->Frame(1000.0 / 60);
    ++frames;
    if (frames == 36) scaleAt600 = bang->_scale();
  }
  EXPECT_DOUBLE_EQ(scaleAt600, 1.3);
  EXPECT_EQ(frames, 42) << "0.7 s of frames at 60 a second";
  EXPECT_NEAR(bang->_alpha(), 0, 1e-9);
}
