#pragma once
// A platform driven by hand: a manual clock, a frame pump, stage size, activation and
// scripted touches. Nothing is drawn.
#include "platform/Platform.h"

namespace platform {

class FakePlatform : public Platform {
 public:
  explicit FakePlatform(int stageWidth = 800, int stageHeight = 600, double fps = 60);

  int GetTimer() const override { return iNow; }

  // Moves the clock forward, firing timers as their time comes.
  void AdvanceTime(int ms);
  // Moves the clock by `ms` and runs one frame.
  void Frame(int ms = 16);
  void Frames(int count, int msEach = 16);

  // Scripted pointer input in stage pixels; processed on the next frame.
  void TouchBegin(double x, double y, int id = 0) { EnqueueTouch(id, gpu::TouchPhase::Began, x, y); }
  void TouchMove(double x, double y, int id = 0) { EnqueueTouch(id, gpu::TouchPhase::Moved, x, y); }
  void TouchEnd(double x, double y, int id = 0) { EnqueueTouch(id, gpu::TouchPhase::Ended, x, y); }
  void Hover(double x, double y, int id = 0) { EnqueueTouch(id, gpu::TouchPhase::Hover, x, y); }
  // Began and ended at one point, processed at once.
  void Tap(double x, double y, int id = 0);
  void ProcessTouches() {
    if (gpuStage()) gpuStage()->processTouches();
  }

  int gcRequests = 0;
  void RequestGarbageCollection() override { ++gcRequests; }

 private:
  int iNow = 0;
};

}  // namespace platform
