/*
 * Places one car on a race by whole points and works out which indices and which screen points it
 * covers. MoveToPos sets the position and pose that the other queries read, so it comes first for
 * a hit test.
 */
#include "APPLICATION/GAME/CVagon.h"

#include <cmath>

#include "APPLICATION/GAME/CManagerPath.h"
#include "SDK/MATH/SMath.h"

namespace APPLICATION::GAME {

using SDK::MATH::SMath;

CVagon::CVagon(CManagerPath* aManager) : iManagerPath(aManager) {
  iLength = int((VAGON_LENGTH + 6.25) / 1.25);
}

bool CVagon::MoveToPos(double aPos, const DATA::Race& aRace) {
  iPos = aPos;
  const double f = std::floor(aPos);
  // Still before the race: the position is kept, but the pose stays untouched.
  if (f < 0) return false;
  if (!(f < double(aRace.size()))) return true;
  const auto& p = aRace[std::size_t(f)];
  const double deg = p.u / SMath::deg;
  // The first placement takes the heading as it is, so the car does not swing round from 0.
  if (!flag_move) {
    iRotate = deg;
    flag_move = true;
  }
  iX = p.x;
  iY = p.y;
  SetRotation(deg);
  // Ten degrees of phase per index, so one sway lasts 36 indices.
  const double phase = aPos * 10 * SMath::deg;
  iViewY = 0.3 * std::sin(phase);
  iViewRot = 1.2 * std::sin(phase);
  return false;
}

void CVagon::SetRotation(double v) {
  // Turns the short way round: from 350 towards 10, iRotate first becomes -10, then -10 * 0.75 +
  // 10 * 0.25 = -5.
  if (std::fabs(iRotate - v) > 180) {
    if (iRotate > v) iRotate -= 360;
    else iRotate += 360;
  }
  iRotate = v * FACTOR + iRotate * (1 - FACTOR);
}

bool CVagon::IsLeavePoint(double p) const {
  const double d = iPos - p;
  if (IsEngine()) return std::fabs(d) <= iLength / 2.0;
  // A wagon with length 45 reaches 22.5 indices back but 45 ahead.
  if (d > 0) return d <= iLength / 2.0;
  return -d <= iLength;
}

int CVagon::GetBeginPos() const {
  const int h = int(std::lround(iLength / 2.0));
  int head = SMath::ToInt(iPos + h);
  const int last = iManagerPath ? iManagerPath->LastIndex(iNumPath) : head;
  return head > last ? last : head;
}

int CVagon::GetEndPos() const {
  const int h = int(std::lround(iLength / 2.0));
  int tail = SMath::ToInt(iPos - h);
  return tail < 0 ? 0 : tail;
}

bool CVagon::HitTestPoint(double aX, double aY) const {
  if (!flag_move) return false;
  const double r = iRotate * SMath::deg;
  const double c = std::cos(r), s = std::sin(r);
  const double dx = aX - iX, dy = aY - iY;
  // Turns the offset by the opposite of the car's heading, into its own frame.
  const double u = dx * c + dy * s, v = -dx * s + dy * c;
  // Bounds of the swayed body in the car's frame.
  const double vr = iViewRot * SMath::deg;
  const double hl = BodyLength() / 2, hw = BodyWidth() / 2;
  const double ex = hl * std::fabs(std::cos(vr)) + hw * std::fabs(std::sin(vr));
  const double ey = hl * std::fabs(std::sin(vr)) + hw * std::fabs(std::cos(vr));
  return u >= -ex && u < ex && v >= iViewY - ey && v < iViewY + ey;
}

}  // namespace APPLICATION::GAME
