/*
 * Shows or takes text in a TextView whose font is shrunk to fit and which is then placed inside a
 * box. Sizes come in design units and are multiplied by SApplication::SCALE in the constructor;
 * the position and size accessors convert between the two. Construct creates the view, so it has
 * to run before a method that touches iTextField. Each new text goes through ShrinkAndAlign, which
 * settles the font size first because the position depends on the resulting width and height.
 * Focus asked for off the stage waits on a frame listener, which dispose removes.
 */
#include "SDK/DEBUG/SSimpleTextField.h"

#include "SDK/CORE/SApplication.h"

namespace SDK::DEBUG {

using CORE::SApplication;
using platform::classic::TextView;

SSimpleTextField::SSimpleTextField(std::string fontName, int size, uint32_t color, int align, double aHeadX, int aType,
                                   double aHeadY, bool aUseAutoSize, double aAutoSize)
    : iAlign(align),
      iType(aType),
      iSize(size * SApplication::SCALE),
      iHeadX(aHeadX * SApplication::SCALE),
      iHeadY(aHeadY * SApplication::SCALE),
      iUseAutoSize(aUseAutoSize),
      iAutoSize(aAutoSize) {
  iTextFormat.font = std::move(fontName);
  iTextFormat.size = iSize;
  iTextFormat.color = color;
}

void SSimpleTextField::Construct() {
  Container::Construct();
  iTextField = platform::Create<TextView>();
  iTextField->embedFonts = !iTextFormat.font.empty();
  iTextFormat.align = TEXT::STextAlign::Of(iAlign);
  switch (iTextFormat.align) {
    case platform::TextAlign::Justify: break;
    case platform::TextAlign::Center: iTextField->autoSize(TextView::AutoSize::Center); break;
    case platform::TextAlign::Right: iTextField->autoSize(TextView::AutoSize::Right); break;
    case platform::TextAlign::Left: iTextField->autoSize(TextView::AutoSize::Left); break;
  }
  if (iType == TYPE_INPUT) {
    iTextField->input = true;
    // Set after the switch, so it overrides the automatic sizing chosen there: an input field
    // keeps a fixed box.
    iTextField->autoSize(TextView::AutoSize::None);
    iTextField->width(iHeadX);
    // Without a box height, 1.2 times the font size is used, which is 24 for a scaled size of 20.
    iTextField->height(iHeadY > 0 ? iHeadY : 1.2 * iSize);
  } else {
    iTextField->selectable = false;
  }
  if (iSize > 5) iTextField->setTextFormat(iTextFormat);
  addChild(iTextField);
}

void SSimpleTextField::_text(const std::string& t) {
  if (isDispose) return;
  iTextField->text(t);
  ShrinkAndAlign();
}

void SSimpleTextField::_htmlText(const std::string& t) {
  if (isDispose) return;
  iTextField->htmlText(t);
  ShrinkAndAlign();
}

void SSimpleTextField::ApplySize(double px) {
  // Works on a copy, so iTextFormat keeps the full size.
  auto f = iTextFormat;
  f.size = px;
  iTextField->setTextFormat(f);
}

void SSimpleTextField::ShrinkAndAlign() {
  if (!iUseAutoSize || iHeadX <= 0) {
    if (iSize > 5) ApplySize(iSize);
  } else {
    // Starts again from the full size for each text, so a shorter text gets its larger font back.
    // With iSize 14, iHeadX 200 and iAutoSize 0.75 the size drops by 1 until the text is at most
    // 150 wide; if it never fits, 6 is the last size tried.
    for (double s = iSize; s > 5; s -= 1) {
      ApplySize(s);
      if (iTextField->textWidth() <= iAutoSize * iHeadX) break;
    }
  }
  switch (iAlign) {
    case ALIGN_LEFT: iTextField->x(0); break;
    case ALIGN_CENTER: iTextField->x(iHeadX / 2 - iTextField->width() / 2); break;
    case ALIGN_RIGHT: iTextField->x(iHeadX - iTextField->width()); break;
    default: break;
  }
  if (iHeadY != 0) iTextField->y(iHeadY / 2 - iTextField->height() / 2);
}

void SSimpleTextField::_color(uint32_t c) {
  // Stored for later ApplySize calls. The view gets its own current format back with the new
  // colour, so a shrunk size survives.
  iTextFormat.color = c;
  auto f = iTextField->format();
  f.color = c;
  iTextField->setTextFormat(f);
}

void SSimpleTextField::GiveFocus() {
  if (stage()) iTextField->takeFocus();
}

void SSimpleTextField::setFocus() {
  if (isDispose) return;
  if (stage()) {
    GiveFocus();
    return;
  }
  // A non-zero id means a listener is already waiting, so repeated calls add no second one.
  if (iWaitStage) return;
  iWaitStage = addEventListener(platform::classic::ENTER_FRAME,
                                platform::WeakCallback(this, [](SSimpleTextField* self, platform::Event&) {
                                  if (!self->stage()) return;
                                  // Removed before the rest runs, so focus is taken once and not
                                  // again on later frames.
                                  self->StopWaiting();
                                  // An empty field gets a space so that the caret has a place.
                                  if (self->_text().empty()) self->_text(" ");
                                  int n = int(self->_text().size());
                                  self->iTextField->setSelection(n, n);
                                  self->GiveFocus();
                                  if (self->_text() == " ") self->_text("");
                                }));
}

void SSimpleTextField::StopWaiting() {
  if (iWaitStage) removeEventListener(platform::classic::ENTER_FRAME, iWaitStage);
  iWaitStage = 0;
}

double SSimpleTextField::_x() const { return x() / SApplication::SCALE; }
void SSimpleTextField::_x(double v) { x(v * SApplication::SCALE); }
double SSimpleTextField::_y() const { return y() / SApplication::SCALE; }
void SSimpleTextField::_y(double v) { y(v * SApplication::SCALE); }
double SSimpleTextField::_width() const { return iTextField->width() / SApplication::SCALE; }
double SSimpleTextField::_height() const { return iTextField->height() / SApplication::SCALE; }

void SSimpleTextField::dispose() {
  if (isDispose) return;
  isDispose = true;
  StopWaiting();
}

}  // namespace SDK::DEBUG
