/*
 * Turns one level element into sampled line data. Parse reads the attributes and hands each line's
 * curves to SampleLine, which scales them into design units and cuts them into race points. When
 * asked, Extend then lengthens line ends that lie just outside the design area until they pass the
 * visible screen, and works out the lead-in times. Headings come last because they depend on the
 * final points. Bad numbers in attributes and unusable curves do not stop the build: they are
 * replaced or dropped, and a warning is kept.
 */
#include "APPLICATION/DATA/CInfoLevel.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "SDK/CORE/SApplication.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/MATH/SMath.h"

namespace APPLICATION::DATA {

using SDK::CORE::SApplication;
using SDK::DEBUG::SLoger;
using SDK::MATH::SMath;

namespace {

constexpr double kStep = 1.25;
constexpr int kBezierPoints = 25;
// Limit on the points added to one end, so that a step that never reaches the screen edge cannot
// loop forever.
constexpr int kMaxExtension = 5000;
// Design units past the visible screen edge that an extension has to cross.
constexpr double kOuterMargin = 30;

// The casts matter: std::isspace is undefined for a negative char, which bytes above 127 can be.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool Finite(double v) { return std::isfinite(v); }

// The match is exact, so "TRUE" or " 1" reads as false, as does a missing attribute.
bool Bool(const pugi::xml_node& n, const char* name) {
  std::string_view v = n.attribute(name).value();
  return v == "true" || v == "1";
}

}  // namespace

CScreen CScreen::Current() {
  CScreen s;
  if (SApplication::WIDTH > 0 && SApplication::HEIGHT > 0) {
    s.width = SApplication::WIDTH;
    s.height = SApplication::HEIGHT;
  }
  // Falls back separately from the design size: without a stage size the visible screen equals the
  // design area and x and y stay 0.
  if (SApplication::STAGE_WIDTH > 0 && SApplication::STAGE_HEIGHT > 0) {
    s.x = SApplication::X;
    s.y = SApplication::Y;
    s.stageWidth = SApplication::STAGE_WIDTH;
    s.stageHeight = SApplication::STAGE_HEIGHT;
  } else {
    s.stageWidth = s.width;
    s.stageHeight = s.height;
  }
  // Extend divides by a speed made from fps, so it must not be zero.
  s.fps = std::max(1, SApplication::FPS);
  return s;
}

// The pieces are views into the caller's text, which has to outlive them. A trailing separator
// gives a last empty piece: "1;2;" yields three.
std::vector<std::string_view> CInfoLevel::Split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t p = s.find(sep, start);
    out.push_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
    if (p == std::string_view::npos) break;
    start = p + 1;
  }
  return out;
}

CScreen CScreen::ForWindow(int aWidth, int aHeight, double aDesignWidth, double aDesignHeight) {
  CScreen s;
  s.width = aDesignWidth;
  s.height = aDesignHeight;
  // The smaller ratio fits the whole design area. A 1600 x 900 window over 800 x 600 gives min(2,
  // 1.5) = 1.5, so the stage is about 1066.7 x 600, x is about 133.3 and y is 0.
  double scale = std::min(aWidth / aDesignWidth, aHeight / aDesignHeight);
  // Written as a negation so that NaN is caught along with zero and negative sizes.
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  s.stageWidth = aWidth / scale;
  s.stageHeight = aHeight / scale;
  s.x = (s.stageWidth - aDesignWidth) / 2;
  s.y = (s.stageHeight - aDesignHeight) / 2;
  return s;
}

CInfoLevel::CInfoLevel(const pugi::xml_node& aLevel, bool aExtendLines)
    : CInfoLevel(aLevel, aExtendLines, CScreen::Current()) {}

CInfoLevel::CInfoLevel(const pugi::xml_node& aLevel, bool aExtendLines, const CScreen& aScreen) {
  iFPS = aScreen.fps;
  iScreen = aScreen;
  std::ostringstream xml;
  aLevel.print(xml, "  ");
  iXml = xml.str();
  Parse(aLevel);
  if (aExtendLines) Extend(aScreen);
  // Must follow Extend: added points carry a copy of the old end's heading, and the old last point
  // now has a successor.
  for (auto& line : iListRace) CalcHeadings(line.race);
}

void CInfoLevel::Warn(const std::string& msg) {
  iWarnings.push_back(msg);
  SLoger::WARNING("CInfoLevel -> " + msg);
}

