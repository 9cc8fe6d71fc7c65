// Level reading: mapping into design units, sampling, extension to the screen edge, lead-in,
// headings, semaphore snapping, the level list, and malformed levels.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "APPLICATION/DATA/CLevel.h"
#include "APPLICATION/GAME/CSelfPlay.h"
#include "SDK/LOADER/SResource.h"
#include "LevelFixture.h"

using namespace APPLICATION::DATA;
using fixture::Level;
using fixture::Line;

// Scale and offset apply in level units, then 1.25 converts to design units: x is 100 * 2 * 1.25 =
// 250 and y is (50 + 8) * 1.25 = 72.5.
TEST(Level, MapsLevelUnitsToDesignUnits) {
  fixture::Quiet q;
  auto l = Level("<level scaleX='2' dy='8'>" + Line(100, 50, 200, 50) + "</level>", false);
  ASSERT_FALSE(l->GetListRace()[0].race.empty());
  EXPECT_DOUBLE_EQ(l->GetListRace()[0].race.front().x, 250);
  EXPECT_DOUBLE_EQ(l->GetListRace()[0].race.front().y, 72.5);
}

TEST(Level, SamplesEvery125DesignUnits) {
  fixture::Quiet q;
  // 8 level units = 10 design units.
  auto l = Level("<level>" + Line(100, 100, 108, 100) + "</level>", false);
  const auto& race = l->GetListRace()[0].race;
  // Ten units at a spacing of 1.25 are 8 intervals, so 9 points with both ends included.
  ASSERT_EQ(race.size(), 9u);
  for (std::size_t i = 0; i < race.size(); ++i) EXPECT_NEAR(race[i].x, 125 + 1.25 * double(i), 1e-9);
}

// Headings are in radians with y growing downwards: a line from y 300 up to y 100 has -pi/2, and
// one running left has pi, not -pi. The last point has no next point to aim at, so it must match
// the heading of the one before it.
TEST(Level, HeadingsFollowTheRace) {
  fixture::Quiet q;
  auto l = Level("<level>" + Line(100, 300, 100, 100) + Line(300, 100, 100, 100) + "</level>", false);
  EXPECT_NEAR(l->GetListRace()[0].race[3].u, -std::numbers::pi / 2, 1e-9);
  EXPECT_NEAR(l->GetListRace()[1].race[3].u, std::numbers::pi, 1e-9);
  EXPECT_DOUBLE_EQ(l->GetListRace()[1].race.back().u, l->GetListRace()[1].race[l->GetListRace()[1].race.size() - 2].u);
}

TEST(Level, ExtendsOuterEndsToJustBeyondTheScreen) {
  fixture::Quiet q;
  // Design x -20 is level x -16; -37.5 is level -30, already at the outer edge of 800 x 600.
  auto l = Level("<level>" + Line(-16, 100, 100, 100, "delay='0'") + Line(-30, 200, 100, 200, "delay='3'") +
                 Line(100, 300, 300, 300) + "</level>");
  const auto& a = l->GetListRace()[0];
  // Guards the reads of race[8] and race[9] below.
  ASSERT_GT(a.race.size(), 9u);
  // Points are added backwards from -20 in steps of 1.25 until one lies past -30. Eight steps land
  // exactly on -30, which is not beyond it, so a ninth is added at -31.25 and the authored start
  // moves to index 9.
  EXPECT_NEAR(a.race[0].x, -31.25, 1e-9);
  EXPECT_NEAR(a.race[8].x, -21.25, 1e-9);
  EXPECT_NEAR(a.race[9].x, -20, 1e-9);
  // Only the line that was lengthened has a lead-in, and iDelayPlay takes the longest one. Each
  // line is then held back by the difference: 0.25 - 0.25 = 0 for the first, 0.25 - 0 = 0.25 for
  // the second, so trains keep their authored timing relative to each other.
  EXPECT_DOUBLE_EQ(a.leadIn, 0.25);
  EXPECT_DOUBLE_EQ(l->GetListRace()[1].leadIn, 0);
  EXPECT_DOUBLE_EQ(l->iDelayPlay, 0.25);
  // Delays as authored plus the compensation: 0 and 3.25 in all.
  EXPECT_DOUBLE_EQ(a.delay + a.delayLeadIn, 0);
  EXPECT_DOUBLE_EQ(l->GetListRace()[1].delay + l->GetListRace()[1].delayLeadIn, 3.25);
  // Ends inside the design area are never touched.
  EXPECT_NEAR(l->GetListRace()[2].race.front().x, 125, 1e-9);
  EXPECT_NEAR(l->GetListRace()[2].race.back().x, 375, 1e-9);
  // A wider screen reaches further out.
  auto wide = Level("<level>" + Line(-16, 100, 100, 100) + "</level>", true, CScreen::ForWindow(1280, 600));
  // A window of 1280 by 600 shows 480 more units of width, 240 on each side, so the left edge is
  // at -240. The first point must lie past -270 but by no more than one spacing of 1.25, which
  // shows that no surplus points are added.
  EXPECT_LT(wide->GetListRace()[0].race.front().x, -240 - 30);
  EXPECT_GT(wide->GetListRace()[0].race.front().x, -240 - 30 - 1.25 - 1e-9);
}

