#pragma once
// A subsystem that needs a share of the main loop (audio notices, HTTP transfers, deferred
// jobs): polled once a turn, after the due timers and before the frame.
namespace platform {

class LoopService {
 public:
  virtual ~LoopService() = default;
  // Does the work that is ready; runs on the main thread.
  virtual void Poll() = 0;
  // Milliseconds until the service next needs a turn; -1 when it waits for nothing.
  virtual int NextWakeDelay() const { return -1; }
};

// Called once per frame, after the touches and before drawing.
class FrameListener {
 public:
  virtual ~FrameListener() = default;
  virtual void OnEnterFrame() = 0;
};

}  // namespace platform
