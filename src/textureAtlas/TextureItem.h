/*
 * Holds one drawn bitmap with its names, frame values and sheet position, so that a layout can
 * move the item and the bitmap can be dropped while the rest stays.
 */
#pragma once
// One drawn item of a sheet: its bitmap, its name and where the layout put it.
#include <string>

#include "platform/Bitmap.h"

namespace textureAtlas {

class TextureItem {
 public:
  // The frame values are stored as given, with no check against the bitmap's size.
  TextureItem(platform::SRef<platform::Bitmap> graphic, std::string textureName, std::string frameName = "",
              int frameX = 0, int frameY = 0, int frameWidth = 0, int frameHeight = 0)
      : iGraphic(std::move(graphic)),
        iTextureName(std::move(textureName)),
        iFrameName(std::move(frameName)),
        iFrameX(frameX),
        iFrameY(frameY),
        iFrameWidth(frameWidth),
        iFrameHeight(frameHeight) {}
  const platform::SRef<platform::Bitmap>& graphic() const { return iGraphic; }
  const std::string& textureName() const { return iTextureName; }
  const std::string& frameName() const { return iFrameName; }
  int frameX() const { return iFrameX; }
  int frameY() const { return iFrameY; }
  int frameWidth() const { return iFrameWidth; }
  int frameHeight() const { return iFrameHeight; }
  int width() const { return iGraphic ? iGraphic->width() : 0; }
  int height() const { return iGraphic ? iGraphic->height() : 0; }
  // Afterwards width() and height() return 0, so read the size first; names, frame values and
  // position remain.
  void releaseGraphic() { iGraphic.reset(); }

  int x = 0, y = 0;  // place on the sheet

 private:
  platform::SRef<platform::Bitmap> iGraphic;
  std::string iTextureName, iFrameName;
  int iFrameX, iFrameY, iFrameWidth, iFrameHeight;
};

}  // namespace textureAtlas
