#include "platform/sdl/SdlPlatform.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/sdl/Folders.h"
#include "platform/sdl/Screenshot.h"

namespace platform::sdl {

namespace {
constexpr Uint32 SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS;
// How often a headless loop looks for a quit request while nothing is due, as SDL raises it
// from a signal only when events are pumped.
constexpr Uint32 kHeadlessCheckMs = 1000;

bool Headless(const char* driver) {
  return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

// The device facts the game reports: the first preferred language (its code in lower case,
// "en" when the system names none), the system's name, the runtime's version and the screen.
void FillDeviceFacts(Capabilities& caps, SDL_Window* window) {
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    if (locales[0].language && *locales[0].language) {
      std::string code = locales[0].language;
      for (char& c : code) c = char(std::tolower(static_cast<unsigned char>(c)));
      caps.language = code;
    }
    SDL_free(locales);
  }
  caps.os = SDL_GetPlatform();
  caps.manufacturer = caps.os;
  SDL_version v;
  SDL_GetVersion(&v);
  caps.version = "SDL " + std::to_string(v.major) + "," + std::to_string(v.minor) + "," + std::to_string(v.patch) + ",0";
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window)), &mode) == 0) {
    caps.screenResolutionX = mode.w;
    caps.screenResolutionY = mode.h;
  }
  caps.touchscreenType = SDL_GetNumTouchDevices() > 0 ? "finger" : "none";
}
}  // namespace

SdlPlatform::Subsystems::~Subsystems() {
  if (up) SDL_QuitSubSystem(SUBSYSTEMS);
}

std::unique_ptr<SdlPlatform> SdlPlatform::Open(int width, int height, std::string* error) {
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  if (width < 1 || height < 1) {
    SDL_SetError("bad window size %dx%d", width, height);
    return fail("window");
  }
  std::unique_ptr<SdlPlatform> p(new SdlPlatform());
  if (SDL_InitSubSystem(SUBSYSTEMS) != 0) return fail("SDL_Init");
  p->iSubsystems.up = true;
  // Frames are paced by the loop, never by the display.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // A 2D renderer tests no depth and no stencil: without them a 1920 x 1080 window holds 8 MB less.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  p->iWindow.reset(
      SDL_CreateWindow("Tolvaran", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN));
  if (!p->iWindow) return fail("window");
  p->iSdlRenderer.reset(SDL_CreateRenderer(p->iWindow.get(), -1, SDL_RENDERER_ACCELERATED));
  if (!p->iSdlRenderer) p->iSdlRenderer.reset(SDL_CreateRenderer(p->iWindow.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!p->iSdlRenderer) return fail("renderer");
  p->iHeadless = Headless(SDL_GetCurrentVideoDriver());
  p->iRenderer = std::make_unique<Renderer>(p->iSdlRenderer.get());
  p->iClassic = std::make_unique<ClassicCompositor>(*p->iRenderer);
  p->SetStageSize(width, height);
  FillDeviceFacts(p->capabilities(), p->iWindow.get());
  // The clock starts once the window is ready, so that opening it takes no game time.
  p->iStartTicks = SDL_GetTicks();
  return p;
}

SdlPlatform::~SdlPlatform() = default;

int SdlPlatform::GetTimer() const { return int(SDL_GetTicks() - iStartTicks); }

bool SdlPlatform::SetClipboardText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

bool SdlPlatform::OpenUrl(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

// The allocator keeps what is freed for reuse, and at screen scale a screen change frees tens
// of megabytes (drawing layers, decoded pictures, the last screen's bitmaps): give the free
// pages back.
void SdlPlatform::RequestGarbageCollection() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

int SdlPlatform::MaxTextureSide() const {
  SDL_RendererInfo info;
  if (!iSdlRenderer || SDL_GetRendererInfo(iSdlRenderer.get(), &info) != 0) return 0;
  // A renderer that states no limit (the software one) reports 0 in that direction.
  const int none = std::numeric_limits<int>::max();
  int w = info.max_texture_width > 0 ? info.max_texture_width : none;
  int h = info.max_texture_height > 0 ? info.max_texture_height : none;
  return std::min(w, h);
}

std::string SdlPlatform::UserStorageFolder(const std::string& app) const { return sdl::UserStorageFolder(app); }

std::string SdlPlatform::GetClipboardText() const {
  char* t = SDL_GetClipboardText();
  std::string r = t ? t : "";
  SDL_free(t);
  return r;
}

void SdlPlatform::ScheduleScreenshot(int frame, std::string path, bool quitAfter, bool fromScene) {
  iShots.push_back({frame, std::move(path), quitAfter, fromScene});
}

bool SdlPlatform::FrameDue() const {
  return Platform::FrameDue() || iForceDraw || !iShots.empty() || const_cast<SdlPlatform*>(this)->stage().dirty();
}

bool SdlPlatform::WaitEvent(SDL_Event& e, int wait) {
  if (SDL_PollEvent(&e) == 1) return true;
  if (wait == 0) return false;
  if (iHeadless) {
    // Nothing comes from such a driver between turns: sleep to the wake-up, looking for a quit
    // request now and then.
    SDL_Delay(wait < 0 ? kHeadlessCheckMs : std::min(Uint32(wait), kHeadlessCheckMs));
    return SDL_PollEvent(&e) == 1;
  }
  return (wait < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, wait)) == 1;
}

