#pragma once
// One parsed level: the lines sampled into races (1.25 design units between points), the
// semaphore places, the forks, the schedule texts and the recorded solution. A level is
// parsed once into this data; the XML it came from is never changed, and is kept only as
// text for the level editor.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "APPLICATION/DATA/CInfoSimafor.h"
#include "platform/Geometry.h"

namespace APPLICATION::DATA {

// x, y in design units of the board, heading in radians.
struct RacePoint {
  double x = 0, y = 0, u = 0;
};
using Race = std::vector<RacePoint>;

// One `line` element.
struct CInfoLine {
  std::string id;
  int train = 0;
  std::vector<int> vagon{3};
  std::vector<double> time{0};  // seconds
  std::optional<std::vector<double>> timeEasy, timeMedium;
  double delay = 0;        // as authored, seconds
  double delayLeadIn = 0;  // seconds the level's lead-in adds for this line; never scaled
  bool skip = false;
  bool reverse = false;
  std::vector<std::string> simafors;  // "x,y" texts in document order
  Race race;
  double leadIn = 0;  // this line's own lead-in, seconds
};

struct CInfoForkBranch {
  std::string begin, end;
};

// One `fork` element.
struct CInfoFork {
  std::string id, sync;
  int lineCount = 0;  // `line` children, valid or not: more than one makes a switch
  std::vector<CInfoForkBranch> lines;
};

// The screen a level is built for, in design units.
struct CScreen {
  double width = 800, height = 600;              // the design area
  double x = 0, y = 0;                           // visible screen starts at (-x, -y)
  double stageWidth = 800, stageHeight = 600;    // visible screen size
  int fps = 60;
  // The application's current screen (800 x 600 at 60 when no application has set it).
  static CScreen Current();
  // The screen of a window of that many pixels, the design area fitted and centred in it.
  static CScreen ForWindow(int aWidth, int aHeight, double aDesignWidth = 800, double aDesignHeight = 600);
};

class CInfoLevel {
 public:
  static constexpr double SCALE = 1.25;
  // Lines longer than this many race points are dropped as malformed.
  static constexpr std::size_t MAX_RACE_POINTS = 200000;
  static constexpr int MAX_VAGON = 60;

  CInfoLevel(const pugi::xml_node& aLevel, bool aExtendLines);
  CInfoLevel(const pugi::xml_node& aLevel, bool aExtendLines, const CScreen& aScreen);

  double iScaleX = SCALE, iScaleY = SCALE;
  double dx = 0, dy = 0;
  bool iAutoPlay = false;
  std::string iRec;
  int iSpeedPlay = 1;
  double iDelayPlay = 0;
  std::optional<std::string> iDiff;
  int iFPS = 60;  // steps per second the level was built for
  CScreen iScreen;  // the screen the level was built for (its lines extended to its edges)

  const std::vector<CInfoLine>& GetListRace() const { return iListRace; }
  const std::vector<CInfoFork>& GetForks() const { return iListFork; }
  std::vector<CInfoSimafor> GetSimafors(int aNumLine) const;
  // The level element as it was read, as XML text.
  const std::string& GetXml() const { return iXml; }
  // Warnings about malformed data met while parsing (each is also logged).
  const std::vector<std::string>& Warnings() const { return iWarnings; }

  static int FindPoint(const Race& aRace, const platform::Point& aPoint);
  static double GetDifficultMutator(int aDifficult);

  // The pieces of a text between separators; an empty text is one empty piece.
  static std::vector<std::string_view> Split(std::string_view aText, char aSep);
  // "x,y" of two finite numbers; false (and p = 0, 0) otherwise.
  static bool ParsePoint(std::string_view aText, platform::Point& p);
  // Numbers of a ";" list; an entry that is not a finite number gives `bad` and clears `ok`.
  static std::vector<double> ParseList(std::string_view aText, double bad, bool& ok);

 private:
  void Parse(const pugi::xml_node& aLevel);
  void SampleLine(const pugi::xml_node& aLine, CInfoLine& line, int index);
  void Extend(const CScreen& s);
  bool ExtendEnd(Race& race, bool atStart, const CScreen& s, int& count, int index);
  static void CalcHeadings(Race& race);
  void Warn(const std::string& msg);
  double Real(const pugi::xml_node& n, const char* name, double def, const std::string& where);
  int Int(const pugi::xml_node& n, const char* name, int def, const std::string& where);

  std::vector<CInfoLine> iListRace;
  std::vector<CInfoFork> iListFork;
  std::vector<std::string> iWarnings;
  std::string iXml;
};

}  // namespace APPLICATION::DATA
