/*
 * Shows and edits text in a native text field, placed and sized in screen pixels. Font, size,
 * colour and boldness live in iTextFormat, and a change reaches the field only when ApplyFormat
 * hands the whole format over. Setting text refits and realigns it, while a focus request waits on
 * frame events until the object is on the stage. ReleaseOwned gives up that wait and the focus.
 */
#include "SDK/TEXT/STextInput.h"

#include <cstring>

#include "SDK/CORE/SApplication.h"
#include "platform/Platform.h"

namespace SDK::TEXT {

using CORE::SApplication;

STextInput::STextInput(std::optional<std::string> fontName, double size, uint32_t color, int align, double aHeadX,
                       int aType, double aHeadY, bool aUseAutoSize, double aAutoSize)
    : SDesignUnits(false),
      iAlign(align),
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
  iTextFormat.align = STextAlign::Of(align);
}

void STextInput::Construct() {
  SDesignUnits::Construct();
  iTextField = platform::Create<platform::classic::TextField>();
  addChild(iTextField);
  iTextField->editable = true;
  iTextField->width(iHeadX);
  // Without a box height, one line at 1.2 times the font size is assumed: size 20 gives 24.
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
  // Decoding is a single pass, so an escaped ampersand followed by "lt;" stays as text. An
  // unclosed tag drops the rest, and unknown entities are copied unchanged.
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
  // For sizes above 5 the first pass applies the full size, which undoes an earlier shrink, and is
  // the only pass when fitting is off. Width is measured after ApplyFormat since it depends on the
  // size.
  for (double s = iSize; s > 5; s -= 1) {
    iTextFormat.size = s;
    ApplyFormat();
    if (!iUseAutoSize || iHeadX <= 0 || iTextField->textWidth() <= iHeadX * iAutoSize) return;
  }
}

void STextInput::AlignText() {
  // The field's own width is used, not the text's; the format's align places the text inside it.
  double fw = iTextField->width(), fh = iTextField->height();
  if (iAlign == ALIGN_LEFT) iTextField->x(0);
  else if (iAlign == ALIGN_CENTER) iTextField->x(iHeadX / 2 - fw / 2);
  else if (iAlign == ALIGN_RIGHT) iTextField->x(iHeadX - fw);
  if (iHeadY != 0) iTextField->y(iHeadY / 2 - fh / 2);
}

void STextInput::setFocus() {
  // A wait already running is kept, so repeated calls add no second listener.
  if (isDispose || iFocusListener) return;
  iFocusListener = addEventListener(platform::classic::ENTER_FRAME,
                                    platform::WeakCallback(this, [](STextInput* s, platform::Event&) { s->OnWaitStage(); }));
}

void STextInput::OnWaitStage() {
  if (isDispose || !stage()) return;
  removeEventListener(platform::classic::ENTER_FRAME, iFocusListener);
  iFocusListener = 0;
  // An empty field holds one space while it takes the focus, and loses it again afterwards.
  if (iTextField->text().empty()) _text(" ");
  iTextField->setSelection(iTextField->length(), iTextField->length());
  iTextField->takeFocus();
  if (iTextField->text() == " ") iTextField->text("");
}

void STextInput::ReleaseOwned() {
  if (iFocusListener) removeEventListener(platform::classic::ENTER_FRAME, iFocusListener);
  iFocusListener = 0;
  if (iTextField) iTextField->releaseFocus();
}

}  // namespace SDK::TEXT
