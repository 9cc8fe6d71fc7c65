/*
 * Keeps a TextView together with the full-size format and the box that its text is fitted to.
 * Callers give positions and sizes in design units, while the stored sizes are already scaled.
 * iTextField is null until Construct has run, and the inline text methods use it without a check.
 */
#pragma once
#include <cstdint>
#include <string>

#include "SDK/TEXT/STextAlign.h"
#include "platform/classic/TextView.h"

namespace SDK::DEBUG {

// A developer text field of the classic layer, for display or input, that shrinks its font
// until the text fits its box.
class SSimpleTextField : public platform::classic::Container {
  S_CLASS(SSimpleTextField, platform::classic::Container, "SDK.DEBUG")

  static constexpr int ALIGN_NONE = TEXT::STextAlign::ALIGN_NONE, ALIGN_LEFT = TEXT::STextAlign::ALIGN_LEFT,
                       ALIGN_CENTER = TEXT::STextAlign::ALIGN_CENTER, ALIGN_RIGHT = TEXT::STextAlign::ALIGN_RIGHT;
  static constexpr int TYPE_DYNAMIC = 0, TYPE_INPUT = 1;
  // Share of the box width that the text may take: 0.75 of 200 allows 150.
  static constexpr double AUTO_SIZE = 0.75;

  explicit SSimpleTextField(std::string fontName = {}, int size = 14, uint32_t color = 0, int align = ALIGN_LEFT,
                            double aHeadX = 0, int aType = TYPE_DYNAMIC, double aHeadY = 0, bool aUseAutoSize = true,
                            double aAutoSize = AUTO_SIZE);

  const std::string& _text() const { return iTextField->text(); }
  void _text(const std::string& t);
  void _htmlText(const std::string& t);
  void _color(uint32_t c);
  void setFocus();
  void _restrict(const std::string& r) { iTextField->restrict = r; }
  void _maxChars(int n) { iTextField->maxChars = n; }
  const platform::SRef<platform::classic::TextView>& _textfield() const { return iTextField; }

  double _x() const;
  void _x(double v);
  double _y() const;
  void _y(double v);
  double _width() const;
  double _height() const;

  void Free() { dispose(); }
  void dispose();
  bool IsReleased() const override { return isDispose; }

 protected:
  void Construct() override;

 private:
  void ShrinkAndAlign();
  void ApplySize(double px);
  void GiveFocus();
  void StopWaiting();

  platform::SRef<platform::classic::TextView> iTextField;
  // Holds the unshrunk size and the current colour; ApplySize changes only a copy.
  platform::classic::TextView::Format iTextFormat;
  int iAlign, iType;
  // Already multiplied by SApplication::SCALE. An iHeadX of 0 turns shrinking off, an iHeadY of 0
  // vertical centring.
  double iSize, iHeadX, iHeadY;
  bool iUseAutoSize;
  double iAutoSize;
  bool isDispose = false;
  // Id of the frame listener added by setFocus; 0 while none is waiting.
  platform::ListenerId iWaitStage = 0;
};

}  // namespace SDK::DEBUG
