/*
 * Builds the backdrop, the title and three buttons with star badges, then turns the pressed button
 * into a difficulty number. The number goes to CGlobal and the game screen is opened through
 * CWaitApp. The order matters, because the game screen copies the number while it initialises.
 */
#include "APPLICATION/WINDOW/CWndDifficulty.h"

#include "APPLICATION/OBJECT/CButtonFaces.h"
#include "APPLICATION/OBJECT/CWaitApp.h"
#include "APPLICATION/WINDOW/CWndGame.h"
#include "CGlobal.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/SOUND/SSoundManager.h"

namespace APPLICATION::WINDOW {

void CWndDifficulty::Init() {
  SWindow::Init();
  auto* res = SDK::LOADER::SResource::instance();
  // An image that could not be had is skipped, and the rest of the window is still built.
  auto place = [this](const platform::SRef<SDK::CORE::SBitmap>& img, double x, double y) {
    if (!img) return;
    img->_x(x);
    img->_y(y);
    addChild(img);
  };
  place(res ? res->ApplyMask("bg_difficulty", "bg_difficulty_m", true) : nullptr, 180, 132);
  place(res ? res->ApplyMask("title_difficulty", "title_difficulty_m", true) : nullptr, 261, 160);

  struct Row {
    platform::SRef<SDK::BUTTONS::SButtonBitmap>* field;
    const char* stem;
    double y;
    const char* badge;
    double bx, by;
  };
  const Row rows[] = {
      {&btnEasy, "btn_diff_easy", 272, "dif_star_easy", 29, 13},
      {&btnNormal, "btn_diff_normal", 329, "dif_star_normal", 21, 13},
      {&btnHard, "btn_diff_hard", 386, "dif_star_hard", 12, 8},
  };
  auto press = platform::WeakCallback(this, &CWndDifficulty::OnPressButton);
  for (const auto& row : rows) {
    auto btn = platform::Create<SDK::BUTTONS::SButtonBitmap>(OBJECT::CButtonFaces::Stem(row.stem), press);
    btn->Pos(278, row.y);
    addChild(btn);
    AddDispose(btn);
    // The badge is a child of its button, so its offsets count from there: 29, 13 on the easy
    // button at 278, 272 comes to 307, 285 in the window.
    if (auto badge = res ? res->GetBitmap(row.badge) : nullptr) {
      badge->_x(row.bx);
      badge->_y(row.by);
      btn->addChild(badge);
      AddDispose(badge);
    }
    *row.field = btn;
  }
}

void CWndDifficulty::OnPressButton(SDK::BUTTONS::SButton& aBtn) {
  struct Choice {
    const SDK::BUTTONS::SButton* button;
    const char* name;
    int difficulty;
  };
  // The numbers are those CWndGame::ScoreFor takes: the normal button stores 1, so a win then
  // scores 50000.
  const Choice choices[] = {{btnEasy.get(), "Easy", 0}, {btnNormal.get(), "Medium", 1}, {btnHard.get(), "Hard", 2}};
  for (const auto& c : choices) {
    if (c.button != &aBtn) continue;
    SDK::DEBUG::SLoger::LOG(std::string("Difficulty -> ") + c.name);
    CGlobal::iDifficult = c.difficulty;
    SDK::SOUND::SSoundManager::instance().PlayTrack("btn_click_wav");
    OBJECT::CWaitApp::instance().OpenWindow(this, &CWndGame::StaticClass(), true);
    return;
  }
}

}  // namespace APPLICATION::WINDOW