int SdlPlatform::Run() {
  iRunning = true;
  while (iRunning) {
    SDL_Event e;
    bool got = WaitEvent(e, NextWakeDelay());
    while (got) {
      HandleEvent(e);
      got = SDL_PollEvent(&e) == 1;
    }
    if (!iRunning) break;
    Turn();
  }
  return 0;
}

void SdlPlatform::StartTextInput() {
  Platform::StartTextInput();
  SDL_StartTextInput();
}

void SdlPlatform::StopTextInput() {
  Platform::StopTextInput();
  SDL_StopTextInput();
}

void SdlPlatform::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      iRunning = false;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
          e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED)
        iForceDraw = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) QueueInput([this] { SetActive(true); });
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) QueueInput([this] { SetActive(false); });
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      int code = int(e.key.keysym.sym);
      const bool ctrl = e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI), shift = e.key.keysym.mod & KMOD_SHIFT;
      QueueInput([this, down, code, ctrl, shift] { Key(down, code, ctrl, shift); });
      // Paste while typing: the clipboard's text goes the way typed text goes.
      if (down && code == SDLK_v && (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) && textInputActive()) {
        std::string text = GetClipboardText();
        QueueInput([this, text] { TextInput(text, true); });
      }
      break;
    }
    case SDL_TEXTINPUT: {
      std::string text = e.text.text;
      QueueInput([this, text] { TextInput(text, false); });
      break;
    }
    // Mouse events that SDL makes up from touches are left out: the fingers come on their own.
    // The platform raises the stage's mouse events from the touches, for mouse and finger alike.
    case SDL_MOUSEBUTTONDOWN: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      iMouseDown = true;
      double x = e.button.x, y = e.button.y;
      QueueInput([this, x, y] { EnqueueTouch(0, gpu::TouchPhase::Began, x, y); });
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      double x = e.motion.x, y = e.motion.y;
      gpu::TouchPhase phase = iMouseDown ? gpu::TouchPhase::Moved : gpu::TouchPhase::Hover;
      QueueInput([this, x, y, phase] { EnqueueTouch(0, phase, x, y); });
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !iMouseDown) break;
      iMouseDown = false;
      double x = e.button.x, y = e.button.y;
      QueueInput([this, x, y] { EnqueueTouch(0, gpu::TouchPhase::Ended, x, y); });
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int w = 0, h = 0;
      SDL_GetWindowSize(iWindow.get(), &w, &h);
      double x = e.tfinger.x * w, y = e.tfinger.y * h;
      auto it = iFingers.find(e.tfinger.fingerId);
      int id;
      gpu::TouchPhase phase;
      if (e.type == SDL_FINGERDOWN) {
        if (it == iFingers.end()) it = iFingers.emplace(e.tfinger.fingerId, iNextFingerId++).first;
        id = it->second;
        phase = gpu::TouchPhase::Began;
      } else if (it != iFingers.end()) {
        id = it->second;
        phase = e.type == SDL_FINGERUP ? gpu::TouchPhase::Ended : gpu::TouchPhase::Moved;
        if (e.type == SDL_FINGERUP) iFingers.erase(it);
      } else {
        break;
      }
      QueueInput([this, id, phase, x, y] { EnqueueTouch(id, phase, x, y); });
      break;
    }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      iRenderer->handleEvent(e);
      iClassic->deviceLost();
      iForceDraw = true;
      break;
    default:
      break;
  }
}

void SdlPlatform::Render() {
  if (gpuRoot()) ++iSceneFrames;
  bool shotDue = false;
  for (const Shot& s : iShots) shotDue = shotDue || s.frame == (s.fromScene ? iSceneFrames : frameCount());
  // An unchanged frame draws and presents nothing: the window keeps its picture.
  if (!iForceDraw && !shotDue && SceneStamp() == iDrawnStamp && !stage().dirty()) return;
  iForceDraw = false;
  iDrawnStamp = SceneStamp();
  SDL_Renderer* r = iSdlRenderer.get();
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  if (gpuStage()) iRenderer->render(*gpuStage());
  iClassic->draw(*this);

  for (auto it = iShots.begin(); it != iShots.end();) {
    if (it->frame != (it->fromScene ? iSceneFrames : frameCount())) {
      ++it;
      continue;
    }
    if (!SaveScreenshot(r, it->path))
      std::fprintf(stderr, "screenshot %s failed: %s\n", it->path.c_str(), SDL_GetError());
    if (it->quitAfter) Quit();
    it = iShots.erase(it);
  }
  SDL_RenderPresent(r);
  ++iPresents;
}

}  // namespace platform::sdl
