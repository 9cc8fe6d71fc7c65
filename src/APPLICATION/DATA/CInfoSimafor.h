#pragma once
#include <string_view>

#include "platform/Geometry.h"

namespace APPLICATION::DATA {

// One semaphore place snapped onto its line's race.
class CInfoSimafor {
 public:
  // `aText` is "x,y" in level units; the factors and shifts are the level's design-unit ones.
  CInfoSimafor(std::string_view aText, double aScaleX, double aScaleY, double aDX, double aDY);

  platform::Point iPosFind;
  int n = 0;
  double u = 0;
  platform::Point iPosEnd;
  // False when the text did not hold two finite numbers (the place then reads as 0, 0).
  bool valid = true;
};

}  // namespace APPLICATION::DATA
