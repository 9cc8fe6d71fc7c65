/*
 * Shows the pause menu and carries out its choices. The constructor takes the paused game screen
 * from the parameters, Init builds a background layer with a column of buttons above it, and
 * OnPress acts on the button pressed. The reference to the game screen is needed for a replay and
 * is given up in Free.
 */
#include "APPLICATION/WINDOW/CWndMenuGame.h"

#include "APPLICATION/OBJECT/CFaces.h"
#include "APPLICATION/OBJECT/CWaitApp.h"
#include "APPLICATION/WINDOW/CWndGame.h"
#include "APPLICATION/WINDOW/CWndHowToPlay.h"
#include "APPLICATION/WINDOW/CWndLevels.h"
#include "APPLICATION/WINDOW/CWndOptions.h"
#include "CGlobal.h"
#include "CMainApp.h"
#include "SDK/CORE/SApplication.h"
#include "SDK/SOUND/SSoundManager.h"

namespace APPLICATION::WINDOW {

using platform::Create;
using SDK::CORE::SApplication;
using SDK::CORE::SSprite;

// If the first parameter holds another type, or an object that is not a CWndGame, iWndGame stays
// empty. Replay then uses the level and difficulty already in CGlobal.
CWndMenuGame::CWndMenuGame(const platform::SParams& aP) {
  if (aP.empty()) return;
  if (const auto* obj = std::get_if<platform::SRef<platform::Object>>(&aP[0]))
    iWndGame = std::dynamic_pointer_cast<CWndGame>(*obj);
}

void CWndMenuGame::Init() {
  SWindow::Init();
  // The background layer is added first, so the buttons are drawn over it.
  for (auto* layer : {&iLayerBackground, &iLayerButton}) {
    *layer = Create<SSprite>();
    addChild(*layer);
    AddDispose(*layer);
  }
  if (auto wnd = OBJECT::CFaces::Masked("wnd_menugame", "wnd_menugame_m", 239, 87)) iLayerBackground->addChild(wnd);
  if (auto title = OBJECT::CFaces::Masked("title_gamemenu", "title_gamemenu_m", 332, 109))
    iLayerBackground->addChild(title);

  auto press = platform::WeakCallback(this, &CWndMenuGame::OnPress);
  struct Item {
    // Points at the member to fill, so one loop can create the buttons and store each in its own
    // field.
    platform::SRef<SDK::BUTTONS::SButtonBitmap>* field;
    const char* prefix;
    double y;
  };
  // The first five buttons stand 55 apart (175, 230, 285, 340, 395); continue follows after a
  // wider gap of 63, at 458.
  for (const Item& it : {Item{&btnSelectLevel, "btn_select_level", 175}, Item{&btnReplay, "btn_replay", 230},
                         Item{&btnMoreGames, "btn_moregames", 285}, Item{&btnOptions, "btn_options", 340},
                         Item{&btnHowToPlay, "btn_howtoplay", 395}, Item{&btnContinue, "btn_continue", 458}}) {
    *it.field = OBJECT::CFaces::Button(it.prefix, 276, it.y, press);
    if (*it.field) iLayerButton->addChild(*it.field);
  }
}

void CWndMenuGame::OnPress(SDK::BUTTONS::SButton& aButton) {
  auto* app = SApplication::sInstance;
  if (&aButton == btnSelectLevel.get()) {
    OBJECT::CWaitApp::instance().OpenWindow(nullptr, &CWndLevels::StaticClass(), true);
  } else if (&aButton == btnReplay.get()) {
    // After a win the game-wide level has already moved on: replay what the screen plays.
    if (iWndGame) {
      CGlobal::iCurLevel = iWndGame->playedLevel();
      CGlobal::iDifficult = iWndGame->playedDifficulty();
    }
    OBJECT::CWaitApp::instance().OpenWindow(nullptr, &CWndGame::StaticClass(), true);
  } else if (&aButton == btnMoreGames.get()) {
    if (auto* main = CMainApp::instance()) main->clickMoreGames();
  } else if (&aButton == btnOptions.get()) {
    if (app) app->OpenWindow(CWndOptions::StaticClass(), {}, 0, false);
    // The menu is not closed here, only made inactive, as in the how-to-play branch below.
    _active(false);
  } else if (&aButton == btnHowToPlay.get()) {
    if (app) app->OpenWindow(CWndHowToPlay::StaticClass(), {false}, 0, false);
    _active(false);
  } else if (&aButton == btnContinue.get()) {
    Close();
  } else {
    return;
  }
  // Touches no member, since Close may already have run in the continue branch.
  SDK::SOUND::SSoundManager::instance().PlayClick("btn_click_wav");
}

// Each button is freed and its reference dropped, so a second call finds nothing left to free.
// Dropping iWndGame keeps a closed menu from holding the game screen alive.
void CWndMenuGame::Free() {
  for (auto* b : {&btnSelectLevel, &btnReplay, &btnMoreGames, &btnOptions, &btnHowToPlay, &btnContinue}) {
    if (*b) (*b)->Free();
    b->reset();
  }
  iWndGame.reset();
  SWindow::Free();
}

}  // namespace APPLICATION::WINDOW
