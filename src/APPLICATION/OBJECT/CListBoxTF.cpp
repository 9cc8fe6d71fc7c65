/*
 * Shows selection by restyling the text rows themselves: colour marks the selected row, alpha the
 * lit one.
 */
#include "APPLICATION/OBJECT/CListBoxTF.h"

#include "CGlobal.h"

namespace APPLICATION::OBJECT {

using SDK::TEXT::STextField;

void CListBoxTF::addString(const std::string& s) {
  auto line = platform::Create<STextField>(CGlobal::FONT, iSizeFont, COLOR_NORMAL, STextField::ALIGN_LEFT, getWidth());
  line->_text(s);
  add(line);
}

void CListBoxTF::drawLight(int n) {
  // Changes only the alpha, so a selected row keeps its colour; drawSelect and drawUnselect both
  // restore full alpha.
  if (n >= 0 && n < getCount()) iList[size_t(n)]->_alpha(0.5);
}

void CListBoxTF::drawSelect(int n) {
  if (n < 0 || n >= getCount()) return;
  iList[size_t(n)]->_alpha(1);
  iList[size_t(n)]->_color(COLOR_SELECT);
  // Runs last, when the row already has its selected look; an index out of range never reaches it.
  if (onSelect) onSelect(n);
}

void CListBoxTF::drawUnselect(int n) {
  if (n < 0 || n >= getCount()) return;
  iList[size_t(n)]->_alpha(1);
  iList[size_t(n)]->_color(COLOR_NORMAL);
}

void CListBoxTF::Clear() {
  // The rows are this list's own; the base only takes them out.
  for (auto& line : iList) line->Free();
  // Must follow the loop, which needs the rows still in iList.
  SListBox::Clear();
}

}  // namespace APPLICATION::OBJECT
