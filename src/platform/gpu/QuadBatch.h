#pragma once
// Where a drawable kind hands its geometry to the renderer: textured quads in the object's
// own coordinates. The renderer places them with the object's world transform, alpha and
// clip, and batches them with their neighbours.
#include <cstdint>

#include "platform/Geometry.h"
#include "platform/Object.h"
#include "platform/gpu/Texture.h"

namespace platform::gpu {

// Straight 0xRRGGBB that multiplies a texture's colour; white leaves it as it is.
inline constexpr uint32_t NO_TINT = 0xFFFFFF;

class QuadBatch {
 public:
  // The pixels `src` of `texture` (in the texture's own coordinates) drawn over `dst`
  // (in the object's coordinates), their colour multiplied by `tint`.
  virtual void add(const SRef<Texture>& texture, const Rect& src, const Rect& dst, TextureFilter filter,
                   uint32_t tint = NO_TINT) = 0;

 protected:
  ~QuadBatch() = default;
};

}  // namespace platform::gpu
