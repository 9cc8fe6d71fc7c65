/*
 * A textured quad whose size is taken from its texture only in readjustSize(); bounds, hit test
 * and drawing all use that stored size, which is zero without a texture.
 */
#include "platform/gpu/Image.h"

namespace platform::gpu {

Image::Image(SRef<Texture> texture) : iTexture(std::move(texture)) {
  iIsImage = true;
  readjustSize();
}

void Image::readjustSize() {
  iW = iTexture ? iTexture->width() : 0;
  iH = iTexture ? iTexture->height() : 0;
  contentChanged();
}

Rect Image::getBounds(const DisplayObject* targetSpace) const {
  return getTransformationMatrix(targetSpace).transformRect({0, 0, iW, iH});
}

DisplayObject* Image::hitTest(Point local) {
  if (!visible() || !touchable()) return nullptr;
  return Rect{0, 0, iW, iH}.contains(local.x, local.y) ? this : nullptr;
}

void Image::draw(QuadBatch& batch) const {
  if (!iTexture || iW <= 0 || iH <= 0) return;
  // The whole texture is stretched over the stored size, so a swapped texture fills the old quad.
  batch.add(iTexture, {0, 0, iTexture->width(), iTexture->height()}, {0, 0, iW, iH}, iFilter, iTint);
}

void Image::dispose() {
  // The texture belongs to whoever made it.
  iTexture.reset();
  DisplayObject::dispose();
}

}  // namespace platform::gpu
