#pragma once
#include <optional>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Xml.h"
#include "platform/gpu/Texture.h"

namespace SDK::CORE {

class STextureBase {
 public:
  STextureBase(platform::SRef<platform::Bitmap> bitmap, std::string path)
      : iPath(std::move(path)), iBitmapData(std::move(bitmap)) {}
  virtual ~STextureBase() = default;

  virtual platform::SRef<platform::Bitmap> bitmapData() { return iBitmapData; }
  virtual void dispose() { iBitmapData.reset(); }

  std::string iPath;
  // The picture's corner inside a transparent border, in texture pixels; none without one.
  std::optional<platform::Point> dp;

 protected:
  platform::SRef<platform::Bitmap> iBitmapData;
};

// A texture record: the GPU texture (none for pictures made only for packing), and, for a
// picture of an atlas page, the page from which its pixels can be cut on request.
class STexture : public STextureBase {
 public:
  STexture(platform::SRef<platform::gpu::Texture> aTexture, platform::SRef<platform::Bitmap> bitmap, std::string path)
      : STextureBase(std::move(bitmap), std::move(path)), texture(std::move(aTexture)) {}

  // The GPU texture of a picture, made as the framework's bitmaps ask (mip maps, render to
  // texture); null for no picture.
  static platform::SRef<platform::gpu::Texture> GpuTexture(const platform::SRef<platform::Bitmap>& bitmap);
  // A texture record over a picture with its GPU texture.
  static std::shared_ptr<STexture> FromBitmap(const platform::SRef<platform::Bitmap>& bitmap, std::string path = {});

  void MemmoryAtlas(const std::string& name, platform::SRef<platform::Bitmap> atlasPic, platform::XmlDoc atlasXML);
  platform::SRef<platform::Bitmap> bitmapData() override;
  void dispose() override;

  platform::SRef<platform::gpu::Texture> texture;

 protected:
  platform::SRef<platform::Bitmap> iAtlasPic;
  platform::XmlDoc iAtlasXML;
  std::string iAtlasID;
};

}  // namespace SDK::CORE
