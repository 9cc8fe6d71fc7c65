#pragma once
// One car of a train on a line's race: position as a real race index, whole-point placement,
// smoothed rotation, a slight sway of its body, and the stretch of race it occupies. Plain
// model: the board's views draw it.
#include "APPLICATION/DATA/CInfoLevel.h"

namespace APPLICATION::GAME {

class CManagerPath;

class CVagon {
 public:
  static constexpr double VAGON_LENGTH = 50;
  static constexpr double VAGON_WIDTH = 15.625;
  static constexpr double FACTOR = 0.25;
  static constexpr double OFF_BOARD = -1000;

  explicit CVagon(CManagerPath* aManager);
  virtual ~CVagon() = default;

  int iNumPath = 0;
  double iPos = 0;
  double iDistance = 0;
  int iLength = 45;

  // Places the car at the position; true when it has run off the end of the race.
  bool MoveToPos(double aPos, const DATA::Race& aRace);
  bool IsLeavePoint(double p) const;
  int GetBeginPos() const;
  int GetEndPos() const;
  double GetLength() const { return iLength; }
  // True for the engine.
  virtual bool IsEngine() const { return false; }
  double BodyLength() const { return IsEngine() ? 37.5 : VAGON_LENGTH; }
  double BodyWidth() const { return VAGON_WIDTH; }

  // Whether a point in design units lies inside the body's bounds in the car's own frame.
  bool HitTestPoint(double aX, double aY) const;

  // The display state, design units and degrees.
  double x() const { return iX; }
  double y() const { return iY; }
  double rotation() const { return iRotate; }
  double viewY() const { return iViewY; }
  double viewRotation() const { return iViewRot; }
  bool placed() const { return flag_move; }

  void SetRotation(double v);

 protected:
  CManagerPath* iManagerPath;
  double iRotate = 0;
  double iX = OFF_BOARD, iY = OFF_BOARD;
  double iViewY = 0, iViewRot = 0;
  bool flag_move = false;
};

}  // namespace APPLICATION::GAME
