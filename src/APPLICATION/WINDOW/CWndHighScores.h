#pragma once
// The web high-score tables of the day, week, month and all time: a podium for the first
// three places and a scrolling list for the others, with a busy indicator while they load.
#include <array>
#include <string>
#include <vector>

#include "SDK/API/RATING/SRating.h"
#include "SDK/BUTTONS/SButtonBitmap.h"
#include "SDK/CONTROLS/PAGESLIDER/SPageSliderBase.h"
#include "SDK/CORE/SBitmap.h"
#include "SDK/CORE/SWindow.h"

namespace APPLICATION::OBJECT {
class CWaiter;
class CHighScoreSlider;
class CPlaceRecord;
}  // namespace APPLICATION::OBJECT

namespace APPLICATION::WINDOW {

class CWndHighScores : public SDK::CORE::SWindow, public SDK::CORE::IAnimate {
  S_CLASS_FACTORY(CWndHighScores, SDK::CORE::SWindow, "APPLICATION.WINDOW")
 public:
  static constexpr int RATING_DAY = 0, RATING_WEEK = 1, RATING_MONTH = 2, RATING_ALL = 3;

  // One table as the window shows it.
  struct QTableView {
    platform::SRef<SDK::CONTROLS::PAGESLIDER::SPageSliderBase> view;
    std::string podium;  // image id
    std::vector<platform::SRef<OBJECT::CPlaceRecord>> labels;
  };

  void OnEnterFrame() override;
  void Free() override;
  bool IsReleased() const override { return isDispose; }

  bool loading() const { return iLoading; }
  int shown() const { return iShown; }
  const QTableView* table(int aRating) const {
    return aRating >= 0 && aRating < 4 && iViews[size_t(aRating)].view ? &iViews[size_t(aRating)] : nullptr;
  }
  const platform::SRef<SDK::BUTTONS::SButtonBitmap>& tab(int aRating) const { return iTabs.at(size_t(aRating)); }
  const platform::SRef<SDK::BUTTONS::SButtonBitmap>& btnClose() const { return iClose; }
  const platform::SRef<OBJECT::CHighScoreSlider>& scrollBar() const { return iScrollBar; }
  const platform::SRef<OBJECT::CWaiter>& waiter() const { return iWaiter; }

 protected:
  void Init() override;

 private:
  void OnComplete();
  bool Step();
  void ShowTables();
  void OnPress(SDK::BUTTONS::SButton& aButton);
  void ShowTable(int aRating);
  void SelectTab(int aRating);
  QTableView MakeView(const SDK::API::RATING::SRating::Table& aTable);

  platform::SRef<SDK::BUTTONS::SButtonBitmap> iClose;
  std::array<platform::SRef<SDK::BUTTONS::SButtonBitmap>, 4> iTabs;
  std::array<QTableView, 4> iViews;
  int iShown = -1;
  platform::SRef<OBJECT::CWaiter> iWaiter;
  platform::SRef<OBJECT::CHighScoreSlider> iScrollBar;
  bool iLoading = false;
  // The tables as the reply left them, and the work done toward showing them.
  std::array<SDK::API::RATING::SRating::Table, 4> iTables;
  bool iArrived = false;
  size_t iFacesMade = 0, iViewsMade = 0;
};

}  // namespace APPLICATION::WINDOW
