/*
 * Runs the main loop's turn: queued input, due timers, polled services, then a paced frame in
 * which touches, frame listeners and drawing follow one another. Handlers run through Guard, so an
 * exception in one does not stop the loop. Frames are skipped while SceneStamp keeps the value
 * stored after the last one and nothing else is pending. NextWakeDelay applies the same tests to
 * tell how long the loop may sleep.
 */
#include "platform/Platform.h"

#include "platform/Bitmap.h"
#include "platform/classic/TextField.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

namespace platform {

namespace {
Platform* sCurrent = nullptr;
}

Platform::Platform() : iStage(Create<classic::NativeStage>()) { sCurrent = this; }

Platform::~Platform() {
  // A platform created later may already have taken the place; it must keep it.
  if (sCurrent == this) sCurrent = nullptr;
}

Platform* Platform::Current() { return sCurrent; }

int Platform::SetTimeout(int ms, std::function<void()> fn) {
  int id = iNextTimerId++;
  // The sequence number settles ties, so two timers due at the same millisecond fire in the order
  // they were set. A negative delay counts as 0.
  iTimers.push_back({id, GetTimer() + std::max(0, ms), iTimerSeq++, std::move(fn)});
  return id;
}

void Platform::ClearTimeout(int id) {
  std::erase_if(iTimers, [id](const Timer& t) { return t.id == id; });
}

void Platform::FireDueTimers() {
  for (;;) {
    int now = GetTimer();
    auto due = iTimers.end();
    for (auto it = iTimers.begin(); it != iTimers.end(); ++it)
      if (it->due <= now && (due == iTimers.end() || it->due < due->due || (it->due == due->due && it->seq < due->seq)))
        due = it;
    if (due == iTimers.end()) return;
    // Taken out of the list before it runs: the callback may set or clear timers, which would
    // invalidate the iterator.
    auto fn = std::move(due->fn);
    iTimers.erase(due);
    Guard(fn);
  }
}

int Platform::NextTimerDelay() const {
  if (iTimers.empty()) return -1;
  int next = iTimers.front().due;
  for (auto& t : iTimers) next = std::min(next, t.due);
  return std::max(0, next - GetTimer());
}

void Platform::AddLoopService(const SRef<LoopService>& service) { iServices.add(service); }
void Platform::RemoveLoopService(LoopService* service) { iServices.remove(service); }
void Platform::AddFrameListener(const SRef<FrameListener>& listener) { iFrameListeners.add(listener); }
void Platform::RemoveFrameListener(FrameListener* listener) { iFrameListeners.remove(listener); }

double Platform::FrameInterval() const {
  double fps = iStage->frameRate;
  // Written so that NaN fails too; the interval stays between 1 and 1000 ms, and 50 fps gives 20.
  if (!(fps >= 1)) fps = 1;
  return 1000.0 / std::min(fps, 1000.0);
}

bool Platform::Turn(FrameMode mode) {
  // Input queued while input is handled waits for the next turn.
  auto input = std::move(iInput);
  iInput.clear();
  for (auto& fn : input) Guard(fn);
  FireDueTimers();
  iServices.forEach([this](LoopService& s) { Guard([&] { s.Poll(); }); });
  if (mode == FrameMode::Skip) return false;
  double now = GetTimer(), interval = FrameInterval();
  if (!iPacing) iNextFrame = now, iPacing = true;  // the first frame comes at once
  // A higher frame rate (back from inactive) takes effect at once.
  if (iNextFrame - now > interval) iNextFrame = now + interval;
  // A turn with nothing to draw leaves iNextFrame behind the clock, so the next change is drawn
  // without delay.
  if (mode == FrameMode::Paced && (now < iNextFrame || !FrameDue())) return false;
  RunFrame();
  // Late frames are not caught up in a burst.
  iNextFrame += interval;
  // now dates from before the frame: with a 20 ms interval and iNextFrame at 100, a frame at 105
  // sets 120, one at 150 sets 170.
  if (iNextFrame < now) iNextFrame = now + interval;
  return true;
}

int Platform::NextWorkDelay() const {
  if (!iInput.empty()) return 0;
  int wait = NextTimerDelay();
  iServices.forEachConst([&wait](const LoopService& s) {
    int d = s.NextWakeDelay();
    // -1 means no wish, so it must not enter the minimum: no timer and a service at 10 give 10.
    if (d >= 0) wait = wait < 0 ? d : std::min(wait, d);
  });
  return wait < 0 ? -1 : std::max(0, wait);
}

uint64_t Platform::SceneStamp() const {
  // Both only grow, so their sum moves exactly when one of them does.
  return (iGpuStage ? iGpuStage->sceneStamps().current : 0) + Bitmap::PixelStamp();
}

bool Platform::FrameDue() const {
  if (!iPacing || iFrameListeners.size() > 0 || SceneStamp() != iFrameStamp) return true;
  return !iPointerInput.empty() || (iGpuStage && ((!iGpuRoot && iMakeRoot) || iGpuStage->hasPendingTouches()));
}

int Platform::NextWakeDelay() const {
  if (!FrameDue()) return NextWorkDelay();
  double now = GetTimer(), interval = FrameInterval();
  // Rounded up, as waking a fraction early would find no frame due; the clamp mirrors Turn, which
  // pulls the next frame in to at most one interval ahead.
  int wait = int(std::ceil(std::clamp(iNextFrame - now, 0.0, interval)));
  int work = NextWorkDelay();
  return work >= 0 ? std::min(wait, work) : wait;
}

void Platform::StartGpu(std::function<SRef<gpu::DisplayObject>()> makeRoot) {
  iGpuStage = Create<gpu::Stage>(iStage->stageWidth, iStage->stageHeight);
  iMakeRoot = std::move(makeRoot);
}

void Platform::EnqueueTouch(int id, gpu::TouchPhase phase, double x, double y) {
  // The pointer position is current at once; ProcessTouches sets it back to each input's own place
  // while that input is handled.
  iStage->mouseX = x;
  iStage->mouseY = y;
  iPointerInput.push_back({id, phase, x, y});
}

void Platform::ProcessTouches() {
  // Input queued while handling is processed in the same pass.
  for (size_t i = 0; i < iPointerInput.size(); ++i) {
    // A copy and an index, since a handler may enqueue more and move the vector's storage.
    PointerInput in = iPointerInput[i];
    iStage->mouseX = in.x;
    iStage->mouseY = in.y;
    Guard([&] { RaiseMouse(in); });
    if (iGpuStage) {
      iGpuStage->enqueueTouch(in.id, in.phase, in.x, in.y);
      Guard([&] { iGpuStage->processTouches(); });
    }
  }
  iPointerInput.clear();
  if (iGpuStage) Guard([&] { iGpuStage->processTouches(); });
}

// Follows one touch as the mouse, with iMouseTouch at -1 while none is down. If 4 lands while 3 is
// down, 4 stays ignored until it ends, as its id does not match.
void Platform::RaiseMouse(const PointerInput& in) {
  const std::string* type = nullptr;
  switch (in.phase) {
    case gpu::TouchPhase::Began:
      if (iMouseTouch >= 0) return;  // a second finger is no mouse
      iMouseTouch = in.id;
      type = &classic::NativeStage::MOUSE_DOWN;
      break;
    case gpu::TouchPhase::Moved:
      if (in.id != iMouseTouch) return;
      type = &classic::NativeStage::MOUSE_MOVE;
      break;
    case gpu::TouchPhase::Hover:
      if (iMouseTouch >= 0) return;
      type = &classic::NativeStage::MOUSE_MOVE;
      break;
    case gpu::TouchPhase::Ended:
      if (in.id != iMouseTouch) return;
      // Freed before the dispatch, so a throwing handler cannot leave the mouse held.
      iMouseTouch = -1;
      type = &classic::NativeStage::MOUSE_UP;
      break;
    case gpu::TouchPhase::Stationary:
      return;
  }
  classic::MouseEvent e(*type, in.x, in.y, iShiftHeld);
  iStage->dispatchEvent(e);
  if (in.phase == gpu::TouchPhase::Ended) {
    classic::MouseEvent click(classic::NativeStage::CLICK, in.x, in.y, iShiftHeld);
    iStage->dispatchEvent(click);
  }
}

void Platform::SetStageSize(int w, int h) {
  iStage->stageWidth = std::max(0, w);
  iStage->stageHeight = std::max(0, h);
  if (iGpuStage) iGpuStage->setSize(iStage->stageWidth, iStage->stageHeight);
  Guard([&] { iStage->dispatchEventWith(classic::NativeStage::RESIZE); });
}

void Platform::SetActive(bool active) {
  if (active == iActive) return;
  iActive = active;
  if (!active) iShiftHeld = false;  // a Shift let go elsewhere sends no key of its own here
  Guard([&] { iStage->dispatchEventWith(active ? classic::NativeStage::ACTIVATE : classic::NativeStage::DEACTIVATE); });
}

void Platform::TextInput(const std::string& utf8, bool pasted) {
  if (!iTextInput || utf8.empty()) return;
  classic::TextInputEvent e(utf8, pasted);
  Guard([&] { iStage->dispatchEvent(e); });
}

void Platform::Key(bool down, int keyCode, bool ctrl, bool shift) {
  iShiftHeld = shift;
  classic::KeyboardEvent e(down ? classic::NativeStage::KEY_DOWN : classic::NativeStage::KEY_UP, keyCode, ctrl, shift);
  Guard([&] { iStage->dispatchEvent(e); });
}

void Platform::RunFrame() {
  // Counted first, so Render sees the number of its own frame.
  ++iFrameCount;
  if (iGpuStage && !iGpuRoot && iMakeRoot) {
    // The display list is ready from the frame after it was started.
    auto make = std::move(iMakeRoot);
    Guard([&] {
      iGpuRoot = make();
      if (iGpuRoot) iGpuStage->addChild(iGpuRoot);
    });
  }
  ProcessTouches();
  iFrameListeners.forEach([this](FrameListener& l) { Guard([&] { l.OnEnterFrame(); }); });
  Render();
  // Taken after drawing: changes made by touches and listeners are in this frame already, and only
  // later ones call for another.
  iFrameStamp = SceneStamp();
}

void Platform::Guard(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    ReportUncaughtError(e.what());
  } catch (...) {
    ReportUncaughtError("Error -> unknown");
  }
}

void Platform::ReportUncaughtError(const std::string& message, const std::string& stack) {
  if (!iUncaughtErrors.hasEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR)) {
    std::fprintf(stderr, "uncaught error: %s\n", message.c_str());
    return;
  }
  UncaughtErrorEvent e(message, stack);
  // Not through Guard, which would report the handler's own error back to the same handler without
  // end.
  try {
    iUncaughtErrors.dispatchEvent(e);
  } catch (...) {
    std::fprintf(stderr, "uncaught error in the error handler: %s\n", message.c_str());
  }
}

}  // namespace platform