// A missing attribute gives the default silently; one that is present but not a finite number
// gives it with a warning.
double CInfoLevel::Real(const pugi::xml_node& n, const char* name, double def, const std::string& where) {
  auto a = n.attribute(name);
  if (!a) return def;
  double v = SMath::TextToNumber(a.value());
  if (!Finite(v)) {
    Warn(where + " " + name + " \"" + a.value() + "\" is not a number");
    return def;
  }
  return v;
}

int CInfoLevel::Int(const pugi::xml_node& n, const char* name, int def, const std::string& where) {
  auto a = n.attribute(name);
  if (!a) return def;
  double v = Real(n, name, def, where);
  return SMath::ToInt(v);
}

bool CInfoLevel::ParsePoint(std::string_view aText, platform::Point& p) {
  p = {0, 0};
  auto parts = Split(aText, ',');
  if (parts.size() != 2) return false;
  double x = SMath::TextToNumber(Trim(parts[0])), y = SMath::TextToNumber(Trim(parts[1]));
  if (!Finite(x) || !Finite(y)) return false;
  p = {x, y};
  return true;
}

// A bad entry keeps its place, so later entries keep their index: "3;x;5" with bad = 0 gives 3, 0,
// 5 and ok = false.
std::vector<double> CInfoLevel::ParseList(std::string_view aText, double bad, bool& ok) {
  std::vector<double> out;
  ok = true;
  for (auto part : Split(aText, ';')) {
    double v = SMath::TextToNumber(Trim(part));
    if (!Finite(v)) {
      ok = false;
      v = bad;
    }
    out.push_back(v);
  }
  return out;
}

void CInfoLevel::Parse(const pugi::xml_node& aLevel) {
  iScaleX = Real(aLevel, "scaleX", 1, "level") * SCALE;
  iScaleY = Real(aLevel, "scaleY", 1, "level") * SCALE;
  // The shift gets SCALE but not the level's own scale. With scaleX 2 and dx 4, a point at x = 10
  // lands at 10 * 2.5 + 5 = 30.
  dx = Real(aLevel, "dx", 0, "level") * SCALE;
  dy = Real(aLevel, "dy", 0, "level") * SCALE;
  if (auto d = aLevel.attribute("diff")) iDiff = d.value();
  if (auto rec = aLevel.child("record")) {
    iAutoPlay = Bool(rec, "autoplay");
    iSpeedPlay = std::clamp(Int(rec, "speed", 1, "record"), 1, 1000);
    iRec = rec.text().get();
  }

  int index = 0;
  for (auto ln : aLevel.children("line")) {
    CInfoLine line;
    std::string where = "line " + std::to_string(index);
    line.id = ln.attribute("id").value();
    line.train = std::max(0, Int(ln, "train", 0, where));
    bool ok = true;
    if (auto v = ln.attribute("vagon")) {
      auto list = ParseList(v.value(), 0, ok);
      // Drops the default single entry of 3, which stays only when the attribute is absent.
      line.vagon.clear();
      for (double n : list) line.vagon.push_back(std::clamp(SMath::ToInt(n), 0, MAX_VAGON));
      if (!ok) Warn(where + " vagon \"" + v.value() + "\" has an entry that is not a number");
    }
    if (auto t = ln.attribute("time")) {
      line.time = ParseList(t.value(), 0, ok);
      if (!ok) Warn(where + " time \"" + t.value() + "\" has an entry that is not a number");
    }
    if (auto t = ln.attribute("time_easy")) {
      line.timeEasy = ParseList(t.value(), 0, ok);
      if (!ok) Warn(where + " time_easy has an entry that is not a number");
    }
    if (auto t = ln.attribute("time_medium")) {
      line.timeMedium = ParseList(t.value(), 0, ok);
      if (!ok) Warn(where + " time_medium has an entry that is not a number");
    }
    line.delay = Real(ln, "delay", 0, where);
    line.skip = Bool(ln, "skip");
    line.reverse = Bool(ln, "reverse");
    for (auto s : ln.children("simafor")) line.simafors.emplace_back(s.text().get());
    SampleLine(ln, line, index);
    // A line without three points stays in the list, so later lines keep their numbers, but it
    // runs no trains. This also covers lines SampleLine dropped as too long.
    if (line.race.size() < 3 && line.train > 0) {
      Warn(where + " has " + std::to_string(line.race.size()) +
           " race points (three are needed); its trains are dropped");
      line.train = 0;
    }
    iListRace.push_back(std::move(line));
    ++index;
  }

  for (auto fk : aLevel.children("fork")) {
    CInfoFork fork;
    fork.id = fk.attribute("id").value();
    fork.sync = fk.attribute("sync").value();
    for (auto br : fk.children("line")) {
      ++fork.lineCount;
      fork.lines.push_back({br.attribute("begin").value(), br.attribute("end").value()});
    }
    if (fork.lineCount == 0) Warn("fork " + std::to_string(iListFork.size()) + " has no branches");
    iListFork.push_back(std::move(fork));
  }
  // Trains of skipped lines do not count, so a level whose only trains are on such lines gets the
  // warning too.
  int trains = 0;
  for (auto& l : iListRace)
    if (!l.skip) trains += l.train;
  if (trains == 0) Warn("level has no trains to count; it cannot be completed");
}

