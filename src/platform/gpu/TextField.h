#pragma once
// Text of the GPU display list in a bitmap font: laid out in lines (broken at line feeds, and
// at the field's width when it grows only downwards), aligned, and drawn as one textured quad
// per glyph, coloured through the tint.
#include "platform/TextAlign.h"
#include <cstdint>
#include <string>
#include <vector>

#include "platform/SceneStamp.h"
#include "platform/gpu/BitmapFont.h"
#include "platform/gpu/DisplayObject.h"
#include "platform/gpu/QuadBatch.h"

namespace platform::gpu {

using TextAlign = platform::TextAlign;  // Justify lays lines out as Left
// None: the box stays as set. Both: the box grows to the text. Vertical: the width stays and
// lines break there; the height grows to the text.
enum class TextAutoSize { None, Both, Vertical };

class TextField : public DisplayObject {
  S_CLASS(TextField, DisplayObject, "")
 public:
  TextField(double width, double height, std::string text = "", std::string fontName = "", double fontSize = 12,
            uint32_t color = 0xFFFFFF);

  const std::string& text() const { return iText; }
  void text(const std::string& t);
  const std::string& fontName() const { return iFontName; }
  void fontName(const std::string& n);
  double fontSize() const { return iFontSize; }
  void fontSize(double s);
  uint32_t color() const { return iColor; }
  void color(uint32_t rgb) {
    iColor = rgb & 0xFFFFFF;
    changed();
  }
  bool bold() const { return iBold; }
  void bold(bool b);
  bool batchable() const { return iBatchable; }
  void batchable(bool b) { iBatchable = b; }
  TextAlign hAlign() const { return iAlign; }
  void hAlign(TextAlign a);
  TextAutoSize autoSize() const { return iAutoSize; }
  void autoSize(TextAutoSize a);
  // The box in the field's own pixels.
  double boxWidth() const;
  double boxHeight() const;
  void boxWidth(double w);
  void boxHeight(double h);

  // The laid-out glyphs' extent in the field's own pixels; empty for an empty text.
  Rect textBounds() const;
  // The font the text is drawn with: the registered one of the name, else the fallback face.
  SRef<BitmapFont> font() const;

  struct Quad {
    const BitmapChar* glyph;
    Rect dst;
  };
  const std::vector<Quad>& quads() const;

  // One quad per glyph, coloured through the tint.
  void draw(QuadBatch& batch) const override;
  Rect getBounds(const DisplayObject* targetSpace) const override;
  DisplayObject* hitTest(Point local) override;

 private:
  void invalidateLayout() {
    iDirty = true;
    changed();
  }
  void layout() const;

  std::string iText, iFontName;
  double iFontSize;
  uint32_t iColor;
  bool iBold = false, iBatchable = false;
  TextAlign iAlign = TextAlign::Left;
  TextAutoSize iAutoSize = TextAutoSize::None;
  double iBoxW, iBoxH;

  mutable bool iDirty = true;
  mutable SRef<BitmapFont> iFont;
  mutable std::vector<Quad> iQuads;
  mutable Rect iTextBounds;
};

}  // namespace platform::gpu
