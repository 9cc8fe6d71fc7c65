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
  void texture(SRef<Texture> t) { iTexture = std::move(t); changed(); }
  void readjustSize();
  double frameWidth() const { return iW; }
  double frameHeight() const { return iH; }
  TextureFilter filter() const { return iFilter; }
  void filter(TextureFilter f) { iFilter = f; changed(); }
  // Straight 0xRRGGBB multiplied into the texture's colour (coloured text, tinted art).
  uint32_t tint() const { return iTint; }
  void tint(uint32_t rgb) { iTint = rgb & 0xFFFFFF; changed(); }

  void draw(QuadBatch& batch) const override;

  Rect getBounds(const DisplayObject* targetSpace) const override;
  DisplayObject* hitTest(Point local) override;
  void dispose() override;

 private:
  SRef<Texture> iTexture;
  double iW = 0, iH = 0;
  TextureFilter iFilter = TextureFilter::Bilinear;
  uint32_t iTint = NO_TINT;
};

}  // namespace platform::gpu
