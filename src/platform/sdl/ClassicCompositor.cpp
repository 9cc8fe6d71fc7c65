#include "platform/sdl/ClassicCompositor.h"

namespace platform::sdl {

void ClassicCompositor::drop() {
  iTexture.reset();
  iSurface.reset();
}

void ClassicCompositor::draw(Platform& platform) {
  classic::NativeStage& stage = platform.stage();
  bool changed = stage.takeDirty();
  int w = stage.stageWidth, h = stage.stageHeight;
  if (w < 1 || h < 1) return;
  if (iSurface && (cairo_image_surface_get_width(iSurface.get()) != w ||
                   cairo_image_surface_get_height(iSurface.get()) != h))
    drop();
  if (iLost) {
    iTexture.reset();
    iLost = false;
  }
  if (!iSurface || !iTexture) changed = true;

  if (changed) {
    iEmpty = true;
    for (auto& c : stage.children()) iEmpty = iEmpty && !c->visible();
    if (iEmpty) return;  // nothing to show: skip the full-screen blend
    if (!iSurface) iSurface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    SDL_Renderer* r = iRenderer.sdlRenderer();
    if (!iTexture) {
      iTexture.reset(SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
      if (!iTexture) return;
      SDL_SetTextureBlendMode(iTexture.get(), iRenderer.blendMode());
    }
    {
      classic::CairoPtr cr(cairo_create(iSurface.get()));
      cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
      cairo_paint(cr.get());
      cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
      platform.Guard([&] { stage.draw(cr.get()); });
    }
    cairo_surface_flush(iSurface.get());

    // Cairo's ARGB32 is premultiplied 0xAARRGGBB in native order, as the textures are.
    const unsigned char* data = cairo_image_surface_get_data(iSurface.get());
    int stride = cairo_image_surface_get_stride(iSurface.get());
    if (!iRenderer.premultipliedBlend()) {
      iStraight.resize(size_t(w) * size_t(h));
      for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) iStraight[size_t(y) * w + x] = Bitmap::Unpremultiply(row[x]);
      }
      SDL_UpdateTexture(iTexture.get(), nullptr, iStraight.data(), w * 4);
    } else {
      SDL_UpdateTexture(iTexture.get(), nullptr, data, stride);
    }
  }
  if (!iEmpty && iTexture) SDL_RenderCopy(iRenderer.sdlRenderer(), iTexture.get(), nullptr, nullptr);
}

}  // namespace platform::sdl
