/*
 * Runs the main menu screen. The rate button's description is added before the base class loads
 * the layout; Init then places the buttons, wires them to one press handler and starts the music.
 * Once the opening animation ends, a profile is put into the shared store CGlobal::iGameProfile if
 * it has none, and the texts are filled from it. The same texts are refreshed when the menu
 * becomes active again, so a score changed elsewhere shows up on return.
 */
#include "APPLICATION/WINDOW/CWndMenu.h"

#include "APPLICATION/OBJECT/CLogo.h"
#include "APPLICATION/OBJECT/CWaitApp.h"
#include "APPLICATION/WINDOW/CWndHowToPlay.h"
#include "APPLICATION/WINDOW/CWndChangePlayer.h"
#include "APPLICATION/WINDOW/CWndLevels.h"
#include "APPLICATION/WINDOW/CWndNewPlayer.h"
#include "APPLICATION/WINDOW/CWndOptions.h"
#include "CGlobal.h"
#include "CMainApp.h"
#include "CProfile.h"
#include "SDK/API/SStatistic.h"
#include "SDK/CORE/SApplication.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/GAME/GAMESERVICES/SGameServices.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/SOUND/SSoundManager.h"
#include "SDK/TEXT/SStrings.h"

namespace APPLICATION::WINDOW {

using SDK::BUTTONS::SButton;
using SDK::CORE::SApplication;
using SDK::DEBUG::SLoger;
using SDK::TEXT::SStrings;

namespace {
const char* const MUSIC = "mus1";
const char* const CLICK = "btn_click_wav";

// Without a statistics instance the event is dropped silently, so callers need no test of their
// own.
void SendEvent(const char* aEvent) {
  if (SDK::API::SStatistic::sInstance) SDK::API::SStatistic::sInstance->Send(aEvent);
}
}  // namespace

// Ties layout ids to the members. The id "btnRate" is also the one StartLoadingResource gives to
// the item it appends, so the two must change together.
CWndMenu::CWndMenu() {
  UIField("btnPlay", btnPlay);
  UIField("btnHowToPlay", btnHowToPlay);
  UIField("btnHighScores", btnHighScores);
  UIField("btnOptions", btnOptions);
  UIField("btnMoreGames", btnMoreGames);
  UIField("btnChangePlayer", btnChangePlayer);
  UIField("btnRate", btnRate);
  UIField("msgWelcome", msgWelcome);
  UIField("msgRaiting", msgRaiting);
}

void CWndMenu::PlayMusic() {
  auto& sound = SDK::SOUND::SSoundManager::instance();
  // The test lets several screens call this one after another without restarting a track that is
  // already running.
  if (!sound.isPlayingTrack(MUSIC)) sound.PlayTrack(MUSIC, 100000, 0, true, true);
}

void CWndMenu::StopMusic() {
  auto& sound = SDK::SOUND::SSoundManager::instance();
  if (sound.isPlayingTrack(MUSIC)) sound.StopTrack(MUSIC, true);
}

void CWndMenu::StartLoadingResource(int aDelayInit) {
  // The layout has no rate button; it is appended to the layout's items, above them.
  pugi::xml_document doc;
  // The item must be handed to EditItemUI before the base call below, which starts the loading.
  pugi::xml_node item = doc.append_child("item");
  item.append_attribute("type") = "button";
  item.append_attribute("id") = "btnRate";
  // This position holds only when there is no btnMoreGames; otherwise PlaceButtons moves the rate
  // button to that button's place.
  item.append_attribute("x") = 278;
  item.append_attribute("y") = 430;
  item.append_child("out").append_attribute("image") = "btn_rate_out";
  item.append_child("over").append_attribute("image") = "btn_rate_over";
  item.append_child("down").append_attribute("image") = "btn_rate_down";
  EditItemUI("btnRate", item);
  SWindow::StartLoadingResource(aDelayInit);
}

void CWndMenu::Init() {
  SWindow::Init();
  PlaceButtons();
  // Either text may be missing, so each pointer is tested before it is styled.
  for (auto* field : {msgWelcome.get(), msgRaiting.get()}) {
    if (!field) continue;
    field->_fontName(CGlobal::FONT_GPU_SHADOW);
    field->_color(CGlobal::COLOR_TEXT);
  }
  auto logo = platform::Create<OBJECT::CLogo>();
  addChild(logo);
  AddDispose(logo);
  PlayMusic();
  if (btnRate) btnRate->visible(true);
}

// The order of the steps matters, because buttons take over each other's places: first the shifts,
// then the rate button copies the position of btnMoreGames, and last btnMoreGames moves away.
void CWndMenu::PlaceButtons() {
  const double X = SApplication::X;
  auto press = platform::WeakCallback(this, &CWndMenu::OnPress);
  // The outer columns move outwards on a wide screen, the top row farther than the bottom one.
  auto shift = [&](const platform::SRef<SDK::BUTTONS::SButtonBitmap>& b, double dx) {
    if (!b) return;
    b->_x(b->_x() + dx);
    b->registerFunc(press);
  };
  // With X = 100 the top row moves by 60 (100 / 2 * 1.2) and the bottom row by 40 (100 / 2 * 0.8),
  // to the left for negative values and to the right for positive ones.
  shift(btnChangePlayer, -X / 2 * 1.2);
  // A shift of 0 leaves the button in place but still registers the press handler.
  shift(btnPlay, 0);
  shift(btnHowToPlay, X / 2 * 1.2);
  shift(btnHighScores, -X / 2 * 0.8);
  shift(btnOptions, X / 2 * 0.8);
  shift(btnMoreGames, 0);
  if (btnRate) {
    // The rate button takes the more-games place, which moves to the hidden change-player one.
    if (btnMoreGames) btnRate->Pos(btnMoreGames->_x(), btnMoreGames->_y());
    btnRate->registerFunc(press);
  }
  if (btnPlay) {
    if (auto icon = SDK::LOADER::SResource::instance() ? SDK::LOADER::SResource::instance()->GetBitmap("icon_play")
                                                      : nullptr) {
      // The icon is a child of btnPlay, so 15 and 10 count from the button's own origin and the
      // icon follows the button.
      icon->_x(15);
      icon->_y(10);
      btnPlay->addChild(icon);
      AddDispose(icon);
    }
  }
  // btnChangePlayer has already been shifted, so btnMoreGames lands on the place adjusted to the
  // screen width. Run before the rate block, this would give the rate button the wrong position.
  if (btnMoreGames && btnChangePlayer) {
    btnMoreGames->Pos(btnChangePlayer->_x(), btnChangePlayer->_y());
    btnMoreGames->visible(true);
  }
  if (btnChangePlayer) btnChangePlayer->visible(false);
}

// Makes sure there is a current profile before the texts are written. Without a store both blocks
// are skipped and FillTexts uses its fallbacks.
void CWndMenu::EndAnimOpenWindow() {
  SWindow::EndAnimOpenWindow();
  auto store = CGlobal::iGameProfile;
  if (store && !store->curProfile()) {
    auto user = platform::Create<CProfile>("user");
    // The default volumes are set before the save, so they are part of the first stored state.
    user->SetValue("musicVolume", CGlobal::VOLUME_DEFAULT_MUSIC);
    user->SetValue("soundVolume", CGlobal::VOLUME_DEFAULT_SOUND);
    store->AddProfile(user);
    store->SaveProfiles();
  }
  // Reached when the store still has no current profile after the block above. The parameter 0
  // equals CWndNewPlayer::TYPE_NEW, the mode in which Cancel does not close the window. The texts
  // wait until this menu is activated again.
  if (store && !store->curProfile()) {
    SApplication::sInstance->OpenWindow(CWndNewPlayer::StaticClass(), {0}, 0, true);
    _active(false);
    return;
  }
  FillTexts();
}

void CWndMenu::FillTexts() {
  // Without a profile store the texts show no name and the score 0.
  const auto* p = CGlobal::iGameProfile ? CGlobal::iGameProfile->curProfile().get() : nullptr;
  if (msgWelcome) {
    msgWelcome->_text(SStrings::replace(SStrings::getString("msgWelcome"), "[PLAYER]", p ? p->_name() : ""));
    // The welcome text is filled but kept hidden.
    msgWelcome->visible(false);
  }
  if (msgRaiting) {
    msgRaiting->_fontSize(70);
    msgRaiting->_y(310);
    // The placeholder is replaced by the plain number: a score of 1200 turns "[SCORE]" into
    // "1200".
    msgRaiting->_text(SStrings::replace(SStrings::getString("msgRaiting"), "[SCORE]", std::to_string(p ? p->score() : 0)));
  }
  SLoger::LOG("prof.curLevel -> " + std::to_string(p ? p->curLevel() : 0));
}

void CWndMenu::_active(bool v) {
  // The old state has to be read before the base call changes it. Repeating the same state then
  // does nothing more, which keeps flatten and unflatten paired.
  bool was = _active();
  SWindow::_active(v);
  if (was == v || isDispose) return;
  if (v) {
    // Activation can come before Init, when there are no texts to fill yet.
    if (isInit()) FillTexts();
    if (btnRate) btnRate->visible(true);
    unflatten();
  } else {
    flatten();
  }
}

// Finds the button by comparing addresses, so a button that was not created simply matches
// nothing. An unknown sender returns before the click sound.
void CWndMenu::OnPress(SButton& aButton) {
  auto* app = SApplication::sInstance;
  if (&aButton == btnPlay.get()) {
    OBJECT::CWaitApp::instance().OpenWindow(this, &CWndLevels::StaticClass());
  } else if (&aButton == btnChangePlayer.get()) {
    if (app) app->OpenWindow(CWndChangePlayer::StaticClass(), {}, 0, true);
  } else if (&aButton == btnOptions.get()) {
    if (app) app->OpenWindow(CWndOptions::StaticClass(), {}, 0, true);
  } else if (&aButton == btnHowToPlay.get()) {
    OBJECT::CWaitApp::instance().OpenWindow(nullptr, &CWndHowToPlay::StaticClass(), false, {false}, 0, true);
  } else if (&aButton == btnMoreGames.get()) {
    if (auto* main = CMainApp::instance()) main->clickMoreGames();
  } else if (&aButton == btnHighScores.get()) {
    SDK::GAME::GAMESERVICES::SGameServices::instance().ShowLeaderboard(CGlobal::LEADERBOARD_GOOGLE());
    SendEvent("high_score_menu");
    return;  // the leaderboard plays no click
  } else if (&aButton == btnRate.get()) {
    SendEvent("rate_menu");
    if (auto* main = CMainApp::instance()) main->ClickRateApp();
  } else {
    return;
  }
  SDK::SOUND::SSoundManager::instance().PlayTrack(CLICK);
}

void CWndMenu::Free() {
  // The buttons are released before the base class tears down the window; the ones the layout did
  // not supply are skipped.
  for (auto* b : {&btnPlay, &btnHowToPlay, &btnHighScores, &btnOptions, &btnMoreGames, &btnChangePlayer, &btnRate})
    if (*b) (*b)->Free();
  SWindow::Free();
}

}  // namespace APPLICATION::WINDOW
