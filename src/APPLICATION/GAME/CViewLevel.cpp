/*
 * Builds a level's tile from button faces, a number and three stars. Construct makes the text
 * first, then lets CheckStar add the stars and decide whether the level can be reached, and passes
 * that answer to setEnable, which colours the text.
 */
#include "APPLICATION/GAME/CViewLevel.h"

#include "APPLICATION/OBJECT/CButtonFaces.h"
#include "CGlobal.h"
#include "CProfile.h"
#include "SDK/CORE/SBitmap.h"
#include "SDK/LOADER/SResource.h"

namespace APPLICATION::GAME {

CViewLevel::CViewLevel(Callback aFuncPress, int aNumLevel)
    : SButtonBitmap(OBJECT::CButtonFaces::Stem("select_level"), std::move(aFuncPress)), iNumLevel(aNumLevel) {}

void CViewLevel::Construct() {
  SButtonBitmap::Construct();
  // Stored as an int, the type numLevel() looks for.
  _userData(iNumLevel);
  for (auto& face : iListImage)
    if (auto* bmp = dynamic_cast<SDK::CORE::SBitmap*>(face.get())) bmp->_smoothing(true);

  iText = platform::Create<SDK::TEXT::STextField>(CGlobal::FONT, 50, 0, SDK::TEXT::STextField::ALIGN_CENTER, WIDTH);
  iText->_text(std::to_string(iNumLevel + 1));
  iText->_x(0);
  iText->_y(HEIGHT / 2 - iText->_height() / 2);
  iText->_batchable(true);
  addChild(iText);
  AddDispose(iText);

  // Has to follow the creation of iText, or the number would miss its colour.
  setEnable(CheckStar());
}

bool CViewLevel::CheckStar() {
  // Without a current profile only the first level is open.
  auto* p = CGlobal::iGameProfile ? dynamic_cast<CProfile*>(CGlobal::iGameProfile->curProfile().get()) : nullptr;
  int stars = p ? p->GetStar(iNumLevel) : 0;
  // Stars already earned keep a level open even when it lies beyond the current one.
  bool reachable = iNumLevel <= (p ? p->curLevel() : 0) || stars > 0;
  auto* res = SDK::LOADER::SResource::instance();
  const double xs[] = {31, 49, 67};
  iStarIds.clear();
  for (int i = 0; i < 3; ++i) {
    // A reachable level with two stars gets gold, gold, bronze.
    std::string id = !reachable ? "star_silver_small" : i < stars ? "star_gold_small" : "star_bronze_small_alpha";
    // Recorded before the lookup, so starIds() has three entries even if a picture is missing.
    iStarIds.push_back(id);
    auto star = res ? res->GetBitmap(id) : nullptr;
    if (!star) continue;
    star->_smoothing(true);
    star->_x(xs[i]);
    star->_y(11);
    addChild(star);
    AddDispose(star);
  }
  return reachable;
}

int CViewLevel::numLevel() const {
  const auto* n = std::get_if<int>(&_userData());
  return n ? *n : 0;
}

void CViewLevel::setEnable(bool aEnable) {
  SButtonBitmap::setEnable(aEnable);
  if (iText) iText->_color(aEnable ? TEXT_COLOR_OPEN : TEXT_COLOR_CLOSE);
}

void CViewLevel::Free() {
  for (auto& face : iListImage)
    if (auto* bmp = dynamic_cast<SDK::CORE::SBitmap*>(face.get())) bmp->Free();
  removeFromParent();
  SButtonBitmap::Free();
}

}  // namespace APPLICATION::GAME
