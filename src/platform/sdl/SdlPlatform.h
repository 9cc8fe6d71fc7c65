#pragma once
// The platform on a real window: one SDL window of a fixed size, an SDL_Renderer, the
// wall clock, and a main loop that waits for SDL events or the next wake-up, translates the
// events into queued input and runs the platform's turn.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/sdl/ClassicCompositor.h"
#include "platform/sdl/Handles.h"
#include "platform/sdl/Renderer.h"

namespace platform::sdl {

class SdlPlatform : public Platform {
 public:
  // Opens the window and its renderer (accelerated, else software). Null on failure, with
  // the reason in `error` when given.
  static std::unique_ptr<SdlPlatform> Open(int width, int height, std::string* error = nullptr);
  ~SdlPlatform() override;

  int GetTimer() const override;
  bool SetClipboardText(const std::string& text) override;
  std::string GetClipboardText() const override;
  bool OpenUrl(const std::string& url) override;
  void RequestGarbageCollection() override;
  void StartTextInput() override;
  void StopTextInput() override;
  int MaxTextureSide() const override;
  std::string UserStorageFolder(const std::string& app) const override;

  // The main loop; returns when the window is closed or Quit() is called. Between turns it
  // waits for the next event or wake-up, and with nothing due for the next event alone.
  int Run();
  bool FrameDue() const override;
  void Quit() { iRunning = false; }

  // Saves the frame with number `frame` (frameCount() while it is drawn, or with `fromScene`
  // the count of frames since the gpu tree first had its root) as a PNG file; `quitAfter`
  // ends the loop once it is saved.
  void ScheduleScreenshot(int frame, std::string path, bool quitAfter = false, bool fromScene = false);

  SDL_Window* window() const { return iWindow.get(); }
  SDL_Renderer* sdlRenderer() const { return iSdlRenderer.get(); }
  Renderer& renderer() { return *iRenderer; }
  // Frames drawn and presented; a frame in which nothing changed presents nothing.
  long presentCount() const { return iPresents; }

 protected:
  void Render() override;

 private:
  // Keeps SDL's subsystems up for as long as the platform's handles live.
  struct Subsystems {
    bool up = false;
    ~Subsystems();
  };

  SdlPlatform() = default;
  void HandleEvent(const SDL_Event& e);
  // The next event within `wait` ms (-1: none, 0: only one already there).
  bool WaitEvent(SDL_Event& e, int wait);

  Subsystems iSubsystems;  // first member: released last
  WindowPtr iWindow;
  RendererPtr iSdlRenderer;
  std::unique_ptr<Renderer> iRenderer;
  std::unique_ptr<ClassicCompositor> iClassic;
  uint32_t iStartTicks = 0;
  bool iRunning = false;
  // A video driver with no input at all (offscreen, dummy), which SDL would poll every
  // millisecond while the loop waits for an event.
  bool iHeadless = false;
  bool iMouseDown = false;
  std::map<SDL_FingerID, int> iFingers;  // SDL finger -> touch id (0 is the mouse)
  int iNextFingerId = 1;

  struct Shot {
    int frame;
    std::string path;
    bool quitAfter;
    bool fromScene;
  };
  int iSceneFrames = 0;  // frames drawn with a gpu root
  uint64_t iDrawnStamp = 0;
  bool iForceDraw = true;  // the window lost its picture (exposed, resized, device reset)
  long iPresents = 0;
  std::vector<Shot> iShots;
};

}  // namespace platform::sdl