// Reversal comes before extension: the authored end at 656 * 1.25 = 820 becomes the start and is
// the end that grows, while the new end stays at 125.
TEST(Level, ReversedLineExtendsAtItsNewStartAndSnapsThere) {
  fixture::Quiet q;
  auto l = Level("<level>" + Line(100, 100, 656, 100, "reverse='true'", "<simafor>600,101</simafor>") + "</level>");
  const auto& race = l->GetListRace()[0].race;
  // Starts beyond the right edge (820 -> past 830) and runs left.
  EXPECT_GT(race.front().x, 830);
  EXPECT_NEAR(race.back().x, 125, 1e-9);
  auto s = l->GetSimafors(0);
  ASSERT_EQ(s.size(), 1u);
  // The semaphore is authored at 750, 126.25, slightly off the line, and is snapped to a race
  // index. The nearest point is at most half a spacing away, 0.625, hence the tolerance of 0.7.
  EXPECT_NEAR(race[std::size_t(s[0].n)].x, 750, 0.7);
  EXPECT_NEAR(s[0].u, std::numbers::pi, 1e-9);
  // An index past the last line gives an empty list.
  EXPECT_TRUE(l->GetSimafors(1).empty());
}

TEST(Level, FindPointTakesTheLowerIndexOnATie) {
  Race race{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}};
  // x = 1 is equally far from the points at 0 and 2, and the lower index wins. An empty race also
  // answers 0, so a caller must check for emptiness before using the result as an index.
  EXPECT_EQ(CInfoLevel::FindPoint(race, {1, 5}), 0);
  EXPECT_EQ(CInfoLevel::FindPoint(race, {3.5, 0}), 2);
  EXPECT_EQ(CInfoLevel::FindPoint({}, {1, 1}), 0);
}

TEST(Level, DefaultsOfALine) {
  fixture::Quiet q;
  auto l = Level("<level>" + Line(100, 100, 300, 100, "train='2'") + "</level>");
  const auto& line = l->GetListRace()[0];
  // A line that gives neither vagon nor time still gets one entry in each list, so the first entry
  // can be read for such a line.
  EXPECT_EQ(line.vagon, std::vector<int>{3});
  EXPECT_EQ(line.time, std::vector<double>{0});
  EXPECT_FALSE(line.skip);
  EXPECT_EQ(l->iSpeedPlay, 1);
  EXPECT_FALSE(l->iAutoPlay);
}

// The adjustments must stay in the CInfoLevel and never be written to the document. If the first
// build stored its 0.25 there, the second would add it again and reach 3.5 where 3.25 is expected.
TEST(Level, BuildingTwiceFromOneDocumentAdjustsOnce) {
  fixture::Quiet q;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(("<level>" + Line(-16, 100, 100, 100) + Line(-30, 200, 100, 200, "delay='3'") +
                               "</level>").c_str()));
  std::ostringstream before, after;
  doc.save(before);
  CInfoLevel a(doc.document_element(), true, CScreen::ForWindow(800, 600));
  CInfoLevel b(doc.document_element(), true, CScreen::ForWindow(800, 600));
  doc.save(after);
  EXPECT_EQ(before.str(), after.str());
  EXPECT_DOUBLE_EQ(b.GetListRace()[1].delay + b.GetListRace()[1].delayLeadIn, 3.25);
  // The editor gets the element as authored, not as adjusted for the screen.
  pugi::xml_document copy;
  ASSERT_TRUE(copy.load_string(b.GetXml().c_str()));
  // This is the text the fixture wrote, with six decimals and in level units; -20 or -31.25 here
  // would mean that converted or extended points had leaked into the editor's copy.
  EXPECT_STREQ(copy.child("level").child("line").child("curve").attribute("p1").value(), "-16.000000,100.000000");
  EXPECT_EQ(std::distance(copy.child("level").children("line").begin(), copy.child("level").children("line").end()), 2);
}

TEST(Level, ListClampsToTheLastLevelAndCountsAcrossPacks) {
  fixture::Quiet q;
  pugi::xml_document index, p1, p2;
  ASSERT_TRUE(index.load_string("<levels><pack path='pack1.xml'/><pack path='missing.xml'/><pack path='pack2.xml'/></levels>"));
  ASSERT_TRUE(p1.load_string(("<levels><level>" + Line(0, 0, 100, 0) + "</level><level>" + Line(0, 0, 100, 0) +
                              "</level></levels>").c_str()));
  ASSERT_TRUE(p2.load_string(("<levels><level dx='5'>" + Line(0, 0, 100, 0) + "</level></levels>").c_str()));
  // The lookup returns null for missing.xml, and that pack adds no levels and does not stop the
  // reading: 2 + 0 + 1 = 3.
  CLevel::initializeLevels(index, [&](const std::string& id) -> const pugi::xml_document* {
    return id == "pack1.xml" ? &p1 : id == "pack2.xml" ? &p2 : nullptr;
  });
  EXPECT_EQ(CLevel::getNumLevels(), 3);
  // Index 2 is the first level of the second pack, recognised by its dx: 5 * 1.25 = 6.25.
  EXPECT_DOUBLE_EQ(CLevel::getLevel(2)->dx, 6.25);
  EXPECT_EQ(CLevel::getLevel(3), CLevel::getLevel(2));
  EXPECT_EQ(CLevel::getLevel(99), CLevel::getLevel(2));
  // The list is reached through static functions, so it is cleared here to keep these levels out
  // of later tests.
  CLevel::ResetForTests();
}

