/*
 * Builds the end-of-level screen from one result and leads on from it. Init lays the layers, makes
 * the buttons and text fields, then has refreshCounter fill in the values and ShowStar launch the
 * stars. After that tweens and button presses drive the window: a landing star plays a sound, and
 * NextLevel raises flag_leaving, which silences later landings and blocks a second press. Free
 * stops the star tweens before the base class takes the window down.
 */
#include "APPLICATION/WINDOW/CWndResult.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "APPLICATION/DATA/QResultParam.h"
#include "APPLICATION/OBJECT/CFaces.h"
#include "APPLICATION/OBJECT/CWaitApp.h"
#include "APPLICATION/WINDOW/CWndGame.h"
#include "APPLICATION/WINDOW/CWndMenu.h"
#include "APPLICATION/WINDOW/CWndRateApp.h"
#include "CGlobal.h"
#include "SDK/ANIMATORS/STransit.h"
#include "SDK/ANIMATORS/STween.h"
#include "SDK/API/SStatistic.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/GAME/GAMESERVICES/SGameServices.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/MATH/SMath.h"
#include "SDK/SOUND/SSoundManager.h"
#include "SDK/TEXT/SStrings.h"

namespace APPLICATION::WINDOW {

using platform::Create;
using platform::SRef;
using SDK::ANIMATORS::STransit;
using SDK::ANIMATORS::STween;
using SDK::CORE::SSprite;
using SDK::DEBUG::SLoger;
using SDK::TEXT::STextField;

namespace {
constexpr double STAR_FLIGHT = 0.5;  // s
constexpr double STAR_FADE = 0.25;   // s
constexpr double STAR_START_SCALE = 10;
constexpr double STAR_SCATTER = 100;  // design units on each axis
// The label column's box runs under the value column: a label shrinks to the room before the
// values, and a value to its own box, so that neither runs into the other.
constexpr double LABEL_X = 137, LABEL_WIDTH = 340;
constexpr double VALUE_X = 462, VALUE_WIDTH = 212;
constexpr double COLUMN_GAP = 8;
// The label box ends at 137 + 340 = 477, past the values' left edge at 462, so labels are fitted
// to 462 - 8 - 137 = 317 instead of to their own width.
constexpr double LABEL_ROOM = VALUE_X - COLUMN_GAP - LABEL_X;
}  // namespace

// The fallback result is not complete and holds zeros, so StarsFor gives no stars and Init picks
// the replay button.
CWndResult::CWndResult(const platform::SParams& aP)
    : SWindow(true, true), iResult(DATA::QResultParam::From(aP).value_or(DATA::CResult(false, 0, 0, 0))) {
  if (!DATA::QResultParam::From(aP)) SLoger::WARNING("CWndResult -> no result given: a lost level is shown");
}

// A won level at difficulty 0, 1 or 2 gives 1, 2 or 3 stars; a loss or a difficulty outside that
// range gives 0. ShowStar indexes STAR_X with this count, so it must not exceed 3.
int CWndResult::StarsFor(const DATA::CResult& aResult) {
  if (!aResult.flag_complete || aResult.iDifficult < 0 || aResult.iDifficult > 2) return 0;
  return std::clamp(aResult.iDifficult + 1, 0, 3);
}

void CWndResult::Init() {
  SWindow::Init();
  CWndMenu::PlayMusic();

  // The order of this list is the drawing order: text over background, buttons over text.
  for (auto* layer : {&iLayerBackground, &iLayerText, &iLayerButton, &iLayerEffect}) {
    *layer = Create<SSprite>();
    addChild(*layer);
    AddDispose(*layer);
  }

  if (auto wnd = OBJECT::CFaces::Masked("wnd_results", "wnd_results_m", 94, 61)) iLayerBackground->addChild(wnd);
  if (auto title = OBJECT::CFaces::Masked("title_results", "title_results_m", 286, 84)) iLayerBackground->addChild(title);

  // Both buttons share one handler, which tells them apart by identity.
  auto press = platform::WeakCallback(this, &CWndResult::OnPress);
  // The result changes the picture alone; a press takes the same path through NextLevel after a
  // win and after a loss.
  btnNextLevel = OBJECT::CFaces::Button(iResult.flag_complete ? "btn_nextlevel" : "btn_replay", 136, 466, press);
  btnHighScores = OBJECT::CFaces::Button("btn_highscores", 417, 466, press);
  for (auto& b : {btnNextLevel, btnHighScores})
    if (b) iLayerButton->addChild(b);

  // Rows at 230, 293 and 367 with sizes 50, 50 and 63 match the value fields below; change a
  // label's row or size together with its value's.
  iLabels.clear();
  for (auto [id, size, y] : {std::tuple{"strGainedScore", 50, 230.0}, std::tuple{"strLevelTime", 50, 293.0},
                             std::tuple{"strYourRating", 63, 367.0}}) {
    iLabels.push_back(AddText(size, STextField::ALIGN_LEFT, LABEL_WIDTH, LABEL_X, y));
    iLabels.back()->_text(SDK::TEXT::SStrings::getString(id));
    FitWidth(*iLabels.back(), LABEL_ROOM);
  }
  iCountGained = AddText(50, STextField::ALIGN_RIGHT, VALUE_WIDTH, VALUE_X, 230);
  iCountTime = AddText(50, STextField::ALIGN_RIGHT, VALUE_WIDTH, VALUE_X, 293);
  iCountRaiting = AddText(63, STextField::ALIGN_RIGHT, VALUE_WIDTH, VALUE_X, 367);

  // refreshCounter uses the three value fields unchecked, so they must be made first. ShowStar
  // adds to the window itself, after the layers, which puts the stars above them.
  refreshCounter();
  ShowStar();
}

// Steps the size down one at a time until the text fits or the size reaches 5, so a very long text
// can stay wider than the room. The size is not raised again here: a later, shorter text keeps the
// smaller one. If the height drops from 60 to 40, the field moves down 20 * 0.35 = 7 units.
void CWndResult::FitWidth(STextField& aField, double aRoom) {
  const double height = aField._textHeight();
  for (int size = aField._fontSize(); aField._textWidth() > aRoom && size > 5;) aField._fontSize(--size);
  // The smaller text keeps its baseline on the row, about a third of the lost height down.
  aField._y(aField._y() + (height - aField._textHeight()) * 0.35);
}

SRef<STextField> CWndResult::AddText(int aSize, int aAlign, double aWidth, double aX, double aY) {
  auto field = Create<STextField>(CGlobal::FONT_GPU_SHADOW, aSize, CGlobal::COLOR_TEXT, aAlign, aWidth);
  field->_x(aX);
  field->_y(aY);
  iLayerText->addChild(field);
  AddDispose(field);
  return field;
}

void CWndResult::refreshCounter() {
  iCountGained->_text(std::to_string(iResult.iScoreGame));
  iCountTime->_text(SDK::TEXT::SStrings::TimeToStr(iResult.iTimeGame));
  // The game screen saved this level's best score before it opened the window.
  int rating = 0;
  // Without a store or a current profile the rating is shown as 0.
  if (CGlobal::iGameProfile && CGlobal::iGameProfile->curProfile()) rating = CGlobal::iGameProfile->curProfile()->score();
  iCountRaiting->_text(std::to_string(rating));
  for (auto* value : {&iCountGained, &iCountTime, &iCountRaiting}) FitWidth(**value, VALUE_WIDTH);
}

// Puts a dimmed empty star in the three slots, then sends one gold star to each earned slot, from
// the left. A missing gold picture ends the launch; the slots stay.
void CWndResult::ShowStar() {
  auto* reg = SDK::LOADER::SResource::instance();
  if (!reg) return;
  for (double slotX : STAR_X) {
    if (auto empty = reg->GetBitmap("star_bronze_big")) {
      empty->_x(slotX);
      empty->_y(STAR_Y);
      empty->_alpha(0.7);
      addChild(empty);
      AddDispose(empty);
    }
  }
  const int count = StarsFor(iResult);
  for (int i = 0; i < count; ++i) {
    auto image = reg->GetBitmap("star_gold_big");
    if (!image) return;
    const double w = image->_width(), h = image->_height();
    // The picture is hung in the holder by its centre, so that scaling and turning happen about
    // that point. A picture 50 wide in the slot at 322 has its centre at 347 and sits at -25 in
    // the holder, which brings its left edge back to 322 at scale 1.
    const double cx = STAR_X[i] + w / 2, cy = STAR_Y + h / 2;
    auto holder = Create<SSprite>();
    image->_x(-w / 2);
    image->_y(-h / 2);
    holder->addChild(image);
    // A star in flight is ten times its size above the buttons: a press goes through it.
    holder->mouseEnabled(false);
    holder->_scale(STAR_START_SCALE);
    holder->_alpha(0);
    holder->_rotation(SDK::MATH::SMath::Random() * 360);
    // A draw of 0.5 starts the star on its target, a draw of 0 starts it 100 units short of it.
    holder->_x(cx + (SDK::MATH::SMath::Random() * 2 - 1) * STAR_SCATTER);
    holder->_y(cy + (SDK::MATH::SMath::Random() * 2 - 1) * STAR_SCATTER);
    addChild(holder);
    AddDispose(holder);
    AddDispose(image);
    iListStar.push_back(holder);

    // This comes to i seconds: the stars set off at 0, 1 and 2 s and, after a flight of 0.5 s,
    // land at 0.5, 1.5 and 2.5 s.
    const double delay = 0.5 * i * 2;
    // The landing callback hangs on this tween alone, so a star sounds once and not once per
    // animated property.
    STween::Tween(holder, "_x", cx, STAR_FLIGHT, STransit::EASE_OUT_SINE, platform::WeakCallback(this, &CWndResult::OnStarLanded), delay);
    STween::Tween(holder, "_y", cy, STAR_FLIGHT, STransit::EASE_OUT_SINE, {}, delay);
    STween::Tween(holder, "_scale", 1, STAR_FLIGHT, STransit::EASE_OUT_SINE, {}, delay);
    STween::Tween(holder, "_rotation", 0, STAR_FLIGHT, STransit::EASE_OUT_SINE, {}, delay);
    STween::Tween(holder, "_alpha", 1, STAR_FADE, STransit::LINEAR, {}, delay);
  }
}

void CWndResult::OnStarLanded() {
  if (flag_leaving) return;
  SDK::SOUND::SSoundManager::instance().PlayTrack("star");
}

void CWndResult::OnPress(SDK::BUTTONS::SButton& aButton) {
  if (&aButton == btnNextLevel.get()) {
    SLoger::LOG("Press -> Next Level");
    NextLevel();
    SDK::SOUND::SSoundManager::instance().PlayClick("btn_click_wav");
  } else if (&aButton == btnHighScores.get()) {
    SLoger::LOG("Press -> High Scores");
    SDK::GAME::GAMESERVICES::SGameServices::instance().ShowLeaderboard(CGlobal::LEADERBOARD_GOOGLE());
    if (SDK::API::SStatistic::sInstance) SDK::API::SStatistic::sInstance->Send("high_score_result");
  }
}

void CWndResult::NextLevel() {
  // One way on: a second press while the overlay works would restart it.
  if (flag_leaving) return;
  flag_leaving = true;
  // The stars still in flight land silently: the window is on its way out.
  for (auto& star : iListStar) STween::StopTween(star);
  auto& wait = OBJECT::CWaitApp::instance();
  // The rate prompt gets the game's window class as its parameter and opens it on closing, so the
  // way to the game is the same with one stop more.
  if (CWndRateApp::needPopup())
    wait.OpenWindow(nullptr, &CWndRateApp::StaticClass(), true, {&CWndGame::StaticClass()});
  else
    wait.OpenWindow(this, &CWndGame::StaticClass(), true);
}

void CWndResult::Free() {
  for (auto& star : iListStar) STween::StopTween(star);
  iListStar.clear();
  // The buttons were not handed to AddDispose, so they are freed here; resetting them lets Free
  // run again without freeing them twice.
  for (auto* b : {&btnNextLevel, &btnHighScores}) {
    if (*b) (*b)->Free();
    b->reset();
  }
  SWindow::Free();
}

}  // namespace APPLICATION::WINDOW
