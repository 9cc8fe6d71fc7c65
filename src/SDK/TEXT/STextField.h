#pragma once
// The text element of every screen: a container in design units showing one text in a bitmap
// font sized for the screen scale, placed and aligned in a box, optionally shrunk until it
// fits. In input mode the text is shown and typed in the native overlay instead.
#include <memory>
#include <string>

#include "SDK/CORE/SSprite.h"
#include "SDK/TEXT/STextAlign.h"
#include "platform/gpu/TextField.h"

namespace SDK::TEXT {

class STextInput;

class STextField : public CORE::SSprite {
  S_CLASS(STextField, CORE::SSprite, "SDK.TEXT")
 public:
  static constexpr int ALIGN_NONE = STextAlign::ALIGN_NONE, ALIGN_LEFT = STextAlign::ALIGN_LEFT,
                       ALIGN_CENTER = STextAlign::ALIGN_CENTER, ALIGN_RIGHT = STextAlign::ALIGN_RIGHT;
  static constexpr int TYPE_DYNAMIC = 0, TYPE_INPUT = 1;

  // `fontName` empty optional: the default family; an empty name stays empty.
  STextField(std::optional<std::string> fontName = std::nullopt, int size = 14, uint32_t color = 0,
             int align = ALIGN_LEFT, double aHeadX = 0, int aType = TYPE_DYNAMIC, double aHeadY = 0,
             bool aUseAutoSize = false, double aAutoSize = AUTO_SIZE);

  void _text(const std::string& v);
  std::string _text() const;
  void _htmlText(const std::string& v);
  void _color(uint32_t v);
  uint32_t _color() const;
  void setFocus();
  void _restrict(const std::string& v);
  void _maxChars(int v);
  const platform::SRef<platform::gpu::TextField>& _textfield() const { return iTextFieldDynamic; }
  using CORE::SSprite::_x;
  using CORE::SSprite::_y;
  void _x(double v) override;
  void _y(double v) override;
  double _textWidth() const;
  double _textHeight() const;
  void _bold(bool v);
  const std::string& _fontName() const { return iFontName; }
  void _fontName(const std::string& v);
  void _batchable(bool v);
  bool _batchable() const;
  int _fontSize() const { return iSizeArg; }
  void _fontSize(double v);
  const platform::SRef<STextInput>& _textInput() const { return iTextFieldInput; }

  void Free() override;

  // Makes the face that a text of this font, size and weight draws with, so that the first
  // such text costs no more than the next: a screen can make its faces a frame apiece.
  static void PrepareFace(const std::optional<std::string>& fontName, int size, bool bold);

 protected:
  void Construct() override;

 private:
  static constexpr double AUTO_SIZE = 0.9;
  void AutoSize();
  void AlignText();
  void ResolveFont();
  void AfterTextChange();
  void ClearFilterCache();

  platform::SRef<platform::gpu::TextField> iTextFieldDynamic;
  platform::SRef<STextInput> iTextFieldInput;
  int iAlign;
  double iHeadX, iHeadY;
  int iType;
  int iSize;
  int iSizeArg;
  std::string iFontName;
  bool iUseAutoSize;
  double iAutoSize;
  // The constructor's arguments, kept for the overlay.
  std::optional<std::string> iFontArg;
  double iHeadXArg, iHeadYArg;
  uint32_t iColorArg;
  bool iFreed = false;
};

}  // namespace SDK::TEXT
