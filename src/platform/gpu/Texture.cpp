/*
 * Builds textures as a chain: a root holds the bitmap, while a sub-texture holds its parent and a
 * rectangle already expressed in root pixels.
 */
#include "platform/gpu/Texture.h"

namespace platform::gpu {

SRef<Texture> Texture::FromBitmap(SRef<Bitmap> bitmap, bool, bool) {
  if (!bitmap) return nullptr;
  auto t = std::make_shared<Texture>();
  t->iRegion = bitmap->rect();
  t->iBitmap = std::move(bitmap);
  return t;
}

SRef<Texture> Texture::SubTexture(const SRef<Texture>& parent, const Rect& region) {
  if (!parent) return nullptr;
  Rect local = region.intersection({0, 0, parent->width(), parent->height()});
  if (local.isEmpty()) return nullptr;
  auto t = std::make_shared<Texture>();
  t->iParent = parent;
  // Offsets add up at each level: a region at 10,5 of a parent at 100,50 lands at 110,55.
  t->iRegion = {parent->iRegion.x + local.x, parent->iRegion.y + local.y, local.width, local.height};
  return t;
}

void Texture::dispose() {
  if (iParent) return;  // a sub-texture releases nothing of its root
  iDisposed = true;
  iBitmap.reset();
  Bitmap::MarkPixelsChanged();
}

}  // namespace platform::gpu
