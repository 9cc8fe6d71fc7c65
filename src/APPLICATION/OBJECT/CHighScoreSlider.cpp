/*
 * Ties a vertical slider and two page buttons to a linked page slider, in both directions.
 * Dragging the slider scrolls the view through OnSlider, and a moving view sets the slider through
 * OnViewMoved, with iFollowing breaking the loop between them. Until SetLinkPageSlider supplies a
 * view, the handlers return without effect.
 */
#include "APPLICATION/OBJECT/CHighScoreSlider.h"

#include "SDK/LOADER/SResource.h"

namespace APPLICATION::OBJECT {

using SDK::BUTTONS::SButton;
using SDK::BUTTONS::SButtonBitmap;

namespace {
platform::SRef<SButtonBitmap> PageButton(const std::string& aName, SButton::Callback aPress) {
  auto* res = SDK::LOADER::SResource::instance();
  auto out = res ? res->GetBitmap(aName + "_out") : nullptr;
  auto over = res ? res->GetBitmap(aName + "_over") : nullptr;
  // Both pictures are required. The over picture also serves as the down face and the out picture
  // as the disabled one.
  if (!out || !over) return nullptr;
  return platform::Create<SButtonBitmap>(std::vector<SButtonBitmap::Face>{out, over, over, out}, std::move(aPress));
}
}  // namespace

void CHighScoreSlider::Construct() {
  SSprite::Construct();
  auto page = platform::WeakCallback(this, [](CHighScoreSlider* s, SButton& b) { s->OnPage(b); });
  iUp = PageButton("hg_up", page);
  iDown = PageButton("hg_down", page);
  for (auto* b : {&iUp, &iDown})
    if (*b) {
      addChild(*b);
      AddDispose(*b);
    }
  // Either button may be null when its pictures are missing; the slider works without them.
  if (iDown) iDown->Pos(0, 205);
  iSlider = platform::Create<CSliderV>(0, 100, platform::WeakCallback(this, [](CHighScoreSlider* s, SDK::CONTROLS::SSlider*) {
                                         s->OnSlider();
                                       }));
  iSlider->_x(10);
  iSlider->_y(60);
  addChild(iSlider);
  AddDispose(iSlider);
}

void CHighScoreSlider::SetLinkPageSlider(const platform::SRef<SDK::CONTROLS::PAGESLIDER::SPageSliderBase>& aPageSlider) {
  // The replaced view must drop its callback, or its moves would still shift this slider.
  if (iLink && iLink != aPageSlider) iLink->SetLinkFuncMovePage(nullptr);
  iLink = aPageSlider;
  bool scrolls = false;
  if (iLink) {
    iLink->SetLinkFuncMovePage(platform::WeakCallback(this, [](CHighScoreSlider* s) { s->OnViewMoved(); }));
    // The controls show only when there are more pages than fit in view.
    scrolls = iLink->numPage() > iLink->numVisible();
    OnViewMoved();
  }
  for (SDK::CORE::SSprite* part : {static_cast<SDK::CORE::SSprite*>(iUp.get()), static_cast<SDK::CORE::SSprite*>(iDown.get()),
                                   static_cast<SDK::CORE::SSprite*>(iSlider.get())})
    if (part) part->visible(scrolls);
}

void CHighScoreSlider::OnSlider() {
  // The slider follows the view too: its own change must not move the view back.
  if (!iLink || iFollowing) return;
  // The slider runs from 0 to 100 and the view from 0 to 1: a value of 25 scrolls to 0.25.
  iLink->ScrollPos(iSlider->getValue() / 100);
}

void CHighScoreSlider::OnViewMoved() {
  if (!iLink || !iSlider) return;
  // Has to be set before setValue, whose change can call OnSlider.
  iFollowing = true;
  iSlider->setValue(iLink->ScrollPos() * 100);
  iFollowing = false;
}

void CHighScoreSlider::OnPage(SButton& b) {
  if (!iLink) return;
  // The sender is recognised by address: iUp goes back NUM_VISIBLE pages, the other button
  // forward.
  const int step = &b == iUp.get() ? -NUM_VISIBLE : NUM_VISIBLE;
  iLink->topPage(iLink->topPage() + step);
}

void CHighScoreSlider::Free() {
  // Unhooked before the reference is dropped, since the view may outlive this control.
  if (iLink) iLink->SetLinkFuncMovePage(nullptr);
  iLink.reset();
  SSprite::Free();
}

}  // namespace APPLICATION::OBJECT
