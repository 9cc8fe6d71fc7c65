/*
 * Opens an SDL window and runs the platform in it. Run sleeps until a frame, a timer or an SDL
 * event is due, and HandleEvent turns events into touches, keys and focus changes. RunFrame calls
 * back into Render, which draws the gpu tree first and the classic layer over it. The classic
 * layer is kept as a cairo surface and a texture of stage size, both reused until something
 * changes, so a still layer costs one copy.
 */
#include "platform/SdlPlatform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Screenshot.h"

namespace platform {

// Returns null on failure, with the step and SDL's text in error when given, such as "window: bad
// window size 0x600". Once the object exists, its destructor undoes whatever was opened so far, so
// the early returns need no cleanup.
std::unique_ptr<SdlPlatform> SdlPlatform::Open(int width, int height, std::string* error) {
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  if (width < 1 || height < 1) {
    SDL_SetError("bad window size %dx%d", width, height);
    return fail("window");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) return fail("SDL_Init");
  std::unique_ptr<SdlPlatform> p(new SdlPlatform());
  p->iStartTicks = SDL_GetTicks();
  // Frames are paced by the loop, never by the display.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  p->iWindow =
      SDL_CreateWindow("Tolvaran", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN);
  if (!p->iWindow) return fail("window");
  p->iSdlRenderer = SDL_CreateRenderer(p->iWindow, -1, SDL_RENDERER_ACCELERATED);
  if (!p->iSdlRenderer) p->iSdlRenderer = SDL_CreateRenderer(p->iWindow, -1, SDL_RENDERER_SOFTWARE);
  if (!p->iSdlRenderer) return fail("renderer");
  p->iRenderer = std::make_unique<gpu::Renderer>(p->iSdlRenderer);
  p->SetStageSize(width, height);
  return p;
}

SdlPlatform::~SdlPlatform() {
  // Textures go before the renderer that made them, and the renderer before its window; either is
  // null if Open stopped halfway.
  DropClassicLayer();
  iRenderer.reset();
  if (iSdlRenderer) SDL_DestroyRenderer(iSdlRenderer);
  if (iWindow) SDL_DestroyWindow(iWindow);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS);
}

int SdlPlatform::GetTimer() const { return int(SDL_GetTicks() - iStartTicks); }

// The shot is taken in the frame whose count equals frame, the first being 1, so it must be
// scheduled before that frame.
void SdlPlatform::ScheduleScreenshot(int frame, std::string path, bool quitAfter) {
  iShots.push_back({frame, std::move(path), quitAfter});
}

double SdlPlatform::FrameInterval() {
  double fps = stage().frameRate;
  // Also catches NaN; a rate of 0.5 gives 2000 ms, and anything over 1000 gives 1.
  if (!(fps > 0)) fps = 1;
  return 1000.0 / std::min(fps, 1000.0);
}

int SdlPlatform::Run() {
  iRunning = true;
  double nextFrame = GetTimer();
  while (iRunning) {
    int now = GetTimer();
    // A higher frame rate (back from inactive) takes effect at once.
    if (nextFrame - now > FrameInterval()) nextFrame = now + FrameInterval();
    // Rounded up: 16.2 ms left waits 17, since a shorter sleep would end before the frame is due.
    int wait = std::max(0, int(std::ceil(nextFrame - now)));
    int timer = NextTimerDelay();
    if (timer >= 0) wait = std::min(wait, timer);

    SDL_Event e;
    bool got = wait > 0 ? SDL_WaitEventTimeout(&e, wait) == 1 : SDL_PollEvent(&e) == 1;
    // Empties the whole queue, so that one frame answers all the input that came in.
    while (got) {
      HandleEvent(e);
      got = SDL_PollEvent(&e) == 1;
    }
    if (!iRunning) break;

    FireDueTimers();
    now = GetTimer();
    if (now >= nextFrame) {
      RunFrame();
      // Late frames are not caught up in a burst.
      nextFrame += FrameInterval();
      if (nextFrame < now) nextFrame = now + FrameInterval();
    }
  }
  return 0;
}

void SdlPlatform::MouseEvent(const std::string& type, double x, double y) {
  classic::MouseEvent e(type, x, y);
  Guard([&] { stage().dispatchEvent(e); });
}

