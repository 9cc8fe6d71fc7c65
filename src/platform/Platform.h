#pragma once
// The runtime under the framework: native stage, clock, one-shot timers, the GPU display
// list, the classic layer and the turn of the main loop. SdlPlatform drives it from a real
// window; FakePlatform drives it by hand in tests.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/LoopService.h"
#include "platform/Object.h"
#include "platform/WeakList.h"
#include "platform/classic/Node.h"
#include "platform/gpu/Stage.h"

namespace platform {

struct UncaughtErrorEvent : Event {
  inline static const std::string UNCAUGHT_ERROR = "uncaughtError";
  UncaughtErrorEvent(std::string aMessage, std::string aStack)
      : Event(UNCAUGHT_ERROR), message(std::move(aMessage)), stack(std::move(aStack)) {}
  std::string message;
  std::string stack;
};

struct Capabilities {
  std::string os = "Linux";
  std::string version = "LNX 1,0,0,0";
  std::string playerType = "Desktop";
  std::string cpuArchitecture = "x86";
  bool isDebugger = false;
  std::string language = "en";
  bool localFileReadDisable = false;
  std::string manufacturer = "Linux";
  int screenResolutionX = 0, screenResolutionY = 0;
  bool supports32BitProcesses = false, supports64BitProcesses = true;
  std::string touchscreenType = "none";
};

class Platform {
 public:
  Platform();
  virtual ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // The running platform; null when none exists.
  static Platform* Current();
  // The running platform's clock (0 without one) and pointer position in stage pixels.
  static int Now() { return Current() ? Current()->GetTimer() : 0; }
  static Point Pointer() { return Current() ? Point{Current()->stage().mouseX, Current()->stage().mouseY} : Point{}; }

  // Milliseconds since the application started.
  virtual int GetTimer() const = 0;

  classic::NativeStage& stage() { return *iStage; }
  const SRef<classic::NativeStage>& stageRef() { return iStage; }
  Capabilities& capabilities() { return iCaps; }
  EventDispatcher& uncaughtErrorEvents() { return iUncaughtErrors; }

  // One-shot timers on the main thread. Ids are never 0 or negative.
  int SetTimeout(int ms, std::function<void()> fn);
  void ClearTimeout(int id);
  // Milliseconds until the next timer is due, or -1 when none waits.
  int NextTimerDelay() const;

  // Services polled once a turn in registration order, held weakly.
  void AddLoopService(const SRef<LoopService>& service);
  void RemoveLoopService(LoopService* service);
  // Listeners called once a frame in registration order, held weakly.
  void AddFrameListener(const SRef<FrameListener>& listener);
  void RemoveFrameListener(FrameListener* listener);
  size_t frameListenerCount() const { return iFrameListeners.size(); }

  // Input translated from the system, handled at the start of the next turn.
  void QueueInput(std::function<void()> fn) { iInput.push_back(std::move(fn)); }

  enum class FrameMode { Paced, Force, Skip };
  // One pass of the loop: queued input, due timers, the loop services, then the frame when
  // it is due (Paced), always (Force) or never (Skip). Returns whether a frame ran.
  bool Turn(FrameMode mode = FrameMode::Paced);
  // Milliseconds until the loop next has work (frame, timer or service); 0 for now, -1 when
  // nothing is due: the loop then waits for the next event.
  int NextWakeDelay() const;
  // Whether a frame has anything to do: the first frame, frame listeners waiting for it,
  // touches or the gpu root pending, or a scene changed since the last frame. While none is
  // due a paced turn runs no frame and the loop sleeps until the next event or timer.
  virtual bool FrameDue() const;
  // As NextWakeDelay without the frame: timers, services and queued input; -1 for none.
  int NextWorkDelay() const;

