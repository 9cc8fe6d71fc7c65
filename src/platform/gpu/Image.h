#pragma once
#include "platform/gpu/DisplayObject.h"
#include "platform/gpu/QuadBatch.h"
#include "platform/gpu/Texture.h"

namespace platform::gpu {

// A quad showing a texture, sized like it.
class Image : public DisplayObject {
  S_CLASS(Image, DisplayObject, "")

  explicit Image(SRef<Texture> texture);

  const SRef<Texture>& texture() const { return iTexture; }
  // Shows another texture; the quad keeps its size until readjustSize().
  void texture(SRef<Texture> t) { iTexture = std::move(t); contentChanged(); }
  void readjustSize();
  double frameWidth() const { return iW; }
  double frameHeight() const { return iH; }
  TextureFilter filter() const { return iFilter; }
  void filter(TextureFilter f) { iFilter = f; contentChanged(); }
  // Straight 0xRRGGBB multiplied into the texture's colour (coloured text, tinted art).
  uint32_t tint() const { return iTint; }
  void tint(uint32_t rgb) { iTint = rgb & 0xFFFFFF; contentChanged(); }
  // Scene stamp of the last change of what the quad shows (texture, size, filter, tint), as
  // against where it stands.
  uint64_t contentChangedAt() const { return iContentAt; }

  // Final: the renderer places an Image's quad itself when only its place changed.
  void draw(QuadBatch& batch) const final;

  Rect getBounds(const DisplayObject* targetSpace) const override;
  DisplayObject* hitTest(Point local) override;
  void dispose() override;

 private:
  // What a frame reads of a moved Image first, next to its base's place and stamps.
  double iW = 0, iH = 0;
  uint64_t iContentAt = 0;
  SRef<Texture> iTexture;
  TextureFilter iFilter = TextureFilter::Bilinear;
  uint32_t iTint = NO_TINT;
  void contentChanged() {
    changed();
    iContentAt = changedAt();
  }
  void sceneMoved() override { iContentAt = changedAt(); }
};

}  // namespace platform::gpu
