#pragma once
// What a playing board reports to the window that owns it (the game screen).
namespace APPLICATION::GAME {

class IBoardOwner {
 public:
  virtual ~IBoardOwner() = default;
  virtual void ShowLeftTrain(int aArrived, int aTotal) = 0;
  virtual void LevelComplete() = 0;
  virtual void LevelFailed() = 0;
  // Whether the level runs unpaused (the game screen's IsPlayGame); taps are ignored otherwise.
  virtual bool TakesTaps() const = 0;
};

}  // namespace APPLICATION::GAME
