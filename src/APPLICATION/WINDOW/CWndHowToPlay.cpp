/*
 * Builds a two-page tutorial and keeps it running. Init makes the pictures, texts, buttons and up
 * to four self-playing boards, but leaves texts and boards detached; ShowPage attaches those of
 * one page and restarts its boards. Each rendered frame OnEnterFrame first counts toward the
 * automatic page change, then steps the boards on show. The static open flag and the sound mute
 * are set together in Init and cleared in Free, so the two calls must stay paired.
 */
#include "APPLICATION/WINDOW/CWndHowToPlay.h"

#include <algorithm>
#include <string>

#include "APPLICATION/GAME/CGameSound.h"
#include "APPLICATION/OBJECT/CFaces.h"
#include "APPLICATION/WINDOW/CWndGame.h"
#include "CGlobal.h"
#include "SDK/API/SStatistic.h"
#include "SDK/CORE/SApplication.h"
#include "SDK/DEBUG/SLoger.h"
#include "platform/classic/CairoCanvas.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/MATH/SMath.h"
#include "SDK/SOUND/SSoundManager.h"
#include "SDK/TEXT/SStrings.h"

namespace APPLICATION::WINDOW {

using platform::Create;
using platform::SRef;
using SDK::CORE::SApplication;
using SDK::DEBUG::SLoger;
using SDK::LOADER::SResource;
using SDK::TEXT::STextField;

namespace {
// With a board width of 225 the left board ends at 168 + 225 = 393, which leaves a gap of 13
// before the right one.
constexpr double BOARD_LEFT_X = 168, BOARD_RIGHT_X = 406, BOARD_Y = 158;
constexpr double FRAME_THICKNESS = 5;
constexpr std::uint32_t FRAME_COLOR = 0x3B2616;
const char* const PAGE_TEXT[2] = {"strRulesPage1", "strRulesPage2"};

// The outline drawn over each board, rasterised at the screen's density.
SRef<platform::Bitmap> DrawFrame() {
  // Falls back to 1 while no positive screen scale is set, so the bitmap never gets a zero or
  // negative size.
  const double scale = SApplication::SCALE > 0 ? SApplication::SCALE : 1;
  const double t = FRAME_THICKNESS * scale;
  const int w = std::max(1, int(std::ceil(CWndHowToPlay::BOARD_WIDTH * scale)));
  const int h = std::max(1, int(std::ceil(CWndHowToPlay::BOARD_HEIGHT * scale)));
  auto bmp = std::make_shared<platform::Bitmap>(w, h, true);
  platform::classic::CairoCanvas c(*bmp);
  cairo_set_source_rgb(c.cr, ((FRAME_COLOR >> 16) & 0xFF) / 255.0, ((FRAME_COLOR >> 8) & 0xFF) / 255.0,
                       (FRAME_COLOR & 0xFF) / 255.0);
  cairo_set_line_width(c.cr, t);
  // Cairo centres a stroke on its path, so the rectangle is inset by half the thickness to keep
  // the whole line inside the bitmap. At scale 1 it starts at 2.5 and is 220 wide, and the line
  // covers 0 to 225.
  cairo_rectangle(c.cr, t / 2, t / 2, CWndHowToPlay::BOARD_WIDTH * scale - t, CWndHowToPlay::BOARD_HEIGHT * scale - t);
  cairo_stroke(c.cr);
  return bmp;
}
}  // namespace

// An empty list, or a first parameter of another type, leaves the first-play mode off.
CWndHowToPlay::CWndHowToPlay(const platform::SParams& aP) {
  if (!aP.empty())
    if (const bool* first = std::get_if<bool>(&aP[0])) iFirstPlay = *first;
}

// The count is worked out on the first call and then kept, so a later change of FPS has no effect.
// At 60 frames a second it is 60 * 20 = 1200.
int CWndHowToPlay::TimeShowPages() {
  static const int frames = (SApplication::FPS > 0 ? SApplication::FPS : 60) * 20;
  return frames;
}

void CWndHowToPlay::SetOpen(bool aOpen) {
  IS_OPEN = aOpen;
  // The one switch the track simulation's sounds obey.
  GAME::CGameSound::MUTED = aOpen;
}

// The mute is set before any board exists. ShowPage comes after InitView because it works on the
// lists and buttons made there.
void CWndHowToPlay::Init() {
  SWindow::Init();
  SetOpen(true);
  InitView();
  if (SDK::API::SStatistic::sInstance) SDK::API::SStatistic::sInstance->Send("instructions");
  ShowPage(0);
  if (SApplication::sInstance) {
    SApplication::sInstance->AddAnimateByRender(this);
    iAnimating = true;
  }
}

// MakeLevels has to run before MakeBoards, which builds one board from each loaded level.
void CWndHowToPlay::InitView() {
  MakeBackground();
  MakeTitle();
  MakeText();
  MakeButtons();
  MakeLevels();
  MakeBoards();
}

void CWndHowToPlay::MakeBackground() {
  if (iFirstPlay)
    if (auto bg = OBJECT::CFaces::Image("bg_main_menu")) {
      addChild(bg);
      AddDispose(bg);
    }
  if (auto wnd = OBJECT::CFaces::Masked("wnd_howToPlay", "wnd_howToPlay_m", 61, 39)) {
    addChild(wnd);
    AddDispose(wnd);
  }
}

void CWndHowToPlay::MakeTitle() {
  if (auto title = OBJECT::CFaces::Masked("title_howtoplay", "title_howtoplay_m", 195, 61)) {
    addChild(title);
    AddDispose(title);
  }
}

// The order of PAGE_TEXT is the page order: ShowPage uses an index in iListText as the page
// number. The fields are not added to the window here.
void CWndHowToPlay::MakeText() {
  for (const char* id : PAGE_TEXT) {
    auto field = Create<STextField>(CGlobal::FONT_GPU_SHADOW, 30, CGlobal::COLOR_TEXT, STextField::ALIGN_CENTER, 645,
                                    STextField::TYPE_DYNAMIC, 70, true, 0.92);
    field->_x(76);
    field->_y(392);
    field->_text(SDK::TEXT::SStrings::splitLines(SDK::TEXT::SStrings::getString(id)));
    AddDispose(field);
    iListText.push_back(field);
  }
}

void CWndHowToPlay::MakeButtons() {
  auto press = platform::WeakCallback(this, &CWndHowToPlay::OnPress);
  btnClose = OBJECT::CFaces::Button("btn_close", 277, 495, press);
  // The over face serves for the pressed state too. The disabled face marks the current page,
  // since ShowPage disables that page's point.
  const std::vector<std::string> point = {"point_out", "point_over", "point_over", "point_disable"};
  btnPage1 = OBJECT::CFaces::Button(point, 355, 329, press);
  btnPage2 = OBJECT::CFaces::Button(point, 397, 329, press);
  for (auto& b : {btnClose, btnPage1, btnPage2}) {
    if (!b) continue;
    addChild(b);
    AddDispose(b);
  }
}

// A missing resource manager or file leaves the list empty. A wrong count is only logged, and the
// window opens with the boards it has.
void CWndHowToPlay::MakeLevels() {
  auto* reg = SResource::instance();
  auto doc = reg ? reg->GetXMLFile("tutorial.xml") : nullptr;
  if (doc && doc->document_element())
    for (pugi::xml_node level : doc->document_element().children("level"))
      iListLevel.push_back(std::make_shared<DATA::CInfoLevel>(level, false));
  if (iListLevel.size() != COUNT_BOARDS)
    SLoger::WARNING("CWndHowToPlay -> MakeLevels -> Count Levels = " + std::to_string(iListLevel.size()) +
                    ", Must be = " + std::to_string(COUNT_BOARDS));
}

void CWndHowToPlay::MakeBoards() {
  auto* reg = SResource::instance();
  SRef<SDK::CORE::SBitmap> frame;
  if (reg) {
    frame = reg->MakeBitmap(DrawFrame(), true);
    if (frame) AddDispose(frame);
  }
  const double fit = SDK::MATH::SMath::RectInBorder(800, 600, BOARD_WIDTH, BOARD_HEIGHT);
  // A file with fewer boards shows what it has; more than four are not shown.
  const std::size_t count = std::min<std::size_t>(iListLevel.size(), COUNT_BOARDS);
  for (std::size_t i = 0; i < count; ++i) {
    // The index gives both place and page: i % 2 picks left or right and i / 2 the page. Board 3
    // is thus the right one of the second page.
    auto setup = GAME::CBoard::For(iListLevel[i], 0);
    setup.autoPlay = true;
    setup.artScale = fit;
    setup.resID = _resID();
    auto board = Create<GAME::CBoard>(std::move(setup));
    board->_x(i % 2 == 0 ? BOARD_LEFT_X : BOARD_RIGHT_X);
    board->_y(BOARD_Y);
    board->_scrollRect(std::make_shared<platform::Rect>(platform::Rect{0, 0, BOARD_WIDTH, BOARD_HEIGHT}));
    // Each board gets its own copy of the frame, as a display object can have only one parent.
    if (frame) board->addChild(frame->Clone());
    const bool firstPage = i / 2 == 0;
    if (auto arrow = OBJECT::CFaces::Image(firstPage ? "instr_arrow_1" : "instr_arrow_2", firstPage ? 128 : 46,
                                           firstPage ? 99 : 108))
      board->addChild(arrow);
    // Demo boards are looked at, never played.
    board->mouseEnabled(false);
    board->mouseChildren(false);
    // Boards are not handed to AddDispose; this list holds them, and Free releases them one by
    // one.
    iListBoardAll.push_back(board);
  }
}

// Detaches the old page before iListBoardCur is refilled, because that list is the record of what
// is on show. Showing the current page again is allowed and restarts its demos. Any other number
// than 0 or 1 changes nothing.
void CWndHowToPlay::ShowPage(int aNumPage) {
  if (aNumPage < 0 || aNumPage > 1) return;
  for (auto& b : iListBoardCur)
    if (b->parent()) b->removeFromParent();
  for (std::size_t i = 0; i < iListText.size(); ++i) {
    auto& t = iListText[i];
    if (int(i) == aNumPage) {
      if (t->parent() != this) addChild(t);
    } else if (t->parent()) {
      t->removeFromParent();
    }
  }
  iListBoardCur.clear();
  for (std::size_t i = 0; i < iListBoardAll.size(); ++i)
    if (int(i / 2) == aNumPage) iListBoardCur.push_back(iListBoardAll[i]);
  for (auto& b : iListBoardCur) {
    b->Replay();
    if (b->parent() != this) addChild(b);
  }
  if (btnPage1) btnPage1->setEnable(aNumPage != 0);
  if (btnPage2) btnPage2->setEnable(aNumPage != 1);
  iPage = aNumPage;
  // A page chosen by hand also gets the full waiting time.
  iTimer = 0;
}

void CWndHowToPlay::OnEnterFrame() {
  // Stepped once more after leaving the frame list.
  if (isDispose || !iAnimating) return;
  AnalisWaitPage();
  AnimateBoardGame();
}

void CWndHowToPlay::AnalisWaitPage() {
  if (++iTimer < TimeShowPages()) return;
  iTimer = 0;
  // The enabled state tells the page: point 1 is enabled while the second page is shown, so the
  // turn goes back to 0, otherwise on to 1.
  ShowPage(btnPage1 && btnPage1->getEnable() ? 0 : 1);
}

void CWndHowToPlay::AnimateBoardGame() {
  // A board's step may end in the window's release (a crash's callbacks): walk a copy.
  auto shown = iListBoardCur;
  for (auto& b : shown) {
    // Free empties iListBoardCur, but the copy still holds the boards, so the loop has to notice
    // the release itself.
    if (isDispose) return;
    b->OnEnterFrame();
  }
}

// One handler serves all three buttons and tells them apart by address. On closing, the frame
// steps stop first, and in first-play mode the game window is opened before this one closes. An
// unknown button returns without the click sound.
void CWndHowToPlay::OnPress(SDK::BUTTONS::SButton& aButton) {
  if (&aButton == btnClose.get()) {
    StopAnimate();
    if (iFirstPlay && SApplication::sInstance) SApplication::sInstance->OpenWindow(CWndGame::StaticClass());
    Close();
  } else if (&aButton == btnPage1.get()) {
    ShowPage(0);
  } else if (&aButton == btnPage2.get()) {
    ShowPage(1);
  } else {
    return;
  }
  SDK::SOUND::SSoundManager::instance().PlayClick("btn_click_wav");
}

// Both the close button and Free come through here; the flag makes the second call do nothing.
void CWndHowToPlay::StopAnimate() {
  if (!iAnimating) return;
  iAnimating = false;
  if (SApplication::sInstance) SApplication::sInstance->RemoveAnimate(this);
}

// Stepping stops before the boards are freed, so no frame can reach a freed board.
void CWndHowToPlay::Free() {
  SetOpen(false);
  StopAnimate();
  for (auto& b : iListBoardAll) {
    b->Free();
    if (b->parent()) b->removeFromParent();
  }
  iListBoardAll.clear();
  iListBoardCur.clear();
  SWindow::Free();
}

}  // namespace APPLICATION::WINDOW
