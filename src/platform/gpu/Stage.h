#pragma once
#include <deque>
#include <map>

#include "platform/gpu/Container.h"
#include "platform/gpu/Touch.h"

namespace platform::gpu {

// Root of the GPU display list. Holds the root object as its child and turns pointer input
// into touch events.
class Stage : public Container {
  S_CLASS(Stage, Container, "")

  Stage(int width, int height) : iStageWidth(width), iStageHeight(height) { moveToScene(iOwnStamps); }

  int stageWidth() const { return iStageWidth; }
  int stageHeight() const { return iStageHeight; }
  void setSize(int w, int h) {
    changed();
    iStageWidth = w;
    iStageHeight = h;
  }
  uint32_t color = 0xFF000000;

  // Queues pointer input (stage pixels); processTouches() turns it into events.
  void enqueueTouch(int id, TouchPhase phase, double x, double y);
  void processTouches();
  bool hasPendingTouches() const { return !iQueue.empty(); }

  // The stage answers hits on empty space itself.
  DisplayObject* hitTest(Point local) override;

 private:
  struct Input {
    int id;
    TouchPhase phase;
    double x, y;
  };
  void processOne(const Input& in);
  int iStageWidth, iStageHeight;
  SceneStamps iOwnStamps;  // those of the stage's tree
  std::deque<Input> iQueue;
  std::map<int, Touch> iTouches;  // touches in flight, by id
  SRef<DisplayObject> iLastHoverTarget;
};

}  // namespace platform::gpu
