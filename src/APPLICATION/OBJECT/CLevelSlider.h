#pragma once
// The paged scroller of the level selection, with a row of page points below the pages and
// an arrow on each side, both showing the page a move goes to as soon as it starts.
#include <string>
#include <vector>

#include "SDK/BUTTONS/SButtonBitmap.h"
#include "SDK/CONTROLS/PAGESLIDER/SPageSliderBase.h"

namespace APPLICATION::OBJECT {

class CLevelSlider : public SDK::CONTROLS::PAGESLIDER::SPageSliderBase {
  S_CLASS(CLevelSlider, SDK::CONTROLS::PAGESLIDER::SPageSliderBase, "APPLICATION.OBJECT")

  using Faces = std::vector<platform::SRef<SDK::CORE::SBitmap>>;

  using SPageSliderBase::SPageSliderBase;

  // One point per (1 + aSkip)-th page, made of clones of the four template faces.
  void MakePoints(const Faces& aListBD, double dx, double dy, int aSkip = 0, const std::string& aSndId = "");
  void MakeArrow(const Faces& aListLeft, const Faces& aListRight, const std::string& aSndID, double dx = 0,
                 double dy = 0);
  void Free() override;

  const std::vector<platform::SRef<SDK::BUTTONS::SButtonBitmap>>& listPoint() const { return iPoints; }
  platform::SRef<SDK::BUTTONS::SButtonBitmap> btnLeft, btnRight;

 protected:
  void ContinueMovePage() override;
  void GotoPage(int aNumPage, bool aIsDelta = false) override;
  void UpdateArrow();

 private:
  void UpdatePoint();
  void ClickPoint(SDK::BUTTONS::SButton& aBtn);
  void ClickArrow(SDK::BUTTONS::SButton& aBtn);
  static void PlaySound(const std::string& aID);

  std::string iSndID_points, iSndID_arrow;
  std::vector<platform::SRef<SDK::BUTTONS::SButtonBitmap>> iPoints;
};

}  // namespace APPLICATION::OBJECT