void SdlPlatform::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      iRunning = false;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetActive(true);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetActive(false);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      Key(e.type == SDL_KEYDOWN, int(e.key.keysym.sym));
      break;
    // Mouse events that SDL makes up from touches are left out: the fingers come on their own.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      iMouseDown = true;
      EnqueueTouch(0, gpu::TouchPhase::Began, e.button.x, e.button.y);
      MouseEvent(classic::NativeStage::MOUSE_DOWN, e.button.x, e.button.y);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // The mouse is touch 0, and moves count as hovering while its button is up.
      EnqueueTouch(0, iMouseDown ? gpu::TouchPhase::Moved : gpu::TouchPhase::Hover, e.motion.x, e.motion.y);
      MouseEvent(classic::NativeStage::MOUSE_MOVE, e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONUP:
      // A release whose press was not seen here is dropped, so touch 0 does not end without having
      // begun.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !iMouseDown) break;
      iMouseDown = false;
      EnqueueTouch(0, gpu::TouchPhase::Ended, e.button.x, e.button.y);
      MouseEvent(classic::NativeStage::MOUSE_UP, e.button.x, e.button.y);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int w = 0, h = 0;
      SDL_GetWindowSize(iWindow, &w, &h);
      // SDL gives finger positions as fractions of the window: 0.5 across 800 pixels is 400.
      double x = e.tfinger.x * w, y = e.tfinger.y * h;
      auto it = iFingers.find(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        // Each finger keeps one id from down to up; the entry goes on release, so the next press
        // gets a new id.
        if (it == iFingers.end()) it = iFingers.emplace(e.tfinger.fingerId, iNextFingerId++).first;
        EnqueueTouch(it->second, gpu::TouchPhase::Began, x, y);
      } else if (it != iFingers.end()) {
        EnqueueTouch(it->second, e.type == SDL_FINGERUP ? gpu::TouchPhase::Ended : gpu::TouchPhase::Moved, x, y);
        if (e.type == SDL_FINGERUP) iFingers.erase(it);
      }
      break;
    }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      iRenderer->handleEvent(e);
      iClassicLost = true;
      break;
    default:
      break;
  }
}

void SdlPlatform::DropClassicLayer() {
  if (iClassicTexture) SDL_DestroyTexture(iClassicTexture);
  iClassicTexture = nullptr;
  if (iClassicSurface) cairo_surface_destroy(iClassicSurface);
  iClassicSurface = nullptr;
}

void SdlPlatform::DrawClassicLayer() {
  bool changed = classic::Node::TakeDirty();
  int w = stage().stageWidth, h = stage().stageHeight;
  if (w < 1 || h < 1) return;
  // Surface and texture must both match the stage, so a new size drops both.
  if (iClassicSurface && (cairo_image_surface_get_width(iClassicSurface) != w ||
                          cairo_image_surface_get_height(iClassicSurface) != h)) {
    DropClassicLayer();
  }
  // The cairo surface lies in main memory and survives; only the texture is remade.
  if (iClassicLost) {
    if (iClassicTexture) SDL_DestroyTexture(iClassicTexture);
    iClassicTexture = nullptr;
    iClassicLost = false;
  }
  if (!iClassicSurface || !iClassicTexture) changed = true;

  if (changed) {
    iClassicEmpty = true;
    for (auto& c : stage().children()) iClassicEmpty = iClassicEmpty && !c->visible();
    if (iClassicEmpty) return;  // nothing to show: skip the full-screen blend
    if (!iClassicSurface) iClassicSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (!iClassicTexture) {
      iClassicTexture = SDL_CreateTexture(iSdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
      if (!iClassicTexture) return;
      SDL_SetTextureBlendMode(iClassicTexture, iRenderer->blendMode());
    }
    cairo_t* cr = cairo_create(iClassicSurface);
    // Wipes the old picture to transparent, which painting with OVER could not do.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Guarded, so cr is destroyed and the layer uploaded even when a node throws.
    Guard([&] { stage().draw(cr); });
    cairo_destroy(cr);
    // Cairo must finish its drawing before the pixels are read directly.
    cairo_surface_flush(iClassicSurface);

    // Cairo's ARGB32 is premultiplied 0xAARRGGBB in native order, as the textures are.
    const unsigned char* data = cairo_image_surface_get_data(iClassicSurface);
    int stride = cairo_image_surface_get_stride(iClassicSurface);
    // Without premultiplied blending the texture needs straight alpha. The copy is packed at w * 4
    // bytes a row, while cairo's rows lie stride bytes apart.
    if (!iRenderer->premultipliedBlend()) {
      iClassicStraight.resize(size_t(w) * size_t(h));
      for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) iClassicStraight[size_t(y) * w + x] = Bitmap::Unpremultiply(row[x]);
      }
      SDL_UpdateTexture(iClassicTexture, nullptr, iClassicStraight.data(), w * 4);
    } else {
      SDL_UpdateTexture(iClassicTexture, nullptr, data, stride);
    }
  }
  if (!iClassicEmpty && iClassicTexture) SDL_RenderCopy(iSdlRenderer, iClassicTexture, nullptr, nullptr);
}

void SdlPlatform::Render() {
  SDL_SetRenderDrawColor(iSdlRenderer, 0, 0, 0, 255);
  SDL_RenderClear(iSdlRenderer);
  if (gpuStage()) iRenderer->render(*gpuStage());
  DrawClassicLayer();

  // Shots are read before presenting, after which the back buffer's content is undefined.
  for (auto it = iShots.begin(); it != iShots.end();) {
    if (it->frame != frameCount()) {
      ++it;
      continue;
    }
    if (!SaveScreenshot(iSdlRenderer, it->path))
      std::fprintf(stderr, "screenshot %s failed: %s\n", it->path.c_str(), SDL_GetError());
    if (it->quitAfter) Quit();
    it = iShots.erase(it);
  }
  SDL_RenderPresent(iSdlRenderer);
}

}  // namespace platform
