/*
 * Builds the bar from separate pictures and lays the fill out anew on every setValue. Each piece
 * may be missing, and the layout then skips it.
 */
#include "APPLICATION/OBJECT/CViewLoader.h"

#include <cmath>

#include "SDK/LOADER/SResource.h"

namespace APPLICATION::OBJECT {

namespace {
platform::SRef<SDK::CORE::SBitmap> Piece(const std::string& aID) {
  auto* res = SDK::LOADER::SResource::instance();
  return res ? res->GetBitmap(aID) : nullptr;
}
}  // namespace

void CViewLoader::Construct() {
  SProgressBar::Construct();
  iLayerFill = platform::Create<SDK::CORE::SSprite>();
  iLayerBorder = platform::Create<SDK::CORE::SSprite>();
  addChild(iLayerFill);
  addChild(iLayerBorder);
  if (auto border = Piece("border_loader")) iLayerBorder->addChild(border);
  iLeft = Piece("fill_left");
  iRight = Piece("fill_right");
  iMiddle = Piece("fill_middle");
  for (auto* p : {&iLeft, &iRight, &iMiddle})
    if (*p) iLayerFill->addChild(*p);
  // The natural widths must be read before setValue resizes the pieces. They are static, so the
  // latest bar built sets them for all bars.
  WIDTH_LEFT = iLeft ? iLeft->_width() : 0;
  WIDTH_RIGHT = iRight ? iRight->_width() : 0;
  setValue(getValue());
}

void CViewLoader::setValue(double aValue) {
  SProgressBar::setValue(aValue);
  const double f = std::round(WIDTH * getProcent() / 100);
  const double wl = WIDTH_LEFT, wr = WIDTH_RIGHT;
  if (f >= wl + wr) {
    if (iLeft) {
      iLeft->_width(wl);
      iLeft->_x(TOP_LEFT_X);
      iLeft->_y(TOP_LEFT_Y);
    }
    if (iMiddle) {
      iMiddle->visible(true);
      // The extra unit runs under the right piece and covers the seam. With ends 10 wide at 50
      // percent, f is 153: the middle spans x 32 to 166 and the right piece starts at 165.
      iMiddle->_width(f - wl - wr + 1);
      iMiddle->_x(TOP_LEFT_X + wl);
      iMiddle->_y(TOP_LEFT_Y);
    }
    if (iRight) {
      iRight->_width(wr);
      iRight->_x(TOP_LEFT_X + f - wr);
      iRight->_y(TOP_LEFT_Y);
    }
  } else {
    if (iLeft) {
      iLeft->_width(f / 2);
      iLeft->_x(TOP_LEFT_X);
      iLeft->_y(TOP_LEFT_Y);
    }
    if (iRight) {
      iRight->_width(f / 2);
      iRight->_x(TOP_LEFT_X + f / 2);
      iRight->_y(TOP_LEFT_Y);
    }
    // Hidden here, so the wide branch has to show it again.
    if (iMiddle) iMiddle->visible(false);
  }
}

}  // namespace APPLICATION::OBJECT
