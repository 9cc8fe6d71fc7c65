/*
 * Groups two picture buttons, a CSliderV and a reference to a page slider, which arrives through
 * SetLinkPageSlider and not through a constructor. Callers can reach the controls through the
 * accessors, while the handlers for them stay private.
 */
#pragma once
// The scroll bar of the high-score list: page buttons and a slider linked to the list shown.
#include "APPLICATION/OBJECT/CSliderV.h"
#include "SDK/BUTTONS/SButtonBitmap.h"
#include "SDK/CONTROLS/PAGESLIDER/SPageSliderBase.h"
#include "SDK/CORE/SSprite.h"

namespace APPLICATION::OBJECT {

class CHighScoreSlider : public SDK::CORE::SSprite {
  S_CLASS(CHighScoreSlider, SDK::CORE::SSprite, "APPLICATION.OBJECT")

  static constexpr int NUM_VISIBLE = 11;

  void SetLinkPageSlider(const platform::SRef<SDK::CONTROLS::PAGESLIDER::SPageSliderBase>& aPageSlider);
  void Free() override;

  const platform::SRef<SDK::BUTTONS::SButtonBitmap>& btnUp() const { return iUp; }
  const platform::SRef<SDK::BUTTONS::SButtonBitmap>& btnDown() const { return iDown; }
  const platform::SRef<CSliderV>& slider() const { return iSlider; }
  // Hands out a bare pointer, null while iLink is empty. It does not keep the page slider alive,
  // so use it at once and do not store it.
  SDK::CONTROLS::PAGESLIDER::SPageSliderBase* linked() const { return iLink.get(); }

 protected:
  void Construct() override;

 private:
  void OnPage(SDK::BUTTONS::SButton& b);
  void OnSlider();
  void OnViewMoved();

  platform::SRef<SDK::BUTTONS::SButtonBitmap> iUp, iDown;
  platform::SRef<CSliderV> iSlider;
  platform::SRef<SDK::CONTROLS::PAGESLIDER::SPageSliderBase> iLink;
  bool iFollowing = false;
};

}  // namespace APPLICATION::OBJECT
