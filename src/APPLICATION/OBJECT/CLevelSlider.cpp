/*
 * Builds the page points and arrows around the base scroller's pages and keeps their enabled state
 * in step with iTopPage. A click ends in GotoPage, which lets the base move first and then
 * refreshes both sets of buttons; ContinueMovePage does the same on each of its calls. The
 * refreshes do nothing while the buttons have not been made.
 */
#include "APPLICATION/OBJECT/CLevelSlider.h"

#include <cmath>

#include "SDK/SOUND/SSoundManager.h"

namespace APPLICATION::OBJECT {

using SDK::BUTTONS::SButton;
using SDK::BUTTONS::SButtonBitmap;

namespace {
// A null face stays null, so the faces after it keep their places in the list.
SButtonBitmap::Face CloneFace(const platform::SRef<SDK::CORE::SBitmap>& aFace) {
  return aFace ? aFace->Clone() : nullptr;
}
std::vector<SButtonBitmap::Face> Clones(const CLevelSlider::Faces& aFaces) {
  std::vector<SButtonBitmap::Face> out;
  for (auto& f : aFaces) out.push_back(CloneFace(f));
  return out;
}
}  // namespace

void CLevelSlider::PlaySound(const std::string& aID) {
  if (!aID.empty() && SDK::SOUND::SSoundManager::isInit()) SDK::SOUND::SSoundManager::instance().PlayTrack(aID);
}

void CLevelSlider::MakePoints(const Faces& aListBD, double dx, double dy, int aSkip, const std::string& aSndId) {
  iSndID_points = aSndId;
  auto click = platform::WeakCallback(this, &CLevelSlider::ClickPoint);
  // A negative skip counts as 0, which keeps the step at least 1 and the loop finite. With 6 pages
  // and a skip of 1 the points stand for pages 0, 2 and 4.
  for (int p = 0; p < iNumPage; p += 1 + std::max(aSkip, 0)) {
    auto point = platform::Create<SButtonBitmap>(Clones(aListBD), click);
    point->_userData(p);
    iLayerButton->addChild(point);
    iPoints.push_back(point);
  }
  // Placing needs the final count, hence the second loop. With one visible page 100 wide, 3 points
  // and dx 20, the points are centred at x 30, 50 and 70.
  const double k = double(iPoints.size());
  for (size_t i = 0; i < iPoints.size(); ++i) {
    auto& point = iPoints[i];
    point->_x(iPageWidth * iNumVisible / 2 - (k - 1) * dx / 2 + double(i) * dx - point->_width() / 2);
    point->_y(iPageHeight + dy);
  }
  UpdatePoint();
}

void CLevelSlider::UpdatePoint() {
  if (iPoints.empty() || iNumVisible <= 0) return;
  // Rounds down to the first page of a screenful: top page 5 with 2 visible gives 4, and the point
  // holding 4 is disabled as the current one.
  int shown = int(std::floor(double(iTopPage) / iNumVisible)) * iNumVisible;
  for (auto& point : iPoints) {
    const auto* page = std::get_if<int>(&point->_userData());
    point->setEnable(!page || *page != shown);
  }
}

void CLevelSlider::ClickPoint(SButton& aBtn) {
  const auto* page = std::get_if<int>(&aBtn._userData());
  GotoPage(page ? *page : 0);
  PlaySound(iSndID_points);
}

void CLevelSlider::MakeArrow(const Faces& aListLeft, const Faces& aListRight, const std::string& aSndID, double dx,
                             double dy) {
  iSndID_arrow = aSndID;
  auto click = platform::WeakCallback(this, &CLevelSlider::ClickArrow);
  btnLeft = platform::Create<SButtonBitmap>(Clones(aListLeft), click);
  btnLeft->_x(-btnLeft->_width() - 10 - dx);
  btnLeft->_y(iPageHeight / 2 - btnLeft->_height() / 2 + dy);
  iLayerButton->addChild(btnLeft);
  btnRight = platform::Create<SButtonBitmap>(Clones(aListRight), click);
  btnRight->_x(iPageWidth * iNumVisible + 10 + dx);
  btnRight->_y(iPageHeight / 2 - btnRight->_height() / 2 + dy);
  iLayerButton->addChild(btnRight);
  UpdateArrow();
}

void CLevelSlider::ClickArrow(SButton& aBtn) {
  // A button other than btnLeft counts as the right arrow. The step is one page, however many are
  // visible.
  GotoPage(&aBtn == btnLeft.get() ? iTopPage - 1 : iTopPage + 1);
  PlaySound(iSndID_arrow);
  UpdateArrow();
}

void CLevelSlider::UpdateArrow() {
  if (!btnLeft || !btnRight) return;
  btnLeft->setEnable(iTopPage > 0);
  // No page at all leaves nowhere to go.
  btnRight->setEnable(iNumPage > 0 && iTopPage < iNumPage - 1 - (iNumVisible - 1));
}

void CLevelSlider::GotoPage(int aNumPage, bool aIsDelta) {
  // The base goes first because both updates read iTopPage.
  SPageSliderBase::GotoPage(aNumPage, aIsDelta);
  UpdatePoint();
  UpdateArrow();
}

void CLevelSlider::ContinueMovePage() {
  SPageSliderBase::ContinueMovePage();
  UpdatePoint();
  UpdateArrow();
}

void CLevelSlider::Free() {
  for (auto& point : iPoints) point->Free();
  iPoints.clear();
  if (btnLeft) btnLeft->Free();
  if (btnRight) btnRight->Free();
  SPageSliderBase::Free();
}

}  // namespace APPLICATION::OBJECT
