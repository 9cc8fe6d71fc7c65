#include "platform/FakePlatform.h"

namespace platform {

FakePlatform::FakePlatform(int stageWidth, int stageHeight, double fps) {
  stage().stageWidth = stageWidth;
  stage().stageHeight = stageHeight;
  stage().frameRate = fps;
}

void FakePlatform::AdvanceTime(int ms) {
  int target = iNow + ms;
  // Step to each timer's due time so that timers fire at their own moment.
  for (;;) {
    int next = NextTimerDelay();
    if (next < 0 || iNow + next > target) break;
    iNow += next;
    FireDueTimers();
  }
  iNow = target;
}

void FakePlatform::Frame(int ms) {
  AdvanceTime(ms);
  RunFrame();
}

void FakePlatform::Frames(int count, int msEach) {
  for (int i = 0; i < count; ++i) Frame(msEach);
}

void FakePlatform::Tap(double x, double y, int id) {
  TouchBegin(x, y, id);
  TouchEnd(x, y, id);
  ProcessTouches();
}

}  // namespace platform
