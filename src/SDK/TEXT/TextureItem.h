#pragma once
// One drawn item of a sheet: its bitmap, its name and where the layout put it.
#include <string>

#include "platform/Bitmap.h"

namespace SDK::TEXT {

class TextureItem {
 public:
  TextureItem(platform::SRef<platform::Bitmap> graphic, std::string textureName, std::string frameName = "",
              int frameX = 0, int frameY = 0, int frameWidth = 0, int frameHeight = 0)
      : iGraphic(std::move(graphic)),
        iTextureName(std::move(textureName)),
        iFrameName(std::move(frameName)),
        iFrameX(frameX),
        iFrameY(frameY),
        iFrameWidth(frameWidth),
        iFrameHeight(frameHeight),
        iWidth(iGraphic ? iGraphic->width() : 0),
        iHeight(iGraphic ? iGraphic->height() : 0) {}
  // An item of that size whose pixels are drawn straight into the sheet.
  TextureItem(int width, int height, std::string textureName)
      : TextureItem(nullptr, std::move(textureName), "", 0, 0, width, height) {
    iWidth = width;
    iHeight = height;
  }
  const platform::SRef<platform::Bitmap>& graphic() const { return iGraphic; }
  const std::string& textureName() const { return iTextureName; }
  const std::string& frameName() const { return iFrameName; }
  int frameX() const { return iFrameX; }
  int frameY() const { return iFrameY; }
  int frameWidth() const { return iFrameWidth; }
  int frameHeight() const { return iFrameHeight; }
  int width() const { return iWidth; }
  int height() const { return iHeight; }
  void releaseGraphic() { iGraphic.reset(); }

  int x = 0, y = 0;  // place on the sheet

 private:
  platform::SRef<platform::Bitmap> iGraphic;
  std::string iTextureName, iFrameName;
  int iFrameX, iFrameY, iFrameWidth, iFrameHeight;
  int iWidth, iHeight;
};

}  // namespace SDK::TEXT
