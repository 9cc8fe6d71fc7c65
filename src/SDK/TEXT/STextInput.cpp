#include "SDK/TEXT/STextInput.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

#include "SDK/CORE/SApplication.h"
#include "platform/Platform.h"

namespace SDK::TEXT {

using CORE::SApplication;
using platform::classic::TextFormat;

STextInput::STextInput(std::optional<std::string> fontName, double size, uint32_t color, int align, double aHeadX,
                       int aType, double aHeadY, bool aUseAutoSize, double aAutoSize)
    : iAlign(align),
      iHeadX(aHeadX * SApplication::SCALE),
      iHeadY(aHeadY * SApplication::SCALE),
      iType(aType),
      iSize(size * SApplication::SCALE),
      iUseAutoSize(aUseAutoSize),
      iAutoSize(aAutoSize),
      iDeviceFont(!fontName || fontName->empty()) {
  iTextFormat.font = fontName.value_or("");
  iTextFormat.size = iSize;
  iTextFormat.color = color & 0xFFFFFF;
  iTextFormat.align = align == ALIGN_NONE     ? TextFormat::Align::Justify
                      : align == ALIGN_CENTER ? TextFormat::Align::Center
                      : align == ALIGN_RIGHT  ? TextFormat::Align::Right
                                              : TextFormat::Align::Left;
}

void STextInput::Construct() {
  Container::Construct();
  iTextField = platform::Create<platform::classic::TextField>();
  addChild(iTextField);
  iTextField->editable = true;
  iTextField->width(iHeadX);
  iTextField->height(iHeadY > 0 ? iHeadY : iSize * 1.2);
  // Text typed into a field that was never given one shows in the overlay's format too.
  ApplyFormat();
}

void STextInput::ApplyFormat() { iTextField->setTextFormat(iTextFormat); }

void STextInput::_text(const std::string& v) {
  if (isDispose) return;
  iTextField->text(v);
  AutoSize();
  AlignText();
}

void STextInput::_htmlText(const std::string& v) {
  if (isDispose) return;
  // The native field's simple markup: tags are dropped, the five entities read.
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '<') {
      size_t end = v.find('>', i);
      if (end == std::string::npos) break;
      i = end;
      continue;
    }
    if (v[i] == '&') {
      static const std::pair<const char*, char> kEntities[] = {
          {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
      bool done = false;
      for (auto& [name, c] : kEntities)
        if (v.compare(i, std::strlen(name), name) == 0) {
          out += c;
          i += std::strlen(name) - 1;
          done = true;
          break;
        }
      if (done) continue;
    }
    out += v[i];
  }
  _text(out);
}

void STextInput::_color(uint32_t v) {
  if (isDispose) return;
  iTextFormat.color = v & 0xFFFFFF;
  ApplyFormat();
}

void STextInput::_bold(bool v) {
  if (isDispose) return;
  iTextFormat.bold = v;
  ApplyFormat();
}

void STextInput::_size(double designSize) {
  if (isDispose) return;
  iSize = designSize * SApplication::SCALE;
  iTextFormat.size = iSize;
  ApplyFormat();
}

void STextInput::AutoSize() {
  for (double s = iSize; s > 5; s -= 1) {
    iTextFormat.size = s;
    ApplyFormat();
    if (!iUseAutoSize || iHeadX <= 0 || iTextField->textWidth() <= iHeadX * iAutoSize) return;
  }
}

void STextInput::AlignText() {
  double fw = iTextField->width(), fh = iTextField->height();
  if (iAlign == ALIGN_LEFT) iTextField->x(0);
  else if (iAlign == ALIGN_CENTER) iTextField->x(iHeadX / 2 - fw / 2);
  else if (iAlign == ALIGN_RIGHT) iTextField->x(iHeadX - fw);
  if (iHeadY != 0) iTextField->y(iHeadY / 2 - fh / 2);
}

void STextInput::setFocus() {
  if (isDispose || iFocusListener) return;
  platform::SWeak<STextInput> weak = std::static_pointer_cast<STextInput>(shared_from_this());
  iFocusListener = addEventListener(platform::classic::ENTER_FRAME, [weak](platform::Event&) {
    if (auto self = weak.lock()) self->OnWaitStage();
  });
}

void STextInput::OnWaitStage() {
  if (isDispose || !stage()) return;
  removeEventListener(platform::classic::ENTER_FRAME, iFocusListener);
  iFocusListener = 0;
  if (iTextField->text().empty()) _text(" ");
  iTextField->setSelection(iTextField->length(), iTextField->length());
  iTextField->takeFocus();
  if (iTextField->text() == " ") iTextField->text("");
}

double STextInput::_x() const { return x() / SApplication::SCALE; }
void STextInput::_x(double v) { x(v * SApplication::SCALE); }
double STextInput::_y() const { return y() / SApplication::SCALE; }
void STextInput::_y(double v) { y(v * SApplication::SCALE); }

void STextInput::_scale(double v) {
  iScaleX = iScaleY = v;
  invalidate();
}

double STextInput::_width() const { return iTextField->width() * iScaleX / SApplication::SCALE; }
void STextInput::_width(double v) { iTextField->width(v * SApplication::SCALE / (iScaleX ? iScaleX : 1)); }
double STextInput::_height() const { return iTextField->height() * iScaleY / SApplication::SCALE; }
void STextInput::_height(double v) { iTextField->height(v * SApplication::SCALE / (iScaleY ? iScaleY : 1)); }

double STextInput::_mouseX() const { return (platform::Platform::Pointer().x - x()) / SApplication::SCALE; }
double STextInput::_mouseY() const { return (platform::Platform::Pointer().y - y()) / SApplication::SCALE; }

void STextInput::_rotation(double v) {
  iRotation = v;
  invalidate();
}

void STextInput::_scrollRect(CORE::SRect r) {
  iScrollRect = r;
  if (r) {
    const double s = SApplication::SCALE;
    iNativeScroll = platform::Rect{r->x * s, r->y * s, r->width * s, r->height * s};
  } else {
    iNativeScroll.reset();
  }
  invalidate();
}

void STextInput::draw(cairo_t* cr) {
  cairo_save(cr);
  if (iRotation != 0) cairo_rotate(cr, iRotation * M_PI / 180);
  cairo_scale(cr, iScaleX, iScaleY);
  if (iNativeScroll) {
    cairo_translate(cr, -iNativeScroll->x, -iNativeScroll->y);
    cairo_rectangle(cr, iNativeScroll->x, iNativeScroll->y, iNativeScroll->width, iNativeScroll->height);
    cairo_clip(cr);
  }
  Container::draw(cr);
  cairo_restore(cr);
}

void STextInput::Free() {
  isRunDispose = true;
  dispose();
}

void STextInput::dispose() {
  if (isDispose) return;
  isDispose = true;
  isRunDispose = true;
  if (iFocusListener) removeEventListener(platform::classic::ENTER_FRAME, iFocusListener);
  iFocusListener = 0;
  if (iTextField) iTextField->releaseFocus();
}

}  // namespace SDK::TEXT
