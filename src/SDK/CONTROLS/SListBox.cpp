/*
 * Shows a window of rows cut from a longer list, with one row lit under the pointer and one
 * selected. Pointer events go through RowUnderPointer, which yields an index into iList, and then
 * to Highlight or selectLine, which repaint the rows through the draw hooks. Adding, removing and
 * scrolling end in LayOut, which alone decides which rows are visible and where they stand. In
 * iNumSelect and iNumLight, -1 means no row.
 */
#include "SDK/CONTROLS/SListBox.h"

#include <algorithm>
#include <cmath>

#include "SDK/CORE/SApplication.h"

namespace SDK::CONTROLS {

using CORE::SApplication;
using CORE::SEventName;

SListBox::SListBox(int numVisible, double stepY, double widthBox)
    : iNumVisible(numVisible), iStepY(stepY), iWidthListBox(widthBox) {}

void SListBox::Construct() {
  SSprite::Construct();
  addEventListener(SEventName::MOUSE_DOWN,
                   platform::WeakCallback(this, [](SListBox* s, platform::Event&) { s->selectLine(s->RowUnderPointer()); }));
  addEventListener(SEventName::ROLL_OUT, platform::WeakCallback(this, [](SListBox* s, platform::Event&) { s->Highlight(-1); }));
  addEventListener(SEventName::MOUSE_MOVE,
                   platform::WeakCallback(this, [](SListBox* s, platform::Event&) { s->Highlight(s->RowUnderPointer()); }));
  // An invisible area under the rows, so that the whole box answers the pointer.
  if (SApplication::sInstance) iHitArea = SApplication::sInstance->MakeBlocker();
  // MakeBlocker gives null until the application has its blocker bitmap; the box is then built
  // without a hit area.
  if (iHitArea) {
    iHitArea->_alpha(0);
    iHitArea->_width(iWidthListBox);
    iHitArea->_height(iNumVisible * iStepY);
    addChildAt(iHitArea, 0);
    AddDispose(iHitArea);
  }
}

void SListBox::add(const platform::SRef<Row>& d) {
  if (!d) return;
  iList.push_back(d);
  addChild(d);
  LayOut();
}

void SListBox::remove(int n) {
  if (!IsRow(n)) return;
  if (n == iNumSelect) iNumSelect = -1;
  auto row = iList[size_t(n)];
  if (row->parent() == this) removeChild(row.get());
  iList.erase(iList.begin() + n);
  // The first row shown stays where it was; only a list scrolled past its last row comes back.
  if (iScroll > 0 && iScroll >= getCount()) iScroll = std::max(0, getCount() - iNumVisible);
  LayOut();
}

void SListBox::scrollList(int ds) {
  iScroll += ds;
  // The order of the two limits matters: 3 rows with 5 visible give -2 here, and the next check
  // brings that back to 0.
  if (iScroll > getCount() - iNumVisible) iScroll = getCount() - iNumVisible;
  if (iScroll < 0) iScroll = 0;
  LayOut();
}

void SListBox::setScroll(int aPos) {
  iScroll = 0;
  scrollList(aPos);
}

void SListBox::selectLine(int n) {
  if (!IsRow(n) || n == iNumSelect) return;
  iNumSelect = n;
  for (int i = 0; i < getCount(); ++i) {
    if (i == n)
      drawSelect(i);
    else
      drawUnselect(i);
  }
}

void SListBox::Highlight(int n) {
  // Mouse moves within one row stop here, so the rows are repainted only when the row changes.
  if (n == iNumLight) return;
  iNumLight = n;
  for (int i = 0; i < getCount(); ++i) {
    // The selected row keeps its selected look under the pointer.
    if (i == iNumSelect) continue;
    if (i == n)
      drawLight(i);
    else
      drawUnselect(i);
  }
}

int SListBox::RowUnderPointer() const {
  double s = std::floor(_mouseY() / iStepY);
  // The negated test also turns away NaN. With a step of 20, a pointer at 45 gives s = 2, and a
  // scroll of 3 makes that row 5.
  if (!(s >= 0) || s >= getCount()) return -1;
  return int(s) + iScroll;
}

void SListBox::LayOut() {
  int shown = 0;
  for (int i = 0; i < getCount(); ++i) {
    auto& row = iList[size_t(i)];
    if (i >= iScroll && shown < iNumVisible) {
      row->_y(shown * iStepY);
      row->visible(true);
      ++shown;
    } else {
      row->visible(false);
    }
  }
}

void SListBox::drawLight(int n) {
  if (IsRow(n)) iList[size_t(n)]->_alpha(0.25);
}
void SListBox::drawSelect(int n) {
  if (IsRow(n)) iList[size_t(n)]->_alpha(0.5);
}
void SListBox::drawUnselect(int n) {
  if (IsRow(n)) iList[size_t(n)]->_alpha(1);
}

void SListBox::Clear() {
  for (auto& row : iList)
    if (row->parent() == this) removeChild(row.get());
  iList.clear();
  iScroll = 0;
  iNumSelect = -1;
  iNumLight = -1;
}

void SListBox::Free() {
  removeEventListener(SEventName::MOUSE_DOWN);
  removeEventListener(SEventName::ROLL_OUT);
  removeEventListener(SEventName::MOUSE_MOVE);
  Clear();
  SSprite::Free();
}

}  // namespace SDK::CONTROLS
