/*
 * Makes GPU textures from pictures and supplies a texture's pixels on demand. A record either
 * holds its picture from the start or remembers an atlas page, its description and a region name,
 * from which bitmapData cuts the picture at the first request.
 */
#include "SDK/CORE/STexture.h"

#include "SDK/CORE/SBitmapBase.h"
#include "SDK/DEBUG/SLoger.h"
#include "platform/gpu/TextureAtlas.h"

namespace SDK::CORE {

using SDK::DEBUG::SLoger;

platform::SRef<platform::gpu::Texture> STexture::GpuTexture(const platform::SRef<platform::Bitmap>& bitmap) {
  if (!bitmap) return nullptr;
  return platform::gpu::Texture::FromBitmap(bitmap, SBitmapBase::sGenerateMipMaps,
                                            SBitmapBase::sOptimizeForRenderToTexture);
}

std::shared_ptr<STexture> STexture::FromBitmap(const platform::SRef<platform::Bitmap>& bitmap, std::string path) {
  return std::make_shared<STexture>(GpuTexture(bitmap), bitmap, std::move(path));
}

// Only stores the references; no pixels are copied until bitmapData is called.
void STexture::MemmoryAtlas(const std::string& name, platform::SRef<platform::Bitmap> atlasPic,
                            platform::XmlDoc atlasXML) {
  iAtlasID = name;
  iAtlasPic = std::move(atlasPic);
  iAtlasXML = std::move(atlasXML);
}

// A successful cut is kept, so later calls return the same bitmap. A failed lookup is not
// remembered, so each further call searches and warns again.
platform::SRef<platform::Bitmap> STexture::bitmapData() {
  if (iBitmapData) return iBitmapData;
  if (!iAtlasPic || !iAtlasXML || iAtlasID.empty()) return nullptr;
  platform::gpu::AtlasRegion region;
  std::string error;
  if (!platform::gpu::FindAtlasRegion(*iAtlasXML, iAtlasID, iAtlasPic->width(), iAtlasPic->height(), region,
                                      &error)) {
    SLoger::WARNING("STexture.bitmapData -> " + error);
    return nullptr;
  }
  auto bmp = platform::Bitmap::Make(int(region.rect.width), int(region.rect.height), true, 0);
  if (!bmp) return nullptr;
  bmp->copyPixels(*iAtlasPic, region.rect, {0, 0});
  iBitmapData = bmp;
  return bmp;
}

// The page references are dropped too, so bitmapData returns null afterwards.
void STexture::dispose() {
  if (texture) {
    texture->dispose();
    texture.reset();
  }
  iAtlasPic.reset();
  iAtlasXML.reset();
  STextureBase::dispose();
}

}  // namespace SDK::CORE
