#include "platform/FakePlatform.h"


namespace platform {

FakePlatform::FakePlatform(int stageWidth, int stageHeight, double fps) {
  stage().stageWidth = stageWidth;
  stage().stageHeight = stageHeight;
  stage().frameRate = fps;
}

void FakePlatform::AdvanceTime(int ms) {
  int target = iNow + ms;
  // A turn at each wake-up, so that timers fire and services run at their own moment.
  bool turned = false;
  for (;;) {
    int next = NextWorkDelay();
    // A service that wants every turn is served once per millisecond of manual time.
    if (turned && next == 0) next = 1;
    if (next < 0 || iNow + next > target) break;
    iNow += next;
    Turn(FrameMode::Skip);
    turned = true;
  }
  iNow = target;
}

void FakePlatform::Frame(int ms) {
  AdvanceTime(ms);
  Turn(FrameMode::Force);
}

void FakePlatform::RunLoop(int ms) {
  int end = iNow + ms;
  iQuit = false;
  bool turned = false;
  while (!iQuit) {
    int next = NextWakeDelay();
    if (turned && next == 0) next = 1;  // one turn per instant is enough
    if (next < 0 || iNow + next > end) {  // nothing due: the loop would sleep to the end
      iNow = end;
      break;
    }
    iNow += next;
    Turn();
    turned = true;
  }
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
