/*
 * Shows a button's state by switching the visibility of faces and caption fields that are already
 * children. setState passes the change to SButton, then Show hides the old slot and reveals the
 * new one. ScaleHitArea and InitTextField can be called again, each putting new objects in place
 * of its earlier ones. Both measure face 0 and do nothing without it.
 */
#include "SDK/BUTTONS/SButtonBitmap.h"

#include "SDK/CORE/SApplication.h"
#include "SDK/CORE/SBitmap.h"

namespace SDK::BUTTONS {

using platform::SRef;
using TEXT::STextField;

namespace {
// Null for an empty face or one that is no IDisplay, so callers test the result.
CORE::IDisplay* Display(const SButtonBitmap::Face& f) { return dynamic_cast<CORE::IDisplay*>(f.get()); }
}  // namespace

SButtonBitmap::SButtonBitmap(std::vector<Face> aListImage, Callback aFuncPress, Callback aFuncDown, Callback aFuncUp,
                             Callback aFuncOut, Callback aFuncOver)
    : SButton(std::move(aFuncPress), std::move(aFuncDown), std::move(aFuncUp), std::move(aFuncOut),
              std::move(aFuncOver)),
      iListImage(std::move(aListImage)) {}

void SButtonBitmap::Construct() {
  for (auto& f : iListImage)
    if (f) f->visible(false);
  // The over face is always the out face.
  if (iListImage.size() >= 2) iListImage[1] = iListImage[0];
  SButton::Construct();
  for (size_t i = 0; i < iListImage.size(); ++i)
    if (iListImage[i] && (i != 1 || iListImage.size() < 2)) addChild(iListImage[i]);
  // The shared slot-0 face went in once; it shows the out state.
  RefreshView();
}

// States past the end use the last slot: with three faces, state 3 shows slot 2. STATE_NONE is
// negative and shows nothing.
void SButtonBitmap::Show(int s, bool v) {
  if (s < 0) return;
  if (!iListImage.empty()) {
    auto& f = iListImage[std::min<size_t>(size_t(s), iListImage.size() - 1)];
    if (f) f->visible(v);
  }
  if (!iListText.empty()) {
    auto& t = iListText[std::min<size_t>(size_t(s), iListText.size() - 1)];
    if (t) t->visible(v);
  }
}

void SButtonBitmap::setState(int aState) {
  if (aState == iState) return;
  int old = iState;
  SButton::setState(aState);
  // The button may have been freed by the time the base call returns.
  if (isFree) return;
  // Hide first, then show: out and over share one face, and the other order would leave it hidden.
  Show(old, false);
  Show(iState, true);
}

void SButtonBitmap::RefreshView() { Show(iState, true); }

void SButtonBitmap::ScaleHitArea(double aScaleX, double aScaleY) {
  if (iListImage.empty() || !iListImage[0]) return;
  auto* face = Display(iListImage[0]);
  double w = face ? face->_width() : iListImage[0]->width() / CORE::SApplication::SCALE;
  double h = face ? face->_height() : iListImage[0]->height() / CORE::SApplication::SCALE;
  if (iHitArea) iHitArea->removeFromParent();
  iHitArea = platform::Create<CORE::SSprite>();
  AddDispose(iHitArea);
  if (auto* app = CORE::SApplication::sInstance) {
    if (auto blocker = app->MakeBlocker()) {
      AddDispose(blocker);
      iHitArea->addChild(blocker);
      blocker->_width(w * aScaleX);
      blocker->_height(h * aScaleY);
    }
  }
  iHitArea->_alpha(0);
  // Centres the area on the face: width 100 and scale 1.2 give 120 wide at x = 50 - 60 = -10.
  iHitArea->_x(w / 2 - (w * aScaleX) / 2);
  iHitArea->_y(h / 2 - (h * aScaleY) / 2);
  addChild(iHitArea);
  setHit(iHitArea.get());
}

void SButtonBitmap::InitTextField(const std::vector<std::string>& listFont, const std::vector<int>& listSize,
                                  const std::vector<uint32_t>& listColor, const std::vector<double>& listDx,
                                  const std::vector<double>& listDy, int aAlign, double aAutoSize,
                                  const std::vector<bool>& listBold) {
  if (iListImage.empty() || !iListImage[0]) return;
  // A field shared by several slots comes up once for each of them; the _isRunDispose test skips
  // one already disposed.
  for (auto& t : iListText) {
    if (!t || t->_isRunDispose()) continue;
    t->removeFromParent();
    RemoveFromDispose(t.get());
    t->Free();
  }
  iListText.clear();
  auto* face = Display(iListImage[0]);
  const double w = face ? face->_width() : 0, h = face ? face->_height() : 0;
  const bool autoSize = aAutoSize > 0;
  std::string font;
  int size = 14;
  uint32_t color = 0;
  double dx = 0, dy = 0;
  bool bold = false;
  SRef<STextField> last;
  std::tuple<std::string, int, uint32_t, double, double, bool> lastSettings;
  // A list that runs short keeps its last value, and a slot with the same settings as the one
  // before shares its field. Sizes {20, 24} with three faces give slot 0 a field of 20 and slots 1
  // and 2 one field of 24.
  for (size_t i = 0; i < iListImage.size(); ++i) {
    if (i < listFont.size()) font = listFont[i];
    if (i < listSize.size()) size = listSize[i];
    if (i < listColor.size()) color = listColor[i];
    if (i < listDx.size()) dx = listDx[i];
    if (i < listDy.size()) dy = listDy[i];
    if (i < listBold.size()) bold = listBold[i];
    auto settings = std::make_tuple(font, size, color, dx, dy, bold);
    if (i == 0 || settings != lastSettings) {
      last = platform::Create<STextField>(font, size, color, aAlign, w, STextField::TYPE_DYNAMIC, h, autoSize,
                                          autoSize ? aAutoSize : 0.9);
      last->visible(false);
      if (bold) last->_bold(true);
      last->_x(last->_x() + dx);
      last->_y(last->_y() + dy);
      addChild(last);
      AddDispose(last);
      lastSettings = settings;
    }
    iListText.push_back(last);
  }
  // New fields start hidden, so the one for the current state has to be shown here.
  RefreshView();
}

// Reaches the fields that exist now. InitTextField does not copy iCaption into new ones, so set
// the caption after it.
void SButtonBitmap::_caption(const std::string& v) {
  SButton::_caption(v);
  for (auto& t : iListText)
    if (t) t->_text(v);
}

}  // namespace SDK::BUTTONS
