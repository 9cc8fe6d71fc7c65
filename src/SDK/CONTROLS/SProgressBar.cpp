/*
 * Keeps a value inside a range and converts it to and from a percentage, with setters funnelling
 * into setValue.
 */
#include "SDK/CONTROLS/SProgressBar.h"

namespace SDK::CONTROLS {

SProgressBar::SProgressBar(double aMin, double aMax) : iMin(aMin), iMax(aMax), iValue(aMin) {}

void SProgressBar::setValue(double aValue) {
  if (aValue < iMin) aValue = iMin;
  if (aValue > iMax) aValue = iMax;
  iValue = aValue;
}

double SProgressBar::getProcent() const {
  if (iMax == iMin) return 0;
  return 100 * (iValue - iMin) / (iMax - iMin);
}

void SProgressBar::setProcent(double aProc) { setIntervalProcess(iMin, iMax, aProc); }

void SProgressBar::setIntervalProcess(double aMin, double aMax, double aProc) {
  // From 20 to 60, 25 percent gives 20 + 25 * 40 / 100 = 30, which setValue then limits to iMin
  // and iMax.
  setValue(aMin + aProc * (aMax - aMin) / 100);
}

void SProgressBar::ChangeRange(double aMin, double aMax, double aValue) {
  iMin = aMin;
  iMax = aMax;
  setValue(aValue);
}

}  // namespace SDK::CONTROLS
