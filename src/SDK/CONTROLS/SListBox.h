#pragma once
#include <vector>

#include "SDK/CORE/SBitmap.h"
#include "SDK/CORE/SSprite.h"
#include "SDK/TEXT/STextField.h"

namespace SDK::CONTROLS {

// A scrolling list of one-line text rows with a fixed number shown, a highlighted row under
// the pointer and one selected row. A subclass makes the rows and decides their looks through
// the draw hooks; the box lays them out, tracks the pointer and never frees a row.
class SListBox : public CORE::SSprite {
  S_CLASS(SListBox, CORE::SSprite, "SDK.CONTROLS")

  using Row = TEXT::STextField;

  SListBox(int numVisible, double stepY, double widthBox);

  void remove(int n);
  void scrollList(int ds);
  void selectLine(int n);
  int isNumSelect() const { return iNumSelect; }
  int getCount() const { return int(iList.size()); }
  double getWidth() const { return iWidthListBox; }
  virtual void Clear();
  void setScroll(int aPos);
  int getScroll() const { return iScroll; }
  int numVisible() const { return iNumVisible; }
  int numLight() const { return iNumLight; }

  void Free() override;

 protected:
  void Construct() override;
  void add(const platform::SRef<Row>& d);
  virtual void drawLight(int n);
  virtual void drawSelect(int n);
  virtual void drawUnselect(int n);

  std::vector<platform::SRef<Row>> iList;
  int iNumVisible;
  double iStepY;
  double iWidthListBox;
  int iScroll = 0;
  int iNumSelect = -1;
  int iNumLight = -1;

 private:
  void LayOut();
  int RowUnderPointer() const;
  void Highlight(int n);
  bool IsRow(int n) const { return n >= 0 && n < int(iList.size()); }
  platform::SRef<CORE::SBitmap> iHitArea;
};

}  // namespace SDK::CONTROLS
