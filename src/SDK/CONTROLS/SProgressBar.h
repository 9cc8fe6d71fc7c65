#pragma once
#include "SDK/CORE/SSprite.h"

namespace SDK::CONTROLS {

// A value held inside a range, with conversions to and from a percentage. It draws nothing;
// a subclass that draws lays its images out in its own setValue.
class SProgressBar : public CORE::SSprite {
  S_CLASS(SProgressBar, CORE::SSprite, "SDK.CONTROLS")

  explicit SProgressBar(double aMin = 0, double aMax = 100);

  // Every change of the value goes through here, so an override sees each one.
  virtual void setValue(double aValue);
  double getValue() const { return iValue; }
  // 0 for a range whose bounds are equal.
  double getProcent() const;
  void setProcent(double aProc);
  double getMin() const { return iMin; }
  double getMax() const { return iMax; }
  void setIntervalProcess(double aMin, double aMax, double aProc);
  void ChangeRange(double aMin, double aMax, double aValue);

 protected:
  double iMin, iMax, iValue;
};

}  // namespace SDK::CONTROLS
