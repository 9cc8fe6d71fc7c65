#pragma once
// Shows the classic layer above the gpu tree: when something in its nodes changed, they are
// drawn with cairo, and the part that holds ink is uploaded to one texture.

#include "platform/Platform.h"
#include "platform/classic/CairoCanvas.h"
#include "platform/sdl/Handles.h"
#include "platform/sdl/Renderer.h"

namespace platform::sdl {

class ClassicCompositor {
 public:
  explicit ClassicCompositor(Renderer& renderer) : iRenderer(renderer) {}

  // Redraws the layer when the stage's nodes changed, then copies it onto the frame.
  void draw(Platform& platform);
  // The texture is gone with the render device; the next draw makes it again.
  void deviceLost() { iLost = true; }
  // Whether the last draw showed anything.
  bool empty() const { return iEmpty; }

 private:
  void drop();
  void compose(Platform& platform);

  Renderer& iRenderer;
  TexturePtr iTexture;
  int iTexW = 0, iTexH = 0;
  int iStageW = 0, iStageH = 0;
  SDL_Rect iInk{0, 0, 0, 0};  // where the texture's pixels stand on the stage
  bool iEmpty = true;
  bool iLost = false;
};

}  // namespace platform::sdl
