/*
 * Runs one level as a state machine. Init builds the layers, the board and the ambient sounds;
 * when the opening animation ends, the level banner appears and play starts, with the frame tick
 * driving the board. LevelComplete or LevelFailed then fixes the result and shows a banner, whose
 * end, or a press after a failure, leads to the result window. Pause is a flag beside the state,
 * and play time counts from a start stamp that each pause moves forward.
 */
#include "APPLICATION/WINDOW/CWndGame.h"

#include <cmath>

#include "APPLICATION/DATA/CLevel.h"
#include "APPLICATION/DATA/QResultParam.h"
#include "APPLICATION/WINDOW/CWndMenu.h"
#include "APPLICATION/WINDOW/CWndMenuGame.h"
#include "APPLICATION/WINDOW/CWndResult.h"
#include "CGlobal.h"
#include "CProfile.h"
#include "SDK/API/RATING/SRating.h"
#include "SDK/API/SStatistic.h"
#include "SDK/CORE/SApplication.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/DISPLAY/SScaleUtil.h"
#include "SDK/GAME/GAMESERVICES/SGameServices.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/SOUND/SSoundManager.h"
#include "SDK/TEXT/SStrings.h"
#include "platform/Platform.h"
#include "platform/classic/Node.h"

namespace APPLICATION::WINDOW {

using platform::SRef;
using SDK::CORE::SApplication;
using SDK::CORE::SSprite;
using SDK::DEBUG::SLoger;
using SDK::SOUND::SSoundManager;
using SDK::TEXT::SStrings;

namespace {

constexpr int KEY_ESCAPE = 27;

struct AmbientInfo {
  const char* id;
  double volumeFrom, volumeTo, pauseFrom, pauseTo;
};
constexpr AmbientInfo AMBIENTS[] = {
    {"railroad_crossing_bells", 0.02, 0.15, 50, 200}, {"train1", 0.02, 0.06, 45, 150},
    {"train_crossing_horn", 0.02, 0.06, 30, 150},     {"train_goes_by", 0.02, 0.06, 40, 180},
    {"train_whistle2", 0.02, 0.035, 40, 150},         {"nature1", 0.15, 0.2, 0, 1},
};

void PlaySound(const std::string& aID) {
  if (SSoundManager::isInit()) SSoundManager::instance().PlayTrack(aID);
}

SRef<SDK::CORE::SBitmap> Image(const std::string& aID) {
  auto* res = SDK::LOADER::SResource::instance();
  return res ? res->GetBitmap(aID) : nullptr;
}

}  // namespace

CWndGame::CWndGame() : SWindow(true, true) {}

bool CWndGame::IsPlayGame() { return sInstance && sInstance->iState == STATE_NORMAL && !sInstance->iPause; }

int CWndGame::ScoreFor(int aDifficult) {
  switch (aDifficult) {
    case 0: return 10000;
    case 1: return 50000;
    case 2: return 250000;
    default: return 0;
  }
}

void CWndGame::ResetForTests() {
  NUM_GAME = 0;
  sMaskRect.clear();
  sInstance = nullptr;
}

void CWndGame::Init() {
  SWindow::Init();
  sInstance = this;
  ++NUM_GAME;
  CWndMenu::StopMusic();
  // Computed by the first game screen and shared by later ones. With a side margin X of 100 the
  // left corner starts at -100 and the right one at 746, ending at 900, the right edge of an
  // 800-unit stage plus its margin.
  if (sMaskRect.empty()) {
    const double X = SApplication::X;
    sMaskRect = {{-X, 531, 200, 69}, {646 + X, 531, 154, 69}};
  }

  iLayerBg = platform::Create<SSprite>();
  iLayerBoard = platform::Create<SSprite>();
  iLayerCounter = platform::Create<SSprite>();
  iLayerButton = platform::Create<SSprite>();
  iLayerMessage = platform::Create<SSprite>();
  iLayerBlocker = platform::Create<SSprite>();
  // The order of this list is the order in which the layers are added, with the blocker last,
  // after the board and the buttons.
  for (auto* layer : {&iLayerBg, &iLayerBoard, &iLayerCounter, &iLayerButton, &iLayerMessage, &iLayerBlocker}) {
    addChild(*layer);
    AddDispose(*layer);
  }
  // Banners, background and counter take no mouse input, so a banner does not get in the way of
  // play on the board beneath it.
  iLayerMessage->mouseEnabled(false);
  iLayerBg->mouseEnabled(false);
  iLayerCounter->mouseEnabled(false);

  if (SApplication::sInstance) iBlockerImage = SApplication::sInstance->MakeBlocker();
  if (iBlockerImage) {
    // Fully transparent: it is there to catch touches, not to be seen. SetState switches its layer
    // on and off.
    iBlockerImage->_alpha(0);
    iLayerBlocker->addChild(iBlockerImage);
  }
  iBg = Image("bg_game");
  if (iBg) iLayerBg->addChild(iBg);

  std::vector<SDK::BUTTONS::SButtonBitmap::Face> faces;
  for (const char* face : {"btn_menu_out", "btn_menu_over", "btn_menu_down", "btn_menu_disable"})
    faces.push_back(Image(face));
  btnMenu = platform::Create<SDK::BUTTONS::SButtonBitmap>(
      faces, platform::WeakCallback(this, [](CWndGame* w, SDK::BUTTONS::SButton&) {
        w->OpenInGameMenu();
        // Heard now, though the menu has just paused the game's sounds.
        if (SSoundManager::isInit()) SSoundManager::instance().PlayClick("btn_click_wav");
      }));
  iLayerButton->addChild(btnMenu);

  iCounterTrain = platform::Create<SDK::TEXT::STextField>(CGlobal::FONT_GPU_SHADOW, 35, 0xFFD361,
                                                          SDK::TEXT::STextField::ALIGN_LEFT, 200);
  iLayerCounter->addChild(iCounterTrain);
  Layout();

  // What this screen plays stays with it: CGlobal moves on when the level is won.
  iLevel = CGlobal::iCurLevel;
  iDifficult = CGlobal::iDifficult;
  const int count = DATA::CLevel::getNumLevels();
  // Keeps the index inside the level table: with 30 levels, 30 becomes 29. The lower bound is
  // tested last, so a negative index becomes 0 even when the table is empty.
  if (count > 0 && iLevel >= count) iLevel = count - 1;
  if (iLevel < 0) iLevel = 0;
  iInfoLevel = DATA::CLevel::getLevel(iLevel);
  if (iInfoLevel) {
    auto setup = GAME::CBoard::For(iInfoLevel, iDifficult);
    setup.mask = sMaskRect;
    setup.owner = this;
    setup.resID = _resID();
    iBoard = platform::Create<GAME::CBoard>(std::move(setup));
    iLayerBoard->addChild(iBoard);
  } else {
    // The screen then stays up without a board, which is why the tick and Free test iBoard first.
    SLoger::ERROR("CWndGame.Init -> no level " + std::to_string(iLevel));
  }

  // Created even without sound, because entering STATE_RESULT calls StopAll on it unconditionally;
  // only the ambients depend on the sound manager.
  iAmbientManager = platform::Create<SDK::SOUND::SAmbientManager>();
  if (SSoundManager::isInit())
    for (const auto& a : AMBIENTS)
      iAmbientManager->AddAmbient(
          platform::Create<SDK::SOUND::SAmbient>(a.id, a.volumeFrom, a.volumeTo, a.pauseFrom, a.pauseTo));

  if (auto* p = platform::Platform::Current())
    iKeyListener = p->stage().addEventListener(platform::classic::NativeStage::KEY_DOWN,
                                               platform::WeakCallback(this, &CWndGame::OnKeyDown));
}

// Shared by Init and OnResize. The margins are added so that the button and the counter keep to
// the screen's edges: with X at 100 the button stands at 751 and the counter at -81. Each part is
// tested, as it may not exist.
void CWndGame::Layout() {
  const double X = SApplication::X, Y = SApplication::Y;
  if (iBg) SDK::DISPLAY::SScaleUtil::ScaleToStage(*iBg);
  if (btnMenu) {
    btnMenu->_x(651 + X);
    btnMenu->_y(545);
  }
  if (iCounterTrain) {
    iCounterTrain->_x(19 - X);
    iCounterTrain->_y(544);
  }
  // The blocker covers the whole screen, the margins of a wide screen too.
  if (iBlockerImage) {
    iBlockerImage->_x(-X);
    iBlockerImage->_y(-Y);
    iBlockerImage->_width(SApplication::STAGE_WIDTH > 0 ? SApplication::STAGE_WIDTH : 800);
    iBlockerImage->_height(SApplication::STAGE_HEIGHT > 0 ? SApplication::STAGE_HEIGHT : 600);
  }
}

void CWndGame::OnResize() {
  SWindow::OnResize();
  Layout();
}

void CWndGame::EndAnimOpenWindow() {
  SWindow::EndAnimOpenWindow();
  if (SApplication::sInstance) {
    // The screen joins the frame list only after its opening animation; the flag tells Free that
    // there is an entry to remove.
    SApplication::sInstance->AddAnimateByTimer(this);
    iOnFrameList = true;
  }
  SetState(STATE_LEVEL_NUM);
}

void CWndGame::SetState(int aState) {
  // Entering the current state again does nothing, so a press and the end of the failure banner
  // cannot open two result windows.
  if (aState == iState || isDispose) return;
  iState = aState;
  switch (aState) {
    case STATE_LEVEL_NUM:
      iLayerBlocker->visible(false);
      ShowMessage(SStrings::getString("strLevelNum") + std::to_string(iLevel + 1), TIME_LEVEL_NUM);
      // The clock starts here and play begins at once, while the level banner is still showing.
      iTimeGame = platform::Platform::Now();
      SetState(STATE_NORMAL);
      break;
    case STATE_LEVEL_COMPLETE:
      ShowMessage(SStrings::getString("strLevelComplete"), TIME_LEVEL_END);
      iLayerBlocker->visible(true);
      break;
    case STATE_RESULT: {
      StopListeningPress();
      iAmbientManager->StopAll();
      // A failure can end the game under the pause menu: the menu goes, and the screen
      // stays paused and dimmed under the result window.
      if (auto* app = SApplication::sInstance)
        for (auto& w : app->GetWindowByClass(CWndMenuGame::StaticClass())) w->Close();
      SetPause(false);  // the sounds of the result window play
      // Set directly, since SetPause(true) would pause the sound manager again.
      iPause = true;    // and nothing of the game runs any more
      if (auto* app = SApplication::sInstance)
        app->OpenWindow(CWndResult::StaticClass(),
                        {iResult ? DATA::QResultParam::Make(*iResult) : platform::SValue()}, 0, false);
      SWindow::_active(false);
      break;
    }
    case STATE_FAILED:
      // The blocker stays hidden here, unlike after a win, and a press anywhere on the stage cuts
      // the banner short.
      ShowMessage(SStrings::getString("strLevelFailed"), TIME_LEVEL_END);
      if (auto* p = platform::Platform::Current())
        iPressListener = p->stage().addEventListener(platform::classic::NativeStage::MOUSE_DOWN,
                                                     platform::WeakCallback(this, &CWndGame::OnStagePress));
      break;
    default:
      break;
  }
}

void CWndGame::ShowMessage(const std::string& aText, int aTime) {
  if (iMessage && !iMessage->IsReleased()) iMessage->Stop();
  // The banner stands still while the game is paused.
  auto paused = [weak = WeakSelf<CWndGame>()] {
    auto self = weak.lock();
    return self && self->iPause;
  };
  // The state is stored at this moment and comes back to EndMessage when the banner ends, whatever
  // the screen's state is by then.
  iMessage = platform::Create<OBJECT::CMessage>(
      aText, BANNER_SIZE, 0xFFD361, aTime, true,
      platform::WeakCallback(this, [](CWndGame* w, const platform::SValue& v) { w->EndMessage(v); }),
      platform::SValue(iState), paused);
  iMessage->_x(400);
  iMessage->_y(300);
  iLayerMessage->addChild(iMessage);
}

void CWndGame::EndMessage(const platform::SValue& aParam) {
  const int* state = std::get_if<int>(&aParam);
  if (!state) return;
  // The level banner brings back STATE_LEVEL_NUM, which is ignored, so its end does not disturb
  // the running game.
  if (*state == STATE_LEVEL_COMPLETE || *state == STATE_FAILED) SetState(STATE_RESULT);
}

void CWndGame::OnStagePress(platform::Event&) {
  if (iState != STATE_FAILED) return;
  StopListeningPress();
  SetState(STATE_RESULT);
}

void CWndGame::StopListeningPress() {
  // Zero means no listener, so the calls from a press, from STATE_RESULT and from Free can follow
  // one another.
  if (!iPressListener) return;
  if (auto* p = platform::Platform::Current())
    p->stage().removeEventListener(platform::classic::NativeStage::MOUSE_DOWN, iPressListener);
  iPressListener = 0;
}

void CWndGame::OnEnterFrame() {
  if (isDispose || iPause) return;
  if (iState != STATE_NORMAL) return;
  // The board may end the game, and the screen with it, inside its tick.
  auto keep = Self<CWndGame>();
  if (iBoard) iBoard->OnEnterFrame();
  // Tested again because the board's tick may have ended the level or released the screen.
  if (!isDispose && iState == STATE_NORMAL && iAmbientManager) iAmbientManager->OnEnterFrame();
}

void CWndGame::OnKeyDown(platform::Event& e) {
  const int code = static_cast<platform::classic::KeyboardEvent&>(e).keyCode;
  SLoger::LOG("CWndGame.onKeyDown -> keyCode = " + std::to_string(code));
  if (code == KEY_ESCAPE) OpenInGameMenu();
}

void CWndGame::OpenInGameMenu() {
  // Once paused, a second Escape or button press ends here, so only one menu opens.
  if (iPause || !_active() || iState == STATE_RESULT || isDispose) return;
  SetPause(true);
  if (SApplication::sInstance)
    SApplication::sInstance->OpenWindow(CWndMenuGame::StaticClass(), {SRef<platform::Object>(Self<CWndGame>())}, 0,
                                        true);
}

void CWndGame::SetPause(bool aPause) {
  // A repeated pause must not overwrite the stamp of the first one, or the time between them would
  // count as play.
  if (aPause == iPause) return;
  iPause = aPause;
  const int now = platform::Platform::Now();
  if (aPause) {
    iTimePause = now;
    if (SSoundManager::isInit()) SSoundManager::instance().Pause();
  } else {
    // Moves the start forward by the length of the pause. Started at 1000, paused at 5000 and
    // resumed at 8000, the start becomes 4000, so at 10000 the play time is 6 seconds.
    iTimeGame += now - iTimePause;
    if (SSoundManager::isInit()) SSoundManager::instance().Resume();
  }
}

void CWndGame::_active(bool v) {
  SWindow::_active(v);
  // Coming back to the front ends a pause, but not in STATE_RESULT, where the game has to stay
  // stopped.
  if (v && iState != STATE_RESULT) SetPause(false);
}

int CWndGame::PlayTime() const {
  // A failure may come while paused: the pause under way does not count either.
  const int end = iPause ? iTimePause : platform::Platform::Now();
  // Adding a half before the floor rounds to the nearest second: 2499 ms gives 2, 2500 ms gives 3.
  return int(std::floor((end - iTimeGame) / 1000.0 + 0.5));
}

void CWndGame::ShowLeftTrain(int aNumTrain, int aTotalTrain) {
  if (!iCounterTrain) return;
  std::string text = SStrings::getString("strTrainLeft");
  text = SStrings::replace(text, "[NUM]", std::to_string(aNumTrain));
  text = SStrings::replace(text, "[TOTAL]", std::to_string(aTotalTrain));
  iCounterTrain->_text(text);
}

void CWndGame::SendGameEvent(bool aWin) {
  const auto& stat = SDK::API::SStatistic::sInstance;
  if (!stat) return;
  // Levels are counted from 1 here, so winning index 0 in the first game sends
  // "game;1;lev:1;win:true".
  stat->Send("game;" + std::to_string(NUM_GAME) + ";lev:" + std::to_string(iLevel + 1) +
             (aWin ? ";win:true" : ";win:false"));
  stat->LevelEnd(iLevel + 1, aWin);
}

void CWndGame::LevelComplete() {
  // Only a running game is won; a report in any other state changes nothing.
  if (iState != STATE_NORMAL) return;
  SendGameEvent(true);
  const int score = ScoreFor(iDifficult);
  // Has to be set before the state changes, because STATE_RESULT hands it to the result window.
  iResult = DATA::CResult(true, score, PlayTime(), iDifficult);
  SaveWin(score);
  PlaySound("level_complete");
  SetState(STATE_LEVEL_COMPLETE);
}

// Records the win, moves on to the next level and saves once at the end, after the profile's last
// change. Without a profile, CGlobal still moves on but nothing is stored.
void CWndGame::SaveWin(int aScore) {
  auto& store = CGlobal::iGameProfile;
  auto profile = store ? std::dynamic_pointer_cast<CProfile>(store->curProfile()) : nullptr;
  if (!profile) {
    SLoger::WARNING("CWndGame.LevelComplete -> no current profile, the result is not saved");
  } else {
    profile->SaveResult(iLevel, iDifficult, aScore);
    if (SDK::API::RATING::SRating::isAvailable()) SDK::API::RATING::SRating::SubmitScore(profile->_nameUnique(), profile->score());
    auto& services = SDK::GAME::GAMESERVICES::SGameServices::instance();
    if (services.available()) services.SubmitScore(CGlobal::LEADERBOARD_GOOGLE(), profile->score());
  }
  CGlobal::iCurLevel = iLevel + 1;
  // The profile's level is only raised here: winning index 1 again with the profile at 6 sets
  // CGlobal to 2 and leaves the 6.
  if (profile && CGlobal::iCurLevel > profile->curLevel()) profile->curLevel(CGlobal::iCurLevel);
  // Past the last level both return to 0 and the difficulty goes up a step: with 30 levels,
  // winning index 29 on difficulty 0 leads to level 0 on difficulty 1. Difficulty 2 stays as it
  // is.
  if (CGlobal::iCurLevel >= DATA::CLevel::getNumLevels()) {
    CGlobal::iCurLevel = 0;
    if (profile) profile->curLevel(0);
    CGlobal::iDifficult = iDifficult == 0 || iDifficult == 1 ? iDifficult + 1 : iDifficult;
  }
  if (profile) store->SaveProfiles();
}

// A failure scores 0 and leaves profile, level and store untouched.
void CWndGame::LevelFailed() {
  if (iState != STATE_NORMAL) return;
  SendGameEvent(false);
  iResult = DATA::CResult(false, 0, PlayTime(), iDifficult);
  PlaySound("level_fail");
  SetState(STATE_FAILED);
}

void CWndGame::Free() {
  if (isDispose) return;
  if (SSoundManager::isInit()) {
    // The screen may be released while paused; without this the sound manager would stay paused
    // for the next window.
    SSoundManager::instance().Resume();
    SSoundManager::instance().StopGroup("sound");
  }
  if (iAmbientManager) iAmbientManager->Free();
  iAmbientManager.reset();
  if (iBoard) iBoard->Free();
  iBoard.reset();
  if (btnMenu) btnMenu->Free();
  btnMenu.reset();
  if (iMessage) iMessage->Stop();
  if (iOnFrameList && SApplication::sInstance) SApplication::sInstance->RemoveAnimate(this);
  iOnFrameList = false;
  if (auto* p = platform::Platform::Current()) {
    if (iKeyListener) p->stage().removeEventListener(platform::classic::NativeStage::KEY_DOWN, iKeyListener);
  }
  iKeyListener = 0;
  StopListeningPress();
  // A newer game screen may already have put itself here, and its pointer must survive.
  if (sInstance == this) sInstance = nullptr;
  SWindow::Free();
}

}  // namespace APPLICATION::WINDOW
