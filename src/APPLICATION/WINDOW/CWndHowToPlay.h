#pragma once
// The tutorial: two pages, each a rule text over two self-playing miniature boards from the
// tutorial boards file (the left one runs without taps, the right one plays its record),
// changing by themselves after a while or on the page points. While it is open the track
// simulation is silent.
#include <memory>
#include <vector>

#include "APPLICATION/DATA/CInfoLevel.h"
#include "APPLICATION/GAME/CBoard.h"
#include "SDK/BUTTONS/SButtonBitmap.h"
#include "SDK/CORE/IDisplay.h"
#include "SDK/CORE/SWindow.h"
#include "SDK/TEXT/STextField.h"

namespace APPLICATION::WINDOW {

class CWndHowToPlay : public SDK::CORE::SWindow, public SDK::CORE::IAnimate {
  S_CLASS_FACTORY(CWndHowToPlay, SDK::CORE::SWindow, "APPLICATION.WINDOW")

 public:
  static constexpr int COUNT_BOARDS = 4;
  static constexpr double BOARD_WIDTH = 225, BOARD_HEIGHT = 167;

  // True from a tutorial's Init to its Free.
  static inline bool IS_OPEN = false;

  // The first parameter, when it is a boolean, is the first-play mode.
  explicit CWndHowToPlay(const platform::SParams& aP);
  CWndHowToPlay() : CWndHowToPlay(platform::SParams{}) {}

  void OnEnterFrame() override;
  void Free() override;

  // Rendered frames between automatic page changes.
  static int TimeShowPages();
  // 0 or 1; -1 before the first page.
  int page() const { return iPage; }
  const std::vector<platform::SRef<GAME::CBoard>>& boards() const { return iListBoardAll; }
  const std::vector<platform::SRef<GAME::CBoard>>& boardsShown() const { return iListBoardCur; }
  const std::vector<platform::SRef<SDK::TEXT::STextField>>& texts() const { return iListText; }
  const platform::SRef<SDK::BUTTONS::SButtonBitmap>& closeButton() const { return btnClose; }
  const platform::SRef<SDK::BUTTONS::SButtonBitmap>& page1Button() const { return btnPage1; }
  const platform::SRef<SDK::BUTTONS::SButtonBitmap>& page2Button() const { return btnPage2; }

  static void ResetForTests() { IS_OPEN = false; }

 protected:
  void Init() override;

 private:
  void InitView();
  void MakeBackground();
  void MakeTitle();
  void MakeText();
  void MakeButtons();
  void MakeLevels();
  void MakeBoards();
  void ShowPage(int aNumPage);
  void AnalisWaitPage();
  void AnimateBoardGame();
  void OnPress(SDK::BUTTONS::SButton& aButton);
  void StopAnimate();
  static void SetOpen(bool aOpen);

  bool iFirstPlay = false;
  bool iAnimating = false;
  int iPage = -1;
  int iTimer = 0;
  platform::SRef<SDK::BUTTONS::SButtonBitmap> btnClose, btnPage1, btnPage2;
  std::vector<platform::SRef<SDK::TEXT::STextField>> iListText;
  std::vector<std::shared_ptr<const DATA::CInfoLevel>> iListLevel;
  std::vector<platform::SRef<GAME::CBoard>> iListBoardAll;
  std::vector<platform::SRef<GAME::CBoard>> iListBoardCur;
};

}  // namespace APPLICATION::WINDOW
