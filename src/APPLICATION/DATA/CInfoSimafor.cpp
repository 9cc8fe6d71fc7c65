/*
 * Reads a semaphore's "x,y" text and moves it into design units; CInfoLevel::GetSimafors then
 * fills in the snapped place.
 */
#include "APPLICATION/DATA/CInfoSimafor.h"

#include "APPLICATION/DATA/CInfoLevel.h"

namespace APPLICATION::DATA {

CInfoSimafor::CInfoSimafor(std::string_view aText, double aScaleX, double aScaleY, double aDX, double aDY) {
  platform::Point p;
  valid = CInfoLevel::ParsePoint(aText, p);
  iPosFind = {p.x * aScaleX + aDX, p.y * aScaleY + aDY};
}

}  // namespace APPLICATION::DATA
