#pragma once
// The editing overlay of an input text field: a native text field of the classic layer placed
// on the native stage above all GPU content, in design units.
#include <optional>
#include <string>

#include "SDK/CORE/IDisplay.h"
#include "platform/classic/Node.h"
#include "platform/classic/TextField.h"

namespace SDK::TEXT {

class STextInput : public platform::classic::Container, public CORE::IDisplay, public CORE::IDispose {
  S_CLASS(STextInput, platform::classic::Container, "SDK.TEXT")
 public:
  static constexpr int ALIGN_NONE = 0, ALIGN_LEFT = 1, ALIGN_CENTER = 2, ALIGN_RIGHT = 3;
  static constexpr int TYPE_DYNAMIC = 0, TYPE_INPUT = 1;

  STextInput(std::optional<std::string> fontName = std::nullopt, double size = 14, uint32_t color = 0,
             int align = ALIGN_LEFT, double aHeadX = 0, int aType = TYPE_DYNAMIC, double aHeadY = 0,
             bool aUseAutoSize = true, double aAutoSize = 0.75);

  void _text(const std::string& v);
  std::string _text() const { return iTextField->text(); }
  void _htmlText(const std::string& v);
  void _color(uint32_t v);
  uint32_t _color() const { return iTextFormat.color; }
  void _bold(bool v);
  void _size(double designSize);
  void setFocus();
  // Setters after dispose do nothing.
  void _restrict(const std::string& v) {
    if (!isDispose) iTextField->restrict(v);
  }
  void _maxChars(int v) {
    if (!isDispose) iTextField->maxChars(v);
  }
  const platform::SRef<platform::classic::TextField>& _textfield() const { return iTextField; }
  double textWidth() const { return iTextField->textWidth(); }
  double textHeight() const { return iTextField->textHeight(); }
  double pixelSize() const { return iSize; }
  bool focusPending() const { return iFocusListener != 0; }

  // IDisplay, in design units.
  double _x() const override;
  void _x(double v) override;
  double _y() const override;
  void _y(double v) override;
  double _scale() const override { return iScaleX; }
  void _scale(double v) override;
  double _width() const override;
  void _width(double v) override;
  double _height() const override;
  void _height(double v) override;
  double _mouseX() const override;
  double _mouseY() const override;
  double _alpha() const override { return alpha(); }
  void _alpha(double v) override { alpha(v); }
  double _rotation() const override { return iRotation; }
  void _rotation(double v) override;
  bool visible() const override { return Container::visible(); }
  void visible(bool v) override { Container::visible(v); }
  CORE::SRect _scrollRect() const override { return iScrollRect; }
  void _scrollRect(CORE::SRect r) override;
  const std::optional<platform::Rect>& nativeScrollRect() const { return iNativeScroll; }
  double _globalX() const override { return _x(); }
  void _globalX(double) override {}
  double _globalY() const override { return _y(); }
  void _globalY(double) override {}
  double _globalRealX() const override { return x(); }
  void _globalRealX(double) override {}
  double _globalRealY() const override { return y(); }
  void _globalRealY(double) override {}
  double x() const override { return Container::x(); }
  void x(double v) override { Container::x(v); }
  double y() const override { return Container::y(); }
  void y(double v) override { Container::y(v); }
  CORE::SSprite* _parent() const override { return nullptr; }
  bool _globalVisible() const override { return visible(); }

  void Free() override;
  void dispose() override;
  bool _isRunDispose() const override { return isRunDispose; }

  void draw(cairo_t* cr) override;

 protected:
  void Construct() override;

 private:
  void AutoSize();
  void AlignText();
  void OnWaitStage();
  void ApplyFormat();

  platform::SRef<platform::classic::TextField> iTextField;
  platform::classic::TextFormat iTextFormat;
  int iAlign;
  double iHeadX, iHeadY;
  int iType;
  double iSize;
  bool iUseAutoSize;
  double iAutoSize;
  bool isDispose = false, isRunDispose = false;
  CORE::SRect iScrollRect;
  std::optional<platform::Rect> iNativeScroll;
  double iScaleX = 1, iScaleY = 1, iRotation = 0;
  bool iDeviceFont;
  platform::ListenerId iFocusListener = 0;
};

}  // namespace SDK::TEXT