  // Starts the GPU display list; `makeRoot` creates its root once the display list is ready
  // (on the next frame).
  void StartGpu(std::function<SRef<gpu::DisplayObject>()> makeRoot);
  gpu::Stage* gpuStage() { return iGpuStage.get(); }
  // Moves with every change a frame of this platform's stage may show: its tree's changes and
  // changed pixels.
  uint64_t SceneStamp() const;
  gpu::DisplayObject* gpuRoot() { return iGpuRoot.get(); }
  // Pointer input in stage pixels, handled with the next frame's touches (or ProcessTouches).
  // The first touch down, and a hover while none is down, is also the native stage's mouse:
  // it raises "mouseDown", "mouseMove", "mouseUp" and "click" just before the gpu tree
  // hears it, so every input has one source and is counted once.
  void EnqueueTouch(int id, gpu::TouchPhase phase, double x, double y);
  void ProcessTouches();

  // Stage changes, raised as the stage events.
  void SetStageSize(int w, int h);
  void SetActive(bool active);
  bool active() const { return iActive; }
  void SetFrameRate(double fps) { iStage->frameRate = fps; }
  void Key(bool down, int keyCode, bool ctrl = false, bool shift = false);
  // Typed text: while it is on, the system's typed text reaches the stage as text-input
  // events (classic::TextInputEvent).
  virtual void StartTextInput() { iTextInput = true; }
  virtual void StopTextInput() { iTextInput = false; }
  bool textInputActive() const { return iTextInput; }
  // Raises typed or pasted text (UTF-8) on the stage.
  void TextInput(const std::string& utf8, bool pasted = false);

  int frameCount() const { return iFrameCount; }

  // Runs `fn`; an exception escaping it is reported as an uncaught error.
  void Guard(const std::function<void()>& fn);
  void ReportUncaughtError(const std::string& message, const std::string& stack = {});

  // Side in pixels of the largest texture the renderer takes: 0 without a renderer, INT_MAX
  // for one that sets no limit of its own.
  virtual int MaxTextureSide() const { return 0; }

  // A garbage-collection request; memory here goes when the last reference does.
  virtual void RequestGarbageCollection() {}

  // The per-user folder for the application's private files, without a trailing slash; empty
  // when the system offers none.
  virtual std::string UserStorageFolder(const std::string& app) const {
    (void)app;
    return {};
  }

  // The system clipboard, as plain text; false when it could not be set.
  virtual bool SetClipboardText(const std::string& text) { (void)text; return false; }
  virtual std::string GetClipboardText() const { return {}; }

  // Hands an address to the system (a store page, a web page); false when nothing took it.
  virtual bool OpenUrl(const std::string& url) { (void)url; return false; }

 protected:
  // Draws the gpu tree and the classic layer and presents them.
  virtual void Render() {}

 private:
  struct Timer {
    int id;
    int due;
    long seq;
    std::function<void()> fn;
  };
  SRef<classic::NativeStage> iStage;
  Capabilities iCaps;
  EventDispatcher iUncaughtErrors;
  void FireDueTimers();
  void RunFrame();
  double FrameInterval() const;

  std::vector<Timer> iTimers;
  std::vector<std::function<void()>> iInput;
  struct PointerInput {
    int id;
    gpu::TouchPhase phase;
    double x, y;
  };
  std::vector<PointerInput> iPointerInput;
  int iMouseTouch = -1;  // the touch that is the stage's mouse while it is down
  bool iShiftHeld = false;  // as the last key event told
  void RaiseMouse(const PointerInput& in);
  WeakList<LoopService> iServices;
  WeakList<FrameListener> iFrameListeners;
  double iNextFrame = 0;
  bool iPacing = false;
  uint64_t iFrameStamp = 0;  // SceneStamp() when the last frame ended
  int iNextTimerId = 1;
  long iTimerSeq = 0;
  SRef<gpu::Stage> iGpuStage;
  SRef<gpu::DisplayObject> iGpuRoot;
  std::function<SRef<gpu::DisplayObject>()> iMakeRoot;
  bool iActive = true;
  bool iTextInput = false;
  int iFrameCount = 0;
};

}  // namespace platform
