#pragma once
#include <memory>
#include <string>

#include "SDK/CORE/IDisplay.h"
#include "SDK/CORE/STexture.h"
#include "platform/gpu/Image.h"

namespace SDK::CORE {

// The image base over the GPU image: shows one texture, or a region of it while clipped.
class SBitmapBase : public platform::gpu::Image {
  S_CLASS(SBitmapBase, platform::gpu::Image, "SDK.CORE")

  static std::string sTextureSmoothing;
  static bool sGenerateMipMaps;
  static bool sOptimizeForRenderToTexture;
  // The 1 x 1 transparent texture shared by images without a GPU texture.
  static const platform::SRef<platform::gpu::Texture>& sEmptyTexture();

  explicit SBitmapBase(std::shared_ptr<STexture> texture, const std::string& pixelSnapping = "auto",
                       bool smoothing = false);

  virtual double _mouseX() const;
  virtual double _mouseY() const;
  platform::SRef<platform::Bitmap> bitmapData() const { return iTexture ? iTexture->bitmapData() : nullptr; }
  virtual void Free();
  std::string pixelSnapping() const { return "auto"; }
  bool _smoothing() const { return filter() != platform::gpu::TextureFilter::None; }
  void _smoothing(bool v) { filter(v ? platform::gpu::TextureFilter::Bilinear : platform::gpu::TextureFilter::None); }
  virtual SRect _scrollRect() const { return iScrollRect; }
  virtual void _scrollRect(SRect r);
  void dispose() override;

  bool IsReleased() const override { return isDispose; }

 protected:
  std::shared_ptr<STexture> iTexture;
  platform::SRef<platform::gpu::Texture> iTexrureOrig;
  bool isDispose = false;
  bool isFree = false;
  SRect iScrollRect;
};

}  // namespace SDK::CORE
