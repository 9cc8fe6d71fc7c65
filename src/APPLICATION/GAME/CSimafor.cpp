/*
 * Flips the semaphore's colour on a tap, logs the tap under the creation index if a turn record
 * was given, and converts the stored angle from radians to degrees.
 */
#include "APPLICATION/GAME/CSimafor.h"

#include "APPLICATION/GAME/CGameSound.h"
#include "APPLICATION/GAME/CTurnRecord.h"
#include "SDK/MATH/SMath.h"

namespace APPLICATION::GAME {

CSimafor::CSimafor(const DATA::CInfoSimafor& aInfo, int aNameRec, CTurnRecord* aRecord)
    : iInfo(aInfo), iNameREC(aNameRec), iRecord(aRecord) {}

void CSimafor::UserClick() {
  iColor = iColor == COLOR_GREEN ? COLOR_RED : COLOR_GREEN;
  if (iRecord) iRecord->RecSimafor(iNameREC);
  CGameSound::Play("simafor");
}

double CSimafor::rotation() const { return iInfo.u / SDK::MATH::SMath::deg; }

}  // namespace APPLICATION::GAME
