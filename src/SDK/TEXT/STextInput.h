#pragma once
// The editing overlay of an input text field: a native text field of the classic layer placed
// on the native stage above all GPU content, on the same design-unit layer as the other
// drawables.
#include <optional>
#include <string>

#include "SDK/CORE/SClassicBase.h"
#include "SDK/CORE/SDesignUnits.h"
#include "SDK/TEXT/STextAlign.h"
#include "platform/classic/TextField.h"

namespace SDK::TEXT {

class STextInput : public CORE::SDesignUnits<CORE::SClassicBase> {
  S_CLASS(STextInput, CORE::SClassicBase, "SDK.TEXT")
 public:
  static constexpr int ALIGN_NONE = STextAlign::ALIGN_NONE, ALIGN_LEFT = STextAlign::ALIGN_LEFT,
                       ALIGN_CENTER = STextAlign::ALIGN_CENTER, ALIGN_RIGHT = STextAlign::ALIGN_RIGHT;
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

  // The overlay stands on the native stage: its global position is its own.
  double _globalX() const override { return _x(); }
  void _globalX(double) override {}
  double _globalY() const override { return _y(); }
  void _globalY(double) override {}
  double _globalRealX() const override { return x(); }
  void _globalRealX(double) override {}
  double _globalRealY() const override { return y(); }
  void _globalRealY(double) override {}
  CORE::SSprite* _parent() const override { return nullptr; }
  bool _globalVisible() const override { return visible(); }

  // The field's pixel size with the overlay's scale.
  double width() const override { return iTextField->width() * scaleX(); }
  void width(double px) override { iTextField->width(px / (scaleX() ? scaleX() : 1)); }
  double height() const override { return iTextField->height() * scaleY(); }
  void height(double px) override { iTextField->height(px / (scaleY() ? scaleY() : 1)); }

 protected:
  void Construct() override;
  void ReleaseOwned() override;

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
  bool iDeviceFont;
  platform::ListenerId iFocusListener = 0;
};

}  // namespace SDK::TEXT
