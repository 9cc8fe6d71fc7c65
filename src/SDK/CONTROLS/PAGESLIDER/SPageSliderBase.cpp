/*
 * Scrolls a strip of pages by moving iLayerImage inside a clipped mask layer. A press records the
 * pointer and layer positions, OnEnterFrame moves the layer while flag_drag is set, and OnMouseUp
 * picks a click, a throw or a snap. These end in TweenPage, which runs the layer to iPosReturn
 * while flag_return is set. After moves and edits, RefreshVisiblePages hides far pages and
 * announces new ones. Edits of the page list update the counts first, then the layout, then
 * visibility and scroll position, because each step reads the one before.
 */
#include "SDK/CONTROLS/PAGESLIDER/SPageSliderBase.h"

#include <algorithm>
#include <cmath>

#include "SDK/CORE/SApplication.h"
#include "SDK/DEBUG/SLoger.h"
#include "platform/Platform.h"

namespace SDK::CONTROLS::PAGESLIDER {

using ANIMATORS::STransit;
using ANIMATORS::STween;
using CORE::SApplication;
using CORE::SEventName;
using CORE::SSprite;
using DEBUG::SLoger;
using platform::Create;
using platform::SRef;
using platform::classic::NativeStage;

namespace {
// Drops the trailing zeros of the six decimals that to_string writes: 12.500000 gives 12.5. The
// search stops at the point, so 100.000000 becomes 100 and not 1.
std::string Num(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
// Halves go up for negative values too: -2.5 gives -2, where std::round gives -3.
int RoundHalfUp(double v) { return int(std::floor(v + 0.5)); }
}  // namespace

// The content is used at once, so it must not be null. It stays hidden until a refresh or an edit
// shows it.
QPageItem::QPageItem(SRef<SSprite> aContent, double aLength, bool aVertical)
    : content(std::move(aContent)), iLength(aLength), iVertical(aVertical) {
  content->visible(false);
}

SPageSliderBase::SPageSliderBase(double aPageWidth, double aPageHeight, PageList aListPage, bool aIsVertical,
                                 int aNumVisible, Func aFuncClick)
    : iPageWidth(aPageWidth),
      iPageHeight(aPageHeight),
      iVisibleDefault(aNumVisible),
      iPageLength(aIsVertical ? aPageHeight : aPageWidth),
      iInitialPages(std::move(aListPage)),
      iFuncClick(std::move(aFuncClick)),
      isVertical(aIsVertical) {}

void SPageSliderBase::Construct() {
  SSprite::Construct();
  iNumPage = int32_t(iInitialPages.size());
  // The window never holds more pages than there are; iVisibleDefault keeps the wanted number for
  // when pages are added.
  iNumVisible = std::min(iVisibleDefault, iNumPage);

  iLayerMask = Create<SSprite>();
  addChild(iLayerMask);
  iLayerImage = Create<SSprite>();
  iLayerMask->addChild(iLayerImage);
  iLayerButton = Create<SSprite>();
  addChild(iLayerButton);

  for (auto& page : iInitialPages) {
    auto item = std::make_shared<QPageItem>(page, iPageLength, isVertical);
    iLayerImage->addChild(page);
    iListItem.push_back(item);
    iListAll.push_back(item);
  }
  iInitialPages.clear();
  AlignDefault();

  // A press anywhere on the strip, also between page contents, starts a drag.
  if (SApplication::sInstance) {
    if (auto hit = SApplication::sInstance->MakeBlocker()) {
      hit->_alpha(0);
      hit->_width(isVertical ? iPageWidth : iPageWidth * iNumPage);
      hit->_height(isVertical ? iPageHeight * iNumPage : iPageHeight);
      // Index 0 puts the blocker behind the pages, so it does not cover their contents.
      iLayerImage->addChildAt(hit, 0);
    }
  }

  // The mask is larger than the window, so parts of pages that stick out are not cut: 50 on each
  // side across the strip, and a third of a page height or half a page width at each end. One
  // vertical page of 300x240 gives x -50, y -80 and size 400x400.
  if (isVertical) {
    double mx = 50, my = iPageHeight / 3;
    ApplyMask(-mx, -my, iPageWidth + 2 * mx, iPageHeight * iNumVisible + 2 * my);
  } else {
    double mx = iPageWidth / 2, my = 50;
    ApplyMask(-mx, -my, iPageWidth * iNumVisible + 2 * mx, iPageHeight + 2 * my);
  }
  touchEnable(true);

  // A slider already on the stage gets no further event for it, so the first refresh runs
  // directly. Otherwise the listener removes itself and runs once.
  if (stage()) {
    OnAddedToStage();
  } else {
    addEventListener(SEventName::ADDED_TO_STAGE, platform::WeakCallback(this, [](SPageSliderBase* s, platform::Event&) {
                       s->removeEventListener(SEventName::ADDED_TO_STAGE);
                       s->OnAddedToStage();
                     }));
  }
}

void SPageSliderBase::OnAddedToStage() { RefreshVisiblePages(); }

void SPageSliderBase::AlignDefault() {
  for (size_t i = 0; i < iListItem.size(); ++i) iListItem[i]->pos(double(i) * iPageLength);
  iDeltaLength = 0;
}

void SPageSliderBase::ApplyMask(double a_x, double a_y, double a_width, double a_height) {
  iLayerMask->_scrollRect(std::make_shared<platform::Rect>(platform::Rect{a_x, a_y, a_width, a_height}));
  SLoger::LOG("SPageSliderBase.ApplyMask -> x = " + Num(a_x) + ", y = " + Num(a_y) + ", size = " + Num(a_width) + "x" +
              Num(a_height));
}

void SPageSliderBase::AddImageMask(const SRef<CORE::SBitmap>& a_mask) {
  if (!a_mask) return;
  // The picture lies over the strip and could otherwise take the presses meant for it.
  a_mask->_mouseEnabled(false);
  iLayerMask->addChild(a_mask);
  AddDispose(a_mask);
}

void SPageSliderBase::LayerPos(double v) {
  if (isVertical)
    iLayerImage->_y(v);
  else
    iLayerImage->_x(v);
}

double SPageSliderBase::lengthAll() const {
  if (iListItem.empty()) return 0;
  return iListItem.back()->pos() + iListItem.back()->length();
}

// Finds the page whose start is nearest to the scroll offset, relying on positions that rise along
// the list. With pages of 100 and the layer at -140, page 2 is 60 away and page 1 is 40 away, so
// the result is 1; at -150 the tie gives 2. An offset past the last page start falls through to
// the final return, which is 0 for an empty strip.
int SPageSliderBase::CalculateTopPage() const {
  double o = -LayerPos();
  for (size_t i = 0; i < iListItem.size(); ++i) {
    double p = iListItem[i]->pos();
    if (p < o) continue;
    // A tie goes to the page at or after the offset.
    if (i > 0 && std::abs(p - o) > std::abs(iListItem[i - 1]->pos() - o)) return int(i) - 1;
    return int(i);
  }
  return iNumPage - iNumVisible;
}

// Adds lengths from the end until they fill the window; that page is the last one that can stand
// on top. Five pages of 100 in a window of 200 give page 3. A strip shorter than the window gives
// 0.
int SPageSliderBase::CalcLastTopPage() const {
  double sum = 0;
  for (int i = int(iListItem.size()) - 1; i >= 0; --i) {
    sum += iListItem[size_t(i)]->length();
    if (sum >= lengthVisible()) return i;
  }
  return 0;
}

// Returns a layer position, so it is zero or negative, and stops where the strip's end meets the
// window's end. With five pages of 100 and a window of 200, page 1 gives -100, while page 4 gives
// -300 instead of -400. A strip that fits the window stays at 0.
double SPageSliderBase::CalculatePosPage(int aNumPage) {
  double all = lengthAll();
  if (iListItem.empty() || all <= lengthVisible()) return 0;
  int n = std::clamp(aNumPage, 0, iNumPage - 1);
  double range = all - lengthVisible();
  double p = iListItem[size_t(n)]->pos();
  return p >= range ? -range : -p;
}

void SPageSliderBase::OnPress() {
  iPosClick = {_mouseX(), _mouseY()};
  iPosImage = {iLayerImage->_x(), iLayerImage->_y()};
  flag_drag = true;
  // A tween left running would go on moving the layer against the drag.
  StopPageTween();
  iTimeClick = platform::Platform::Now();
  iDragOffset = 0;
  iLastPosition.clear();
}

void SPageSliderBase::StopPageTween() {
  flag_return = false;
  if (iLayerImage) STween::StopTween(iLayerImage);
}

// The layer is placed from the positions stored at the press, not step by step, so no rounding
// error builds up.
void SPageSliderBase::AnimateDragPage() {
  double d = PointerAxis() - ClickAxis();
  LayerPos((isVertical ? iPosImage.y : iPosImage.x) + d);
  // Keeps the largest distance reached, so a drag out and back to its start does not count as a
  // click.
  if (std::abs(d) > iDragOffset) iDragOffset = int32_t(std::trunc(std::abs(d)));
  iLastPosition.push_back(int32_t(std::trunc(LayerPos())));
  // Five positions give at most four steps for the speed in ContinueMovePage.
  if (int(iLastPosition.size()) > NUM_CALC_SPEED) iLastPosition.erase(iLastPosition.begin());
}

void SPageSliderBase::OnMouseUp() {
  // The listener sits on the stage, so releases that belong to no drag of this slider arrive too.
  if (!flag_drag) return;
  // Must come before GotoPage, which returns at once during a drag.
  flag_drag = false;
  iTopPage = std::clamp(CalculateTopPage(), 0, std::max(0, iNumPage - 1));
  int held = platform::Platform::Now() - iTimeClick;
  // Held under 500 with under 15 of movement is a click, the same time with more movement is a
  // throw, and a longer hold snaps to the nearest page. The click callback comes after GotoPage
  // because it may free the slider.
  if (held < TIME_CLICK && iDragOffset < DRAG_OFFSET) {
    GotoPage(iTopPage);
    OnClick();
  } else if (held < TIME_CLICK) {
    ContinueMovePage();
  } else {
    GotoPage(iTopPage);
  }
}

// Both callbacks run from a copy: one that frees the slider drops the slider's own.
void SPageSliderBase::OnClick() {
  if (auto fn = iFuncClick) fn();
}

// Estimates where the strip would coast to and tweens to a page near there. Take pages of 300, FPS
// 60, L = -350 and steps of 10 towards the left: F is 30, P is -650 and -P / 300 rounds to page 2.
// R is then -600, s is 250 / 300 = 0.83, and the tween time is about 0.42.
void SPageSliderBase::ContinueMovePage() {
  double v = 0;
  if (iLastPosition.size() >= 2) {
    double sum = 0;
    for (size_t i = 1; i < iLastPosition.size(); ++i) sum += std::abs(double(iLastPosition[i]) - iLastPosition[i - 1]);
    // The mean step per frame, without sign. The direction comes from the whole drag, from press
    // to release.
    v = sum / double(iLastPosition.size() - 1);
  }
  iLastPosition.clear();
  int F = RoundHalfUp(SApplication::FPS * 0.5);
  int direction = PointerAxis() > ClickAxis() ? 1 : -1;
  double L = LayerPos();
  double P = L + F * direction * v;
  int t = iPageLength != 0 ? RoundHalfUp(-P / iPageLength) : 0;
  // One throw goes at most a window's worth of pages away from the page on top at release.
  if (t > iTopPage + iNumVisible)
    t = iTopPage + iNumVisible;
  else if (t < iTopPage - iNumVisible)
    t = iTopPage - iNumVisible;
  if (t < 0) t = 0;
  bool atEnd = false;
  if (int last = CalcLastTopPage(); t > last) {
    t = last;
    atEnd = true;
  }
  iTopPage = t;
  // A throw past the end goes to the strip's full end, including changed page lengths; other
  // targets go through CalculatePosPage.
  double R = atEnd ? -((iNumPage - iNumVisible) * iPageLength + iDeltaLength) : CalculatePosPage(t);
  // The time shrinks with the share of the coasting path that is really travelled, within 0.4 to
  // 1. L == P means no speed and is handled apart, as it would divide by zero.
  double s;
  if (L == R)
    s = 0.4;
  else if (L == P)
    s = 1;
  else
    s = std::clamp(std::abs(L - R) / std::abs(L - P), 0.4, 1.0);
  if (lengthAll() <= lengthVisible()) R = 0;
  SLoger::LOG("s = " + Num(s));
  iPosReturn = R;
  TweenPage(STransit::EASE_OUT_SINE, 0.5 * s);
}

// Out-of-range numbers are clamped, so stepping past either end stays on the first or last page.
// An empty strip gets iTopPage -1, for which CalculatePosPage returns 0.
void SPageSliderBase::GotoPage(int aNumPage, bool aIsDelta) {
  if (flag_drag) return;
  iTopPage = iNumPage > 0 ? std::clamp(aNumPage, 0, iNumPage - 1) : -1;
  iPosReturn = CalculatePosPage(iTopPage);
  if (aIsDelta) iPosReturn -= iDeltaLength;
  iLastPosition.clear();
  TweenPage();
}

// Runs to iPosReturn, which the caller must set first. The end callback reports and refreshes once
// more, because with flag_return cleared OnEnterFrame no longer does so for the final position.
void SPageSliderBase::TweenPage(const Table& a_transit, double a_time) {
  flag_return = true;
  STween::Tween(iLayerImage, isVertical ? "_y" : "_x", iPosReturn, a_time, a_transit,
                platform::WeakCallback(this, [](SPageSliderBase* s) {
                  s->flag_return = false;
                  s->DispatchMovePage();
                  s->RefreshVisiblePages();
                }));
}

void SPageSliderBase::OnEnterFrame() {
  if (isDispose) return;
  // The drag moves the layer first, so the callback and the refresh below see this frame's
  // position.
  if (isTouchEnabled && flag_drag) AnimateDragPage();
  if (flag_drag || flag_return) {
    DispatchMovePage();
    RefreshVisiblePages();
  }
}

// Both limits are inclusive: held for 500 with an offset of 15 still counts. With touch off there
// is no drag to tell apart, so everything counts as a click.
bool SPageSliderBase::IsClick() const {
  if (!isTouchEnabled) return true;
  if (platform::Platform::Now() - iTimeClick > TIME_CLICK) return false;
  return iDragOffset <= DRAG_OFFSET;
}

double SPageSliderBase::GetWidth() const { return isVertical ? iPageWidth : iPageWidth * iNumVisible; }
double SPageSliderBase::GetHeight() const { return isVertical ? iPageHeight * iNumVisible : iPageHeight; }

void SPageSliderBase::DispatchMovePage() {
  if (auto fn = iFuncMovePage) fn();
}

SPageSliderBase::PageList SPageSliderBase::listDisplay() const {
  PageList r;
  for (auto& i : iListItem) r.push_back(i->content);
  return r;
}
SPageSliderBase::PageList SPageSliderBase::listAllDisplay() const {
  PageList r;
  for (auto& i : iListAll) r.push_back(i->content);
  return r;
}

// Maps the layer position to 0 at the start and 1 at the end. Five pages of 100 with two visible
// give V - T = -300, so a layer at -150 returns 0.5. The clamp covers a strip dragged past its
// ends.
double SPageSliderBase::ScrollPos() const {
  double T = iPageLength * iNumPage + iDeltaLength, V = iPageLength * iNumVisible;
  if (iNumPage <= iNumVisible || T - V <= 0) return 0;
  return std::clamp(LayerPos() / (V - T), 0.0, 1.0);
}

// The inverse of the getter: 0.5 in the same strip sets the layer to -150. The value is not
// clamped, and iTopPage stays as it was.
void SPageSliderBase::ScrollPos(double v) {
  double T = iPageLength * iNumPage + iDeltaLength, V = iPageLength * iNumVisible;
  LayerPos(-(T - V) * v);
  RefreshVisiblePages();
}

void SPageSliderBase::EndAnimate() {
  STween::EndTweenByObject(iLayerImage);
  RefreshVisiblePages();
}

// Presses are heard on the strip but releases on the stage, since the pointer may leave the strip
// while dragging. The two guards keep a repeated call from adding a second listener.
void SPageSliderBase::touchEnable(bool v) {
  isTouchEnabled = v;
  if (v) {
    if (!iPressListened) {
      iLayerImage->addEventListener(SEventName::MOUSE_DOWN,
                                    platform::WeakCallback(this, [](SPageSliderBase* s, platform::Event&) { s->OnPress(); }));
      iPressListened = true;
    }
    if (!iStageUp && SApplication::STAGE)
      iStageUp = SApplication::STAGE->addEventListener(
          NativeStage::MOUSE_UP, platform::WeakCallback(this, [](SPageSliderBase* s, platform::Event&) { s->OnMouseUp(); }));
    return;
  }
  iDragOffset = 0;
  if (iPressListened) iLayerImage->removeEventListener(SEventName::MOUSE_DOWN);
  iPressListened = false;
  if (iStageUp && SApplication::STAGE) SApplication::STAGE->removeEventListener(NativeStage::MOUSE_UP, iStageUp);
  iStageUp = 0;
  // A drag cut off here would otherwise wait for a release that no longer comes.
  if (flag_drag) {
    // Cleared first, or GotoPage would ignore the call.
    flag_drag = false;
    GotoPage(std::clamp(CalculateTopPage(), 0, std::max(0, iNumPage - 1)));
  }
}

// The upper limit keeps a full window of pages in view, unlike OnMouseUp, which allows the last
// page as top page.
void SPageSliderBase::ReturnNearPage() {
  GotoPage(std::clamp(CalculateTopPage(), 0, std::max(0, iNumPage - iNumVisible)));
}

void SPageSliderBase::Announce(QPageItem& item) {
  if (item.isRender) return;
  // Set before the event goes out, so a listener that triggers another refresh does not get the
  // same page twice.
  item.isRender = true;
  CORE::SEvent e(RENDER_ITEM, platform::SValue(std::static_pointer_cast<platform::Object>(item.content)));
  dispatchEvent(e);
}

// Both values show and announce every page of iListAll; the flag decides whether later refreshes
// may hide pages again.
void SPageSliderBase::auto_visible(bool v) {
  flag_auto_visible = v;
  auto all = iListAll;  // a listener may edit the pages
  for (auto& item : all) {
    item->visible(true);
    Announce(*item);
  }
}

void SPageSliderBase::RefreshVisiblePages(bool aResetVisible) {
  // After an edit the same indexes can mean other pages, so the remembered range must be dropped
  // or AnaliseVisiblePage would return early.
  if (aResetVisible) iVisBeg = iVisEnd = -1;
  if (!flag_auto_visible || iListItem.empty()) return;
  AnaliseVisiblePage();
}

// Works out the pages in the window plus one neighbour on each side. With ten pages of 100, a
// window of 200 and the layer at -300, the top page is 3, so the walk starts at 2 with e = -100,
// reaches 200 at page 4 and gives the range 2 to 5.
void SPageSliderBase::AnaliseVisiblePage() {
  int first = CalculateTopPage() - 1;
  int start = std::clamp(first, 0, iNumPage - 1);
  double e = iListItem[size_t(start)]->pos() + LayerPos();
  int last = start;
  for (int j = start; j < iNumPage; ++j) {
    e += iListItem[size_t(j)]->length();
    last = j;
    if (e >= lengthVisible()) break;
  }
  last = std::min(last + 1, iNumPage - 1);
  first = std::max(first, 0);
  // Runs on each frame of a drag or tween, so an unchanged range ends here.
  if (first == iVisBeg && last == iVisEnd) return;
  iVisBeg = first;
  iVisEnd = last;
  auto items = iListItem;  // a listener of the announcement may edit the pages
  for (int i = 0; i < int(items.size()); ++i) {
    bool in = i >= first && i <= last;
    items[size_t(i)]->visible(in);
    if (in) Announce(*items[size_t(i)]);
  }
}

// Page list editing.

void SPageSliderBase::ChangePageByID(int aPageID, double aLength, bool aMoved) {
  // Growing a page from 100 to 150 adds 50 to its offset and to iDeltaLength and moves the pages
  // after it by 50.
  if (aPageID < 0 || aPageID >= iNumPage) return;
  auto& page = *iListItem[size_t(aPageID)];
  double d = aLength - page.length();
  iDeltaLength += d;
  page.offset(page.offset() + d);
  double shift = std::trunc(d);
  for (size_t i = size_t(aPageID) + 1; i < iListItem.size(); ++i) iListItem[i]->pos(iListItem[i]->pos() + shift);
  if (!aMoved) return;
  iTopPage = CalculateTopPage();
  // A page that starts before the window is scrolled to its start, and one that ends past it is
  // scrolled until its end fits. A page at 300 of length 150, with a window of 200 and the layer
  // at -200, ends at 450 beyond 400, so the target is -250.
  double o = -LayerPos();
  if (page.pos() < o) {
    GotoPage(aPageID);
  } else if (page.pos() + page.length() > o + lengthVisible()) {
    iPosReturn = -(page.pos() + page.length() - lengthVisible());
    TweenPage();
  } else {
    GotoPage(iTopPage);
  }
}

void SPageSliderBase::ChangePageByItem(const SRef<SSprite>& aItem, double aLength, bool aMoved) {
  auto list = listDisplay();
  auto it = std::find(list.begin(), list.end(), aItem);
  if (it != list.end()) ChangePageByID(int(it - list.begin()), aLength, aMoved);
}

void SPageSliderBase::UpdateCounts() {
  iNumPage = int32_t(iListItem.size());
  iNumVisible = std::min(iVisibleDefault, iNumPage);
}

// Lays pages end to end from index on, starting at the end of the page before it, or at 0 for
// index 0.
void SPageSliderBase::LayOutFrom(size_t index) {
  double p = index > 0 && index <= iListItem.size() ? iListItem[index - 1]->pos() + iListItem[index - 1]->length() : 0;
  for (size_t i = index; i < iListItem.size(); ++i) {
    iListItem[i]->pos(p);
    p += iListItem[i]->length();
  }
}

// Both indexes are included, may come in either order and are cut to the list: 4 and 2 on four
// pages remove pages 2 and 3. The returned references keep the removed sprites alive for the
// caller.
SPageSliderBase::PageList SPageSliderBase::RemoveElements(int jb, int je) {
  if (jb > je) std::swap(jb, je);
  if (iListItem.empty() || jb >= iNumPage || je < 0) return {};
  jb = std::max(jb, 0);
  je = std::min(je, iNumPage - 1);
  PageList removed;
  for (int i = jb; i <= je; ++i) {
    auto& item = *iListItem[size_t(i)];
    if (auto* parent = item.content->parent()) parent->removeChild(item.content.get());
    iDeltaLength -= item.offset();
    removed.push_back(item.content);
  }
  iListItem.erase(iListItem.begin() + jb, iListItem.begin() + je + 1);
  // Under a filter the two lists have different indexes, so the records are looked up by content.
  for (auto& sprite : removed) {
    auto it = std::find_if(iListAll.begin(), iListAll.end(), [&](const auto& r) { return r->content == sprite; });
    if (it != iListAll.end()) iListAll.erase(it);
  }
  UpdateCounts();
  LayOutFrom(size_t(jb));
  RefreshVisiblePages(true);
  int t = CalculateTopPage();
  // Passing the page's own length leaves the layout alone; the call is made for the scroll
  // correction at its end.
  if (t >= 0 && t < iNumPage) ChangePageByID(t, iListItem[size_t(t)]->length());
  return removed;
}

void SPageSliderBase::AddElements(const PageList& aList, int jb) {
  for (auto& sprite : aList) {
    if (!sprite) continue;
    auto item = std::make_shared<QPageItem>(sprite, iPageLength, isVertical);
    iLayerImage->addChild(sprite);
    if (jb == -1) {
      iListItem.push_back(item);
      iListAll.push_back(item);
    } else {
      // Each sprite goes in at the same index, so {A, B} at 1 in P, Q gives P, B, A, Q.
      size_t at = size_t(std::clamp(jb, 0, int(iListItem.size())));
      iListItem.insert(iListItem.begin() + long(at), item);
      // The place in iListAll follows the page before it in iListItem, since a filter can make the
      // indexes differ.
      auto allAt = iListAll.begin();
      if (at > 0) {
        auto before = std::find(iListAll.begin(), iListAll.end(), iListItem[at - 1]);
        allAt = before == iListAll.end() ? iListAll.end() : before + 1;
      }
      iListAll.insert(allAt, item);
    }
    // With automatic visibility off, the refresh below returns early, so new pages are shown and
    // announced here.
    if (!flag_auto_visible) {
      item->visible(true);
      Announce(*item);
    }
  }
  UpdateCounts();
  LayOutFrom(0);
  RefreshVisiblePages(true);
  int t = CalculateTopPage();
  if (t >= 0 && t < iNumPage) ChangePageByID(t, iListItem[size_t(t)]->length());
}

// The list names the pages to leave out. They lose their parent but stay in iListAll, so an empty
// list brings them all back. iDeltaLength is summed again from the pages that remain.
void SPageSliderBase::ApplyFilter(const PageList& aList) {
  iListItem.clear();
  iDeltaLength = 0;
  for (auto& rec : iListAll) {
    if (std::find(aList.begin(), aList.end(), rec->content) != aList.end()) {
      if (auto* parent = rec->content->parent()) parent->removeChild(rec->content.get());
      continue;
    }
    iDeltaLength += rec->offset();
    if (rec->content->parent() != iLayerImage.get()) iLayerImage->addChild(rec->content);
    rec->visible(true);
    iListItem.push_back(rec);
  }
  // Adds nothing; it is called for the counts, layout and refresh it does afterwards. EndAnimate
  // then ends the tween it may have started.
  AddElements({});
  EndAnimate();
}

// Listeners and the tween are taken down before the base Free, as those steps still need
// iLayerImage.
void SPageSliderBase::Free() {
  if (iPressListened && iLayerImage) iLayerImage->removeEventListener(SEventName::MOUSE_DOWN);
  iPressListened = false;
  if (iStageUp && SApplication::STAGE) SApplication::STAGE->removeEventListener(NativeStage::MOUSE_UP, iStageUp);
  iStageUp = 0;
  removeEventListener(SEventName::ADDED_TO_STAGE);
  iFuncClick = nullptr;
  iFuncMovePage = nullptr;
  iListItem.clear();
  iListAll.clear();
  iUserData = {};
  StopPageTween();
  SSprite::Free();
}

}  // namespace SDK::CONTROLS::PAGESLIDER