void CInfoLevel::SampleLine(const pugi::xml_node& aLine, CInfoLine& line, int index) {
  std::vector<platform::Point> poly;
  std::string where = "line " + std::to_string(index);
  int curve = 0;
  double length = 0;
  for (auto c : aLine.children("curve")) {
    platform::Point p[4];
    const char* names[4] = {"p1", "p2", "p3", "p4"};
    bool ok = true;
    for (int k = 0; k < 4; ++k) {
      platform::Point q;
      if (!ParsePoint(c.attribute(names[k]).value(), q)) ok = false;
      p[k] = {q.x * iScaleX + dx, q.y * iScaleY + dy};
      // Checked again after scaling, since a large finite number can overflow to infinity.
      if (!Finite(p[k].x) || !Finite(p[k].y)) ok = false;
    }
    if (!ok) {
      Warn(where + " curve " + std::to_string(curve) + " has a point that is not two numbers; it is skipped");
      // Skipped curves are counted too, so the number in a warning is the curve's position in the
      // document.
      ++curve;
      continue;
    }
    auto pts = SMath::makeBezier(p[0], p[1], p[2], p[3], kBezierPoints);
    for (std::size_t k = 1; k < pts.size(); ++k)
      length += std::hypot(pts[k].x - pts[k - 1].x, pts[k].y - pts[k - 1].y);
    poly.insert(poly.end(), pts.begin(), pts.end());
    ++curve;
  }
  if (curve == 0) Warn(where + " has no curve");
  // Tested before splitCurve so that an absurd length never allocates its points. The limit is
  // 200000 * 1.25 = 250000 design units.
  if (!Finite(length) || length / kStep > double(MAX_RACE_POINTS)) {
    Warn(where + " is too long to sample; it is dropped");
    return;
  }
  for (auto& s : SMath::splitCurve(poly, kStep)) line.race.push_back({s[0], s[1], 0});
  // Done before extension and headings, so that both see the line's final direction.
  if (line.reverse) std::reverse(line.race.begin(), line.race.end());
}

// Continues one end in a straight line until it is past the margin, and sets count to the points
// added. The race needs at least three points, which Extend checks. On false the race is unchanged
// and count is 0.
bool CInfoLevel::ExtendEnd(Race& race, bool atStart, const CScreen& s, int& count, int index) {
  count = 0;
  const std::size_t n = race.size();
  // A copy, because it walks outwards below; a and b are references into the race and must not be
  // used after the insert.
  RacePoint e = atStart ? race[0] : race[n - 1];
  const RacePoint& a = atStart ? race[1] : race[n - 2];
  const RacePoint& b = atStart ? race[2] : race[n - 3];
  // The step comes from the second and third points from the end. With an 800-wide stage at x = 0,
  // points at x = -5, -3.75 and -2.5 give a step of -1.25, and 21 steps take the end past -30.
  const double ddx = a.x - b.x, ddy = a.y - b.y;
  const double left = -s.x - kOuterMargin, top = -s.y - kOuterMargin;
  const double right = -s.x + s.stageWidth + kOuterMargin, bottom = -s.y + s.stageHeight + kOuterMargin;
  // An end inside the design area or on its border is left where it is.
  if (e.x >= 0 && e.x <= s.width && e.y >= 0 && e.y <= s.height) return false;
  // Direction of each started extension: -1 towards the low edge, +1 towards the high one.
  int hx = 0, vy = 0;
  // Only an end between the design area and the outer margin is continued; one already past the
  // margin needs nothing on that axis.
  if (e.x < 0 && e.x > left) hx = -1;
  else if (e.x > s.width && e.x < right) hx = 1;
  if (e.y < 0 && e.y > top) vy = -1;
  else if (e.y > s.height && e.y < bottom) vy = 1;
  if (!hx && !vy) return false;
  std::vector<RacePoint> ext;
  // An axis that needs no extension counts as done. Once an axis is done it stays done while the
  // other one finishes.
  bool doneX = !hx, doneY = !vy;
  while (!(doneX && doneY)) {
    e.x += ddx;
    e.y += ddy;
    if (!doneX && ((hx < 0 && e.x < left) || (hx > 0 && e.x > right))) doneX = true;
    if (!doneY && ((vy < 0 && e.y < top) || (vy > 0 && e.y > bottom))) doneY = true;
    ext.push_back(e);
    if (ext.size() > std::size_t(kMaxExtension)) {
      SLoger::WARNING("CInfoLevel.ReCalcLines -> while is many calc -> " + std::to_string(ext.size()));
      iWarnings.push_back("line " + std::to_string(index) + " extension runs away; dropped");
      return false;
    }
  }
  count = int(ext.size());
  // ext runs outwards from the old end, so at the start it goes in reversed, making the outermost
  // point race[0].
  if (atStart) race.insert(race.begin(), ext.rbegin(), ext.rend());
  else race.insert(race.end(), ext.begin(), ext.end());
  return true;
}

