#pragma once
// The player list: a list box of names in the game's face and colours.
#include <functional>
#include <string>

#include "SDK/CONTROLS/SListBox.h"

namespace APPLICATION::OBJECT {

class CListBoxTF : public SDK::CONTROLS::SListBox {
  S_CLASS(CListBoxTF, SDK::CONTROLS::SListBox, "APPLICATION.OBJECT")

  static constexpr uint32_t COLOR_NORMAL = 0x3B2616;
  static constexpr uint32_t COLOR_SELECT = 0xFFD361;

  CListBoxTF(int numVisible, double stepY, double widthBox, int a_size_font)
      : SListBox(numVisible, stepY, widthBox), iSizeFont(a_size_font) {}

  void addString(const std::string& s);
  const platform::SRef<Row>& row(int n) const { return iList.at(size_t(n)); }
  void Clear() override;

  // Called with the row a touch or the owner selected.
  std::function<void(int)> onSelect;

 protected:
  void drawLight(int n) override;
  void drawSelect(int n) override;
  void drawUnselect(int n) override;

 private:
  int iSizeFont;
};

}  // namespace APPLICATION::OBJECT
