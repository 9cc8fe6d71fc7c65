#pragma once
// A texture of the GPU display list. The pixels stay on the CPU (so a lost render device
// can upload them again), large ones packed once sent; the renderer keeps the uploaded copy. A sub-texture shows a
// region of its root texture (atlas pages, clipped images).
#include <memory>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"
#include "platform/Object.h"

namespace platform::gpu {

enum class TextureFilter { None, Bilinear };

class Texture {
 public:
  // Null when the bitmap is null.
  static SRef<Texture> FromBitmap(SRef<Bitmap> bitmap, bool generateMipMaps = false,
                                  bool optimizeForRenderToTexture = false);
  // A region of `parent` (in the parent's pixels), clipped to it. Null when the parent is
  // null or the region is empty after clipping.
  static SRef<Texture> SubTexture(const SRef<Texture>& parent, const Rect& region);

  double width() const { return iRegion.width; }
  double height() const { return iRegion.height; }
  // The region within the root texture's bitmap, in pixels.
  const Rect& region() const { return iRegion; }
  const Texture* root() const { return iParent ? iParent->root() : this; }
  // The texture this one is a region of; null for a root texture.
  const SRef<Texture>& parent() const { return iParent; }
  const SRef<Bitmap>& bitmap() const { return root()->iBitmap; }

  void dispose();
  bool disposed() const { return root()->iDisposed; }

  Texture() = default;

 private:
  SRef<Bitmap> iBitmap;       // root textures only
  SRef<Texture> iParent;      // sub-textures only
  Rect iRegion;
  bool iDisposed = false;
};

}  // namespace platform::gpu
