#pragma once
// The loading screen's bar: a border over a fill of a left piece, a stretched middle piece
// and a right piece; a fill narrower than the two end pieces shows them squeezed side by side.
#include "SDK/CONTROLS/SProgressBar.h"
#include "SDK/CORE/SBitmap.h"

namespace APPLICATION::OBJECT {

class CViewLoader : public SDK::CONTROLS::SProgressBar {
  S_CLASS(CViewLoader, SDK::CONTROLS::SProgressBar, "APPLICATION.OBJECT")

 public:
  static constexpr double TOP_LEFT_X = 22;
  static constexpr double TOP_LEFT_Y = 9;
  static constexpr double WIDTH = 306;
  // Natural widths of the end pieces, taken whenever a bar is built.
  static inline double WIDTH_LEFT = 0;
  static inline double WIDTH_RIGHT = 0;

  CViewLoader() : SProgressBar(0, 100) {}
  void setValue(double aValue) override;

  const platform::SRef<SDK::CORE::SBitmap>& left() const { return iLeft; }
  const platform::SRef<SDK::CORE::SBitmap>& middle() const { return iMiddle; }
  const platform::SRef<SDK::CORE::SBitmap>& right() const { return iRight; }

 protected:
  void Construct() override;

 private:
  platform::SRef<SDK::CORE::SSprite> iLayerFill, iLayerBorder;
  platform::SRef<SDK::CORE::SBitmap> iLeft, iMiddle, iRight;
};

}  // namespace APPLICATION::OBJECT
