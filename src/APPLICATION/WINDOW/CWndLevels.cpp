/*
 * Lays the levels out as tiles on paged sheets and lets the player pick one. Init builds a
 * background layer, the menu button and the slider, whose sheets come from MakePages; that method
 * also finds the page of the current level. The window passes its timer steps on to the slider. A
 * tap on a tile reaches SelectLevel, which stores the level in CGlobal::iCurLevel and opens the
 * difficulty window, while the menu button leaves through CWaitApp.
 */
#include "APPLICATION/WINDOW/CWndLevels.h"

#include "APPLICATION/DATA/CLevel.h"
#include "APPLICATION/OBJECT/CButtonFaces.h"
#include "APPLICATION/OBJECT/CWaitApp.h"
#include "APPLICATION/WINDOW/CWndDifficulty.h"
#include "APPLICATION/WINDOW/CWndMenu.h"
#include "CGlobal.h"
#include "SDK/CORE/SApplication.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/DISPLAY/SScaleUtil.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/MATH/SMath.h"
#include "SDK/SOUND/SSoundManager.h"

namespace APPLICATION::WINDOW {

using GAME::CViewLevel;
using SDK::CORE::SApplication;
using SDK::CORE::SSprite;

namespace {
constexpr double GAP_X = 27;
constexpr double GAP_Y = 9;

// The four faces of a stem as pictures, for templates that the slider clones.
OBJECT::CLevelSlider::Faces Pictures(const std::vector<std::string>& aIds) {
  // A face that is not an SBitmap becomes a null entry and so keeps its position in the list;
  // users of the list test for null.
  OBJECT::CLevelSlider::Faces out;
  for (auto& f : OBJECT::CButtonFaces::Ids(aIds)) out.push_back(std::dynamic_pointer_cast<SDK::CORE::SBitmap>(f));
  return out;
}
OBJECT::CLevelSlider::Faces Stem(const std::string& aStem) {
  return Pictures({aStem + "_out", aStem + "_over", aStem + "_down", aStem + "_disable"});
}
}  // namespace

void CWndLevels::Init() {
  SWindow::Init();
  auto* res = SDK::LOADER::SResource::instance();
  iLayerBackground = platform::Create<SSprite>();
  addChildAt(iLayerBackground, 0);
  AddDispose(iLayerBackground);

  CWndMenu::PlayMusic();

  if (auto bg = res ? res->GetBitmap("bg_main_menu") : nullptr) {
    SDK::DISPLAY::SScaleUtil::ScaleToStage(*bg);
    iLayerBackground->addChild(bg);
  }
  if (auto title = res ? res->ApplyMask("title_select_level", "title_select_level_m", true) : nullptr) {
    title->_x(198);
    title->_y(25);
    iLayerBackground->addChild(title);
  }

  btnMenu = platform::Create<SDK::BUTTONS::SButtonBitmap>(OBJECT::CButtonFaces::Stem("btn_mainmenu"),
                                                          platform::WeakCallback(this, &CWndLevels::OnPress));
  btnMenu->Pos(534 + SApplication::X, 538);
  addChild(btnMenu);

  MakeSliderPage();
  // Comes last, when the background and the title are both in the layer.
  iLayerBackground->flatten();
  if (SApplication::sInstance) SApplication::sInstance->AddAnimateByTimer(this);
}

// Fills sheets of 4 * 3 = 12 tiles row by row. Level index 17 opens no new sheet: it lies on the
// second one, where 17 % 12 = 5 gives column 1 and row 1. A sheet is made only when a tile needs
// it, so 12 levels give one sheet, 13 give two and none give an empty list.
std::vector<platform::SRef<SSprite>> CWndLevels::MakePages() {
  const int n = std::max(0, DATA::CLevel::getNumLevels());
  const int perPage = COLUMNS * ROWS;
  const double X = SApplication::X;
  auto select = platform::WeakCallback(this, &CWndLevels::SelectLevel);
  std::vector<platform::SRef<SSprite>> pages;
  for (int i = 0; i < n; ++i) {
    if (i % perPage == 0) pages.push_back(platform::Create<SSprite>());
    int c = i % perPage % COLUMNS, r = i % perPage / COLUMNS;
    auto holder = platform::Create<SSprite>();
    // The holder stands at the centre of its cell. Half of X is added because MakeSliderPage makes
    // the sheet wider by the whole of X, which keeps the columns centred.
    holder->_x(c * (CViewLevel::WIDTH + GAP_X) + GAP_X / 2 + CViewLevel::WIDTH / 2 + X / 2);
    holder->_y(r * (CViewLevel::HEIGHT + GAP_Y) + GAP_Y / 2 + CViewLevel::HEIGHT / 2);
    holder->_rotation(SDK::MATH::SMath::randNum(-3, 3));
    auto tile = platform::Create<CViewLevel>(select, i);
    // The tile is shifted back by half its size, so the holder's small random tilt turns it about
    // its middle and not about a corner.
    tile->_x(-CViewLevel::WIDTH / 2);
    tile->_y(-CViewLevel::HEIGHT / 2);
    holder->addChild(tile);
    pages.back()->addChild(holder);
    AddDispose(tile);
    iTiles.push_back(tile);
    // The size minus one is the index of the sheet being filled. If no tile matches the current
    // level, iCurPage keeps its initial 0.
    if (i == CGlobal::iCurLevel) iCurPage = int(pages.size()) - 1;
  }
  return pages;
}

void CWndLevels::MakeSliderPage() {
  const double X = SApplication::X;
  const double width = COLUMNS * (CViewLevel::WIDTH + GAP_X) + X;
  const double height = ROWS * (CViewLevel::HEIGHT + GAP_Y);
  iPageSlider = platform::Create<OBJECT::CLevelSlider>(width, height, MakePages(), false);
  // Centres the slider on x = 400, the middle of an 800 wide stage.
  iPageSlider->_x(400 - iPageSlider->GetWidth() / 2);
  iPageSlider->_y(128);
  // The clip reaches one GAP_X beyond both sides: it starts at -27 and is 54 wider than the
  // slider.
  iPageSlider->ApplyMask(-GAP_X, 0, iPageSlider->GetWidth() + 2 * GAP_X, height);
  addChild(iPageSlider);

  // iCurPage is set while MakePages runs, so the page can be chosen only after the slider has been
  // built.
  iPageSlider->topPage(iCurPage);
  iPageSlider->EndAnimate();

  auto points = Pictures({"point_out", "point_over", "point_over", "point_disable"});
  // The slider clones these templates, so the window keeps the originals and disposes of them
  // itself. The arrow faces below are treated alike.
  for (auto& p : points)
    if (p) AddDispose(p);
  iPageSlider->MakePoints(points, 48, 12, 0, "btn_click_wav");

  auto left = Stem("arrow_left"), right = Stem("arrow_right");
  for (auto* list : {&left, &right})
    for (auto& f : *list)
      if (f) AddDispose(f);
  iPageSlider->MakeArrow(left, right, "btn_click_wav", X / 4);

  // The screen's background, cut to the edges of the sheets, lies over them exactly where
  // the background lies, so that tiles fade out at the clip.
  auto* res = SDK::LOADER::SResource::instance();
  if (auto edge = res ? res->ApplyMask("bg_main_menu", "slider_mask_big_m", true) : nullptr) {
    SDK::DISPLAY::SScaleUtil::ScaleToStage(*edge);
    // The picture moves into the slider's coordinates, so the slider's position is taken off. A y
    // of 0 becomes -128, which the slider's own 128 brings back to 0.
    edge->_x(edge->_x() - iPageSlider->_x());
    edge->_y(edge->_y() - iPageSlider->_y());
    iPageSlider->AddImageMask(edge);
    AddDispose(edge);
  }
}

void CWndLevels::OnEnterFrame() {
  if (isDispose) return;
  if (iPageSlider) iPageSlider->OnEnterFrame();
}

void CWndLevels::SelectLevel(SDK::BUTTONS::SButton& aBtn) {
  // A drag or a long hold that ends on a tile is no choice.
  if (iPageSlider && !iPageSlider->IsClick()) return;
  // A button that is not a level tile counts as level 0.
  const auto* tile = dynamic_cast<CViewLevel*>(&aBtn);
  const int level = tile ? tile->numLevel() : 0;
  SDK::DEBUG::SLoger::LOG("Select Level -> " + std::to_string(level));
  SDK::SOUND::SSoundManager::instance().PlayTrack("btn_click_wav");
  // The level is stored before the difficulty window opens. This window is not closed, only made
  // inactive beneath it.
  CGlobal::iCurLevel = level;
  _active(false);
  if (SApplication::sInstance) SApplication::sInstance->OpenWindow(CWndDifficulty::StaticClass(), {}, 0, false);
}

void CWndLevels::OnPress(SDK::BUTTONS::SButton&) {
  OBJECT::CWaitApp::instance().OpenWindow(this, &CWndMenu::StaticClass());
  SDK::SOUND::SSoundManager::instance().PlayTrack("btn_click_wav");
}

// The slider is not handed to AddDispose, so it is freed here, ahead of the base class.
void CWndLevels::Free() {
  if (iPageSlider) iPageSlider->Free();
  if (SApplication::sInstance) SApplication::sInstance->RemoveAnimate(this);
  iTiles.clear();
  SWindow::Free();
}

}  // namespace APPLICATION::WINDOW
