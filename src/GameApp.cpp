#include "GameApp.h"

void GameApp::InitApplication() {
  SApplicationMobile::InitApplication();
  // The design area; the screen outside it stays black where the screen ratio differs.
  auto tint = platform::Bitmap::Make(8, 8, false, 0xFF1E3A2F);
  auto tex = std::make_shared<SDK::CORE::STexture>(platform::gpu::Texture::FromBitmap(tint), tint, "");
  auto field = platform::Create<SDK::CORE::SBitmap>(tex, "app.field");
  field->_width(WIDTH);
  field->_height(HEIGHT);
  layerBackground()->addChild(field);
}
