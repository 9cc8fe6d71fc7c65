#pragma once
// A platform driven by hand: a manual clock, a frame pump, stage size, activation and
// scripted touches. Nothing is drawn.
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace platform {

class FakePlatform : public Platform {
 public:
  explicit FakePlatform(int stageWidth = 800, int stageHeight = 600, double fps = 60);

  int GetTimer() const override { return iNow; }

  // Moves the clock forward with a turn (no frame) at each timer's or service's wake-up.
  void AdvanceTime(int ms);
  // Moves the clock by `ms` and runs one turn with a frame.
  void Frame(int ms = 16);
  void Frames(int count, int msEach = 16);
  // The paced loop of a real window on the manual clock: from wake-up to wake-up, a turn at
  // each, frames at the stage frame rate, for `ms` or until Quit().
  void RunLoop(int ms);
  void Quit() { iQuit = true; }

  // Scripted pointer input in stage pixels; processed on the next frame.
  void TouchBegin(double x, double y, int id = 0) { EnqueueTouch(id, gpu::TouchPhase::Began, x, y); }
  void TouchMove(double x, double y, int id = 0) { EnqueueTouch(id, gpu::TouchPhase::Moved, x, y); }
  void TouchEnd(double x, double y, int id = 0) { EnqueueTouch(id, gpu::TouchPhase::Ended, x, y); }
  void Hover(double x, double y, int id = 0) { EnqueueTouch(id, gpu::TouchPhase::Hover, x, y); }
  // Began and ended at one point, processed at once.
  void Tap(double x, double y, int id = 0);

  // Typed and pasted text, raised at once while text input is on.
  void TypeText(const std::string& utf8) { TextInput(utf8, false); }
  void Paste(const std::string& utf8) { TextInput(utf8, true); }
  void PressKey(int keyCode, bool ctrl = false, bool shift = false) { Key(true, keyCode, ctrl, shift); }
  int gcRequests = 0;
  void RequestGarbageCollection() override { ++gcRequests; }

  // What the renderer of a device would report as its largest texture side.
  int maxTextureSide = 4096;
  int MaxTextureSide() const override { return maxTextureSide; }

  // The storage folder the system would give.
  std::string storageFolder;
  std::string UserStorageFolder(const std::string&) const override { return storageFolder; }

  std::string clipboard;
  bool SetClipboardText(const std::string& text) override {
    clipboard = text;
    return true;
  }
  std::string GetClipboardText() const override { return clipboard; }

  // Every address handed to the system, in order.
  std::vector<std::string> openedUrls;
  bool OpenUrl(const std::string& url) override {
    openedUrls.push_back(url);
    return true;
  }

 private:
  int iNow = 0;
  bool iQuit = false;
};

}  // namespace platform
