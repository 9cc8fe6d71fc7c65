#pragma once
// The platform on a real window: one SDL window of a fixed size, an SDL_Renderer, the
// wall clock, and the main loop that paces frames at the stage frame rate.
#include <SDL.h>
#include <cairo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/gpu/Renderer.h"

namespace platform {

class SdlPlatform : public Platform {
 public:
  // Opens the window and its renderer (accelerated, else software). Null on failure, with
  // the reason in `error` when given.
  static std::unique_ptr<SdlPlatform> Open(int width, int height, std::string* error = nullptr);
  ~SdlPlatform() override;

  int GetTimer() const override;

  // The main loop; returns when the window is closed or Quit() is called.
  int Run();
  void Quit() { iRunning = false; }

  // Saves the frame with number `frame` (frameCount() while it is drawn) as a PNG file;
  // `quitAfter` ends the loop once it is saved.
  void ScheduleScreenshot(int frame, std::string path, bool quitAfter = false);

  SDL_Window* window() const { return iWindow; }
  SDL_Renderer* sdlRenderer() const { return iSdlRenderer; }
  gpu::Renderer& renderer() { return *iRenderer; }

 protected:
  void Render() override;

 private:
  SdlPlatform() = default;
  void HandleEvent(const SDL_Event& e);
  void MouseEvent(const std::string& type, double x, double y);
  void DrawClassicLayer();
  void DropClassicLayer();
  double FrameInterval();

  SDL_Window* iWindow = nullptr;
  SDL_Renderer* iSdlRenderer = nullptr;
  std::unique_ptr<gpu::Renderer> iRenderer;
  uint32_t iStartTicks = 0;
  bool iRunning = false;
  bool iMouseDown = false;
  std::map<SDL_FingerID, int> iFingers;  // SDL finger -> touch id (0 is the mouse)
  int iNextFingerId = 1;

  // The classic layer, drawn into a cairo surface and shown through one texture.
  cairo_surface_t* iClassicSurface = nullptr;
  SDL_Texture* iClassicTexture = nullptr;
  std::vector<uint32_t> iClassicStraight;
  bool iClassicEmpty = true;
  bool iClassicLost = false;

  struct Shot {
    int frame;
    std::string path;
    bool quitAfter;
  };
  std::vector<Shot> iShots;
};

}  // namespace platform
