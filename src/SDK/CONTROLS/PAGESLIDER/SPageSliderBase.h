/*
 * Models a strip of pages along one axis, chosen by isVertical. Scrolling moves iLayerImage
 * towards negative values, so a scroll offset is the negated layer position. The page records are
 * shared by two lists: iListAll has every page, iListItem those laid out now, and a filter
 * rebuilds the second from the first. A page's length is a fixed base plus an offset, and
 * iDeltaLength gathers the offsets for the whole strip. The protected virtual methods let a
 * subclass replace single steps of the drag, snap and refresh cycle.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "SDK/ANIMATORS/STransit.h"
#include "SDK/ANIMATORS/STween.h"
#include "SDK/CORE/SBitmap.h"
#include "SDK/CORE/SSprite.h"
#include "platform/Geometry.h"

namespace SDK::CONTROLS::PAGESLIDER {

// One page of the slider.
class QPageItem {
 public:
  QPageItem(platform::SRef<CORE::SSprite> aContent, double aLength, bool aVertical);

  platform::SRef<CORE::SSprite> content;
  // Set once the page has been announced, which stops a second announcement.
  bool isRender = false;

  double pos() const { return iVertical ? content->_y() : content->_x(); }
  void pos(double v) {
    if (iVertical)
      content->_y(v);
    else
      content->_x(v);
  }
  double length() const { return iLength + iOffset; }
  double offset() const { return iOffset; }
  void offset(double v) { iOffset = v; }
  bool visible() const { return content->visible(); }
  void visible(bool v) { content->visible(v); }

 private:
  double iLength;
  double iOffset = 0;
  bool iVertical;
};

// A strip of pages seen through a clipped window of `numVisible` pages: dragged, thrown on by
// a swipe, snapped to a page, with far pages hidden and each page announced once when it first
// comes near the window. The owner calls OnEnterFrame from its own tick.
class SPageSliderBase : public CORE::SSprite {
  S_CLASS(SPageSliderBase, CORE::SSprite, "SDK.CONTROLS.PAGESLIDER")

  using Func = std::function<void()>;
  using PageList = std::vector<platform::SRef<CORE::SSprite>>;
  using Table = ANIMATORS::STween::Table;

  // The event's value is the sprite of the page being announced.
  inline static const std::string RENDER_ITEM = "RENDER_ITEM";

  SPageSliderBase(double aPageWidth, double aPageHeight, PageList aListPage, bool aIsVertical, int aNumVisible = 1,
                  Func aFuncClick = nullptr);

  void AlignDefault();
  void ApplyMask(double a_x, double a_y, double a_width, double a_height);
  void AddImageMask(const platform::SRef<CORE::SBitmap>& a_mask);
  int CalculateTopPage() const;
  void NextPage() { GotoPage(iTopPage + 1); }
  void PrevPage() { GotoPage(iTopPage - 1); }
  // Must be called on every tick: dragging, the speed samples and the move callback all depend on
  // it.
  void OnEnterFrame();
  bool IsClick() const;
  bool isDrag() const { return flag_drag; }
  double GetWidth() const;
  double GetHeight() const;
  double pageWidth() const { return iPageWidth; }
  double pageHeight() const { return iPageHeight; }
  int numVisible() const { return iNumVisible; }
  int numPage() const { return iNumPage; }
  const std::vector<std::shared_ptr<QPageItem>>& listPage() const { return iListItem; }
  PageList listDisplay() const;
  PageList listAllDisplay() const;
  double ScrollPos() const;
  void ScrollPos(double v);
  void SetLinkFuncMovePage(Func aFunc) { iFuncMovePage = std::move(aFunc); }
  void EndAnimate();
  void touchEnable(bool v);
  void ReturnNearPage();
  const platform::SRef<CORE::SSprite>& layerImage() const { return iLayerImage; }
  void auto_visible(bool v);
  int topPage() const { return iTopPage; }
  void topPage(int v) { GotoPage(v); }
  const platform::SValue& userData() const { return iUserData; }
  void userData(platform::SValue v) { iUserData = std::move(v); }
  // Counts pages at their nominal length, so the window keeps its size when single pages grow or
  // shrink.
  double lengthVisible() const { return iPageLength * iNumVisible; }
  double lengthAll() const;

  // Editing the page list after construction.
  void ChangePageByID(int aPageID, double aLength, bool aMoved = true);
  void ChangePageByItem(const platform::SRef<CORE::SSprite>& aItem, double aLength, bool aMoved = true);
  PageList RemoveElements(int jb, int je);
  void AddElements(const PageList& aList, int jb = -1);
  void ApplyFilter(const PageList& aList);

  void Free() override;

  // The layer position the running page tween goes to, and the delta length; for inspection.
  double posReturn() const { return iPosReturn; }
  double deltaLength() const { return iDeltaLength; }
  bool isReturning() const { return flag_return; }

 protected:
  void Construct() override;

  virtual void OnAddedToStage();
  virtual void ContinueMovePage();
  virtual void OnMouseUp();
  virtual void OnClick();
  virtual double CalculatePosPage(int aNumPage);
  virtual void GotoPage(int aNumPage, bool aIsDelta = false);
  virtual void TweenPage(const Table& a_transit = ANIMATORS::STransit::EASE_IN_SINE, double a_time = 0.4);
  virtual void AnimateDragPage();
  virtual void DispatchMovePage();
  virtual void RefreshVisiblePages(bool aResetVisible = false);

  double iPageWidth, iPageHeight;
  // Shared records, so a changed length or announced flag holds in both lists.
  std::vector<std::shared_ptr<QPageItem>> iListItem, iListAll;
  platform::SRef<CORE::SSprite> iLayerMask, iLayerImage, iLayerButton;
  int32_t iNumPage = 0, iNumVisible = 0, iVisibleDefault;
  platform::Point iPosClick, iPosImage;
  bool flag_drag = false;
  // A layer position, so normally zero or negative; TweenPage reads it as its target.
  double iPosReturn = 0;
  // Is -1 after GotoPage on an empty strip.
  int32_t iTopPage = 0;
  int32_t iDragOffset = 0;
  // Whole-number layer positions, one per frame of the drag, oldest first.
  std::vector<int32_t> iLastPosition;

  static constexpr int NUM_CALC_SPEED = 5;

 private:
  static constexpr int TIME_CLICK = 500;
  // Largest pointer distance, along the strip, that IsClick still takes as a click.
  static constexpr int DRAG_OFFSET = 15;

  double LayerPos() const { return isVertical ? iLayerImage->_y() : iLayerImage->_x(); }
  void LayerPos(double v);
  double PointerAxis() const { return isVertical ? _mouseY() : _mouseX(); }
  double ClickAxis() const { return isVertical ? iPosClick.y : iPosClick.x; }
  int CalcLastTopPage() const;
  void AnaliseVisiblePage();
  void Announce(QPageItem& item);
  void OnPress();
  void StopPageTween();
  void UpdateCounts();
  void LayOutFrom(size_t index);

  // The nominal page size along the strip: the height when vertical, otherwise the width.
  double iPageLength;
  PageList iInitialPages;
  bool flag_return = false;
  bool flag_auto_visible = true;
  int32_t iTimeClick = 0;
  Func iFuncClick, iFuncMovePage;
  // The range last applied by AnaliseVisiblePage; -1 forces the next refresh to apply it anew.
  int32_t iVisBeg = -1, iVisEnd = -1;
  bool isVertical;
  // Pages of 100 changed to 150 and 80 give 50 - 20 = 30 here.
  double iDeltaLength = 0;
  bool isTouchEnabled = false;
  platform::SValue iUserData;
  // Zero means that no stage listener is registered.
  platform::ListenerId iStageUp = 0;
  bool iPressListened = false;
};

}  // namespace SDK::CONTROLS::PAGESLIDER