TEST(Level, DifficultyFactors) {
  EXPECT_DOUBLE_EQ(CInfoLevel::GetDifficultMutator(0), 1.3);
  EXPECT_DOUBLE_EQ(CInfoLevel::GetDifficultMutator(1), 1.15);
  EXPECT_DOUBLE_EQ(CInfoLevel::GetDifficultMutator(2), 1);
  // A value outside 0 to 2 gets the factor 1, the same as difficulty 2.
  EXPECT_DOUBLE_EQ(CInfoLevel::GetDifficultMutator(7), 1);
}

// Malformed levels warn and still play out without crashing or hanging.
TEST(Level, MalformedLevelsWarnAndPlaySafely) {
  fixture::Quiet q;
  // Each case breaks one rule of the format. The first line, for example, is 1 level unit or 1.25
  // design units long, which gives two race points where three are needed. Several cases add a
  // sound line with a train, so that the board still has something to run.
  struct Case {
    const char* what;
    std::string xml;
  } cases[] = {
      {"line under three race points", "<level>" + Line(100, 100, 101, 100, "train='2'") + Line(0, 0, 300, 0, "train='1'") + "</level>"},
      {"line without curves", "<level><line train='2'/>" + Line(0, 0, 300, 0, "train='1'") + "</level>"},
      {"fork without branches", "<level>" + Line(0, 0, 300, 0, "id='a' train='1'") + "<fork/></level>"},
      {"sync cycle", "<level>" + Line(-30, 100, 200, 100, "id='a' train='3'") + Line(200, 100, 670, 100, "id='b'") +
                         Line(200, 100, 400, 510, "id='c'") + Line(-30, 300, 200, 300, "id='d' train='1'") +
                         Line(200, 300, 670, 300, "id='e'") + Line(200, 300, 400, 510, "id='f'") +
                         "<fork id='x' sync='y'><line begin='a' end='b'/><line begin='a' end='c'/></fork>"
                         "<fork id='y' sync='x'><line begin='d' end='e'/><line begin='d' end='f'/></fork>"
                         "<record autoplay='true'>f:0:5;f:1:9</record></level>"},
      {"unreadable number", "<level scaleX='wide'>" + Line(0, 0, 300, 0, "train='x' delay='soon' time='1;q'") + "</level>"},
      {"NaN and infinity", "<level dx='nan'><line train='1'><curve p1='0,0' p2='inf,0' p3='nan,1' p4='300,0'/></line>" +
                               Line(0, 50, 300, 50, "train='1' delay='inf'") + "</level>"},
      {"huge coordinates", "<level><line train='1'><curve p1='0,0' p2='1e12,0' p3='2e12,0' p4='3e12,0'/></line></level>"},
      {"level of no trains", "<level>" + Line(0, 0, 300, 0) + "</level>"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto l = Level(c.xml);
    ASSERT_TRUE(l);
    // A sync cycle is a matter of the forks, refused when the board links them.
    if (std::string(c.what) != "sync cycle") EXPECT_FALSE(l->Warnings().empty());
    // The turns name forks 0 and 1 and semaphore 0. No case defines a semaphore and six have no
    // fork at all, so playback must also survive turns whose target does not exist.
    std::string rec = "f:0:5;f:1:9;s:0:3";
    // The 6000 steps bound the run, so a level that can neither be won nor lost still returns.
    auto r = APPLICATION::GAME::CSelfPlay::Play(l, 1, &rec, 6000);
    EXPECT_LE(r.step, 6000);
  }
}

TEST(Level, ListReadsTheRegistrysFiles) {
  fixture::Quiet q;
  // The registry is a shared instance, so it is emptied before and after, keeping files of other
  // tests out of this one and these two out of the others.
  SDK::LOADER::SResource::ResetForTests();
  SDK::LOADER::SResource::Initialize(800, 600, 800, 600);
  auto* res = SDK::LOADER::SResource::instance();
  res->AddXMLFile("levels.xml", platform::ParseXml("<levels><pack path='pack1.xml'/></levels>"), false);
  res->AddXMLFile("pack1.xml", platform::ParseXml("<levels><level>" + Line(0, 0, 100, 0) + "</level></levels>"), false);
  // Without arguments the index comes from the registry under levels.xml, and each pack path in it
  // is looked up there as well, so the names registered above must match exactly.
  CLevel::initializeLevels();
  EXPECT_EQ(CLevel::getNumLevels(), 1);
  CLevel::ResetForTests();
  SDK::LOADER::SResource::ResetForTests();
}
