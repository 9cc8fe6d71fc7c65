#pragma once
// Shows the classic layer above the gpu tree: its nodes are drawn with cairo into one
// stage-sized surface, uploaded to one texture, only when something in them changed.
#include <cstdint>
#include <vector>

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

  Renderer& iRenderer;
  classic::CairoSurfacePtr iSurface;
  TexturePtr iTexture;
  std::vector<uint32_t> iStraight;
  bool iEmpty = true;
  bool iLost = false;
};

}  // namespace platform::sdl
