#include "APPLICATION/GAME/CSimafor.h"

#include "APPLICATION/GAME/CBoard.h"
#include "APPLICATION/GAME/CGameSound.h"
#include "SDK/MATH/SMath.h"

namespace APPLICATION::GAME {

CSimafor::CSimafor(const DATA::CInfoSimafor& aInfo) : iInfo(aInfo), iNameREC(sID_REC++) {}

void CSimafor::UserClick() {
  iColor = iColor == COLOR_GREEN ? COLOR_RED : COLOR_GREEN;
  CBoard::RecSimafor(iNameREC);
  CGameSound::Play("simafor");
}

double CSimafor::rotation() const { return iInfo.u / SDK::MATH::SMath::deg; }

}  // namespace APPLICATION::GAME
