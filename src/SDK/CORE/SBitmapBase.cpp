/*
 * Shows a texture on a GPU image and swaps in a part of it while a clip is set. The whole texture
 * is remembered at construction, and both clipping and unclipping start from it. Free and dispose
 * call each other, and a flag for each makes sure that either entry point completes both without
 * endless recursion.
 */
#include "SDK/CORE/SBitmapBase.h"

#include "SDK/CORE/SApplication.h"
#include "SDK/CORE/SDesignUnits.h"
#include "platform/Platform.h"

namespace SDK::CORE {

std::string SBitmapBase::sTextureSmoothing;
bool SBitmapBase::sGenerateMipMaps = false;
bool SBitmapBase::sOptimizeForRenderToTexture = false;

const platform::SRef<platform::gpu::Texture>& SBitmapBase::sEmptyTexture() {
  // Created on the first call and then shared by every image that has nothing to show.
  static platform::SRef<platform::gpu::Texture> empty =
      platform::gpu::Texture::FromBitmap(platform::Bitmap::Make(1, 1, true, 0));
  return empty;
}

namespace {
platform::SRef<platform::gpu::Texture> Shown(const std::shared_ptr<STexture>& t) {
  if (t && t->texture) return t->texture;
  return SBitmapBase::sEmptyTexture();
}
}  // namespace

// The base is initialised before the members, so Shown reads the texture before it is moved into
// iTexture.
SBitmapBase::SBitmapBase(std::shared_ptr<STexture> texture, const std::string&, bool)
    : platform::gpu::Image(Shown(texture)), iTexture(std::move(texture)) {
  iTexrureOrig = Image::texture();
  if (!sTextureSmoothing.empty())
    filter(sTextureSmoothing == "none" ? platform::gpu::TextureFilter::None : platform::gpu::TextureFilter::Bilinear);
}

double SBitmapBase::_mouseX() const { return PointerOffsetX(*this); }
double SBitmapBase::_mouseY() const { return PointerOffsetY(*this); }

void SBitmapBase::_scrollRect(SRect r) {
  iScrollRect = r;
  if (!r) {
    texture(iTexrureOrig);
    readjustSize();
    return;
  }
  double s = SApplication::SCALE;
  // The clip is scaled to pixels and then shifted past the border. At a SCALE of 2, a clip of (10,
  // 5, 30, 20) becomes (20, 10, 60, 40), and a border of (3, 3) moves its origin to (23, 13).
  platform::Rect region{r->x * s, r->y * s, r->width * s, r->height * s};
  if (iTexture && iTexture->dp) {
    region.x += iTexture->dp->x;
    region.y += iTexture->dp->y;
  }
  // The cut is made from the whole texture, not the one now shown, so a second clip replaces the
  // first and does not nest inside it.
  auto sub = platform::gpu::Texture::SubTexture(iTexrureOrig, region);
  texture(sub ? sub : sEmptyTexture());
  readjustSize();
}

void SBitmapBase::Free() {
  isFree = true;
  if (!isDispose) dispose();
}

void SBitmapBase::dispose() {
  if (!isDispose) {
    // The flag is set before the base is disposed, so a nested Free does not enter this block
    // again.
    isDispose = true;
    Image::dispose();
  }
  if (!isFree) Free();
}

}  // namespace SDK::CORE
