#include "platform/sdl/ClassicCompositor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform::sdl {

void ClassicCompositor::drop() {
  iTexture.reset();
  iTexW = iTexH = 0;
}

void ClassicCompositor::draw(Platform& platform) {
  classic::NativeStage& stage = platform.stage();
  bool changed = stage.takeDirty();
  int w = stage.stageWidth, h = stage.stageHeight;
  if (w < 1 || h < 1) return;
  if (w != iStageW || h != iStageH) {
    drop();
    iStageW = w;
    iStageH = h;
    changed = true;
  }
  if (iLost) {
    iTexture.reset();
    iTexW = iTexH = 0;
    iLost = false;
    changed = !iEmpty || changed;
  }

  if (changed) {
    iEmpty = true;
    for (auto& c : stage.children()) iEmpty = iEmpty && !c->visible();
    if (!iEmpty) compose(platform);
    if (iEmpty) {
      // Nothing shown: no full-screen blend, and nothing held for it.
      drop();
      return;
    }
  }
  if (!iEmpty && iTexture) {
    SDL_Rect src{0, 0, iInk.w, iInk.h};
    SDL_RenderCopy(iRenderer.sdlRenderer(), iTexture.get(), &src, &iInk);
  }
}

void ClassicCompositor::compose(Platform& platform) {
  classic::NativeStage& stage = platform.stage();
  // The layer is recorded first, so that only the part that holds ink is kept and uploaded:
  // mostly a few labels or a panel, not a whole screen (three stage-sized copies are 25 MB at
  // 1920 x 1080).
  cairo_rectangle_t whole{0, 0, double(iStageW), double(iStageH)};
  classic::CairoSurfacePtr rec(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &whole));
  {
    classic::CairoPtr cr(cairo_create(rec.get()));
    platform.Guard([&] { stage.draw(cr.get()); });
  }
  double x0 = 0, y0 = 0, iw = 0, ih = 0;
  cairo_recording_surface_ink_extents(rec.get(), &x0, &y0, &iw, &ih);
  const int left = std::clamp(int(std::floor(x0)), 0, iStageW), top = std::clamp(int(std::floor(y0)), 0, iStageH);
  const int right = std::clamp(int(std::ceil(x0 + iw)), 0, iStageW), bottom = std::clamp(int(std::ceil(y0 + ih)), 0, iStageH);
  if (right <= left || bottom <= top) {
    iEmpty = true;
    return;
  }
  iInk = {left, top, right - left, bottom - top};

  // Cairo's ARGB32 is premultiplied 0xAARRGGBB in native order, as the textures are.
  std::vector<uint32_t> pixels(size_t(iInk.w) * size_t(iInk.h), 0);
  {
    classic::CairoSurfacePtr img(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, iInk.w, iInk.h, iInk.w * 4));
    classic::CairoPtr cr(cairo_create(img.get()));
    cairo_set_source_surface(cr.get(), rec.get(), -iInk.x, -iInk.y);
    cairo_paint(cr.get());
    cairo_surface_flush(img.get());
  }
  if (!iRenderer.premultipliedBlend())
    for (uint32_t& p : pixels) p = Bitmap::Unpremultiply(p);

  // A texture a little larger than the ink is kept; a much larger one is given back.
  if (iTexture && (iTexW < iInk.w || iTexH < iInk.h || size_t(iTexW) * iTexH > 2 * size_t(iInk.w) * iInk.h)) {
    iTexture.reset();
    iTexW = iTexH = 0;
  }
  SDL_Renderer* r = iRenderer.sdlRenderer();
  if (!iTexture) {
    iTexture.reset(SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, iInk.w, iInk.h));
    if (!iTexture) return;
    iTexW = iInk.w;
    iTexH = iInk.h;
    SDL_SetTextureBlendMode(iTexture.get(), iRenderer.blendMode());
  }
  SDL_Rect part{0, 0, iInk.w, iInk.h};
  SDL_UpdateTexture(iTexture.get(), &part, pixels.data(), iInk.w * 4);
}

}  // namespace platform::sdl