void CInfoLevel::Extend(const CScreen& s) {
  iDelayPlay = 0;
  // Race points per second: 36 at 60 fps, so 21 added points make a lead-in of about 0.58 s.
  const double speedPerSecond = 0.6 * s.fps;
  int index = 0;
  for (auto& line : iListRace) {
    line.leadIn = 0;
    if (line.race.size() >= 3) {
      int count = 0;
      if (ExtendEnd(line.race, true, s, count, index)) line.leadIn = count / speedPerSecond;
      // Overwrites count, but the lead-in is already stored; points added at the far end do not
      // affect it.
      ExtendEnd(line.race, false, s, count, index);
    }
    iDelayPlay = std::max(iDelayPlay, line.leadIn);
    ++index;
  }
  // Needs the final maximum, hence a second loop. Lines with lead-ins of 1 s and 3 s get delays of
  // 2 s and 0 s, so both reach their original start together.
  for (auto& line : iListRace) line.delayLeadIn = iDelayPlay - line.leadIn;
}

// Each heading points to the next point; the last point has none and repeats the one before it.
void CInfoLevel::CalcHeadings(Race& race) {
  const std::size_t n = race.size();
  if (n == 0) return;
  if (n == 1) {
    race[0].u = 0;
    return;
  }
  for (std::size_t i = 0; i + 1 < n; ++i) race[i].u = SMath::arctan(race[i + 1].x - race[i].x, race[i + 1].y - race[i].y);
  race[n - 1].u = race[n - 2].u;
}

// Worked out anew on each call against the final race, so n counts any points added at the start.
// A line number out of range or an empty race gives an empty list; a malformed text still gives an
// entry, with valid false.
std::vector<CInfoSimafor> CInfoLevel::GetSimafors(int aNumLine) const {
  std::vector<CInfoSimafor> out;
  if (aNumLine < 0 || aNumLine >= int(iListRace.size())) return out;
  const CInfoLine& line = iListRace[std::size_t(aNumLine)];
  if (line.race.empty()) return out;
  for (const auto& text : line.simafors) {
    CInfoSimafor s(text, iScaleX, iScaleY, dx, dy);
    s.n = FindPoint(line.race, s.iPosFind);
    const RacePoint& p = line.race[std::size_t(s.n)];
    s.u = p.u;
    s.iPosEnd = {p.x, p.y};
    out.push_back(s);
  }
  return out;
}

// On a tie the earlier point wins. An empty race, or one with no point nearer than 1000000 units,
// gives 0, so callers must check for an empty race before indexing.
int CInfoLevel::FindPoint(const Race& aRace, const platform::Point& aPoint) {
  int best = 0;
  double bestD = 1000000;
  for (std::size_t i = 0; i < aRace.size(); ++i) {
    double d = std::hypot(aRace[i].x - aPoint.x, aRace[i].y - aPoint.y);
    if (d < bestD) {
      bestD = d;
      best = int(i);
    }
  }
  return best;
}

double CInfoLevel::GetDifficultMutator(int aDifficult) {
  switch (aDifficult) {
    case 0: return 1.3;
    case 1: return 1.15;
    default: return 1;
  }
}

}  // namespace APPLICATION::DATA
