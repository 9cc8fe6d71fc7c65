/*
 * Shows one text in a gpu text field or, for TYPE_INPUT, hands it to an STextInput overlay that
 * sits on the stage. The constructor only stores values, with font and box sizes turned into
 * screen pixels; Construct builds the fields, and the setters need it to have run. A change of
 * dynamic text or size follows fixed steps: drop the filter cache, restore the full size, shrink
 * to fit, align, cache the filter again. After Free the text setters do nothing.
 */
#include "SDK/TEXT/STextField.h"

#include <cmath>

#include "SDK/CORE/SApplication.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/TEXT/SFontManager.h"
#include "SDK/TEXT/STextInput.h"
#include "platform/gpu/BitmapFont.h"

namespace SDK::TEXT {

using CORE::SApplication;
using platform::gpu::TextAutoSize;

namespace {
// Halves go up: size 15 at a scale of 1.5 is 22.5 and becomes 23.
int RoundHalfUp(double v) { return int(std::floor(v + 0.5)); }
}  // namespace

// iFontName is declared before iFontArg, so it is initialised first and copies fontName before the
// move empties it; reordering the members would break that. The Arg members keep unscaled values
// because the overlay applies the scale itself.
STextField::STextField(std::optional<std::string> fontName, int size, uint32_t color, int align, double aHeadX,
                       int aType, double aHeadY, bool aUseAutoSize, double aAutoSize)
    : iAlign(align),
      iHeadX(aHeadX * SApplication::SCALE),
      iHeadY(aHeadY * SApplication::SCALE),
      iType(aType),
      iSize(RoundHalfUp(size * SApplication::SCALE)),
      iSizeArg(size),
      iFontName(fontName ? *fontName : SFontManager::FONT_GPU_DEFAULT),
      iUseAutoSize(aUseAutoSize),
      iAutoSize(aAutoSize),
      iFontArg(std::move(fontName)),
      iHeadXArg(aHeadX),
      iHeadYArg(aHeadY),
      iColorArg(color) {}

void STextField::Construct() {
  CORE::SSprite::Construct();
  std::string resolved = SFontManager::instance().GetFontName(iFontName, iSize, false);
  const bool fixedWidth = iUseAutoSize && iHeadX > 0;
  iTextFieldDynamic = platform::Create<platform::gpu::TextField>(iUseAutoSize ? iHeadX : 0, iHeadY, "", resolved,
                                                                 iSize, iColorArg);
  iTextFieldDynamic->autoSize(fixedWidth ? TextAutoSize::Vertical : TextAutoSize::Both);
  iTextFieldDynamic->hAlign(STextAlign::Of(iAlign));
  addChild(iTextFieldDynamic);
  if (iType == TYPE_INPUT) {
    iTextFieldInput = platform::Create<STextInput>(iFontArg, iSizeArg, iColorArg, iAlign, iHeadXArg, iType, iHeadYArg,
                                                   iUseAutoSize, iAutoSize);
    // The overlay hangs on the stage and not under this sprite, so _x, _y and Free must deal with
    // it separately. The detached dynamic field is kept, as calls such as fontName and batchable
    // still reach it.
    if (SApplication::STAGE) SApplication::STAGE->addChild(iTextFieldInput);
    removeChild(iTextFieldDynamic.get());
  }
  mouseEnabled(false);
  iTextFieldDynamic->batchable(true);
}

// The size is in screen pixels, as iSize is, and is not scaled here.
void STextField::PrepareFace(const std::optional<std::string>& fontName, int size, bool bold) {
  // As Construct names the font and the gpu field resolves it.
  const std::string resolved =
      SFontManager::instance().GetFontName(fontName ? *fontName : SFontManager::FONT_GPU_DEFAULT, size, false);
  platform::gpu::BitmapFont::Resolve(resolved, size, bold);
}

void STextField::_text(const std::string& v) {
  if (iFreed) return;
  if (iTextFieldInput) {
    iTextFieldInput->_text(v);
    return;
  }
  ClearFilterCache();
  // The previous text may have been shrunk; fitting must start again from the full size.
  if (iTextFieldDynamic->fontSize() != iSize) iTextFieldDynamic->fontSize(iSize);
  iTextFieldDynamic->text(v);
  AfterTextChange();
}

std::string STextField::_text() const {
  if (iTextFieldInput) return iTextFieldInput->_text();
  return iTextFieldDynamic ? iTextFieldDynamic->text() : std::string();
}

void STextField::_htmlText(const std::string& v) {
  if (iFreed) return;
  DEBUG::SLoger::WARNING("STextField._htmlText -> not aivailable");
  _text(v);
}

void STextField::_color(uint32_t v) {
  if (iFreed) return;
  if (iTextFieldInput) iTextFieldInput->_color(v);
  else if (iTextFieldDynamic->color() != v) iTextFieldDynamic->color(v);
}

uint32_t STextField::_color() const {
  if (iTextFieldInput) return iTextFieldInput->_color();
  return iTextFieldDynamic ? iTextFieldDynamic->color() : 0;
}

void STextField::setFocus() {
  if (!iFreed && iTextFieldInput) iTextFieldInput->setFocus();
}
void STextField::_restrict(const std::string& v) {
  if (!iFreed && iTextFieldInput) iTextFieldInput->_restrict(v);
}
void STextField::_maxChars(int v) {
  if (!iFreed && iTextFieldInput) iTextFieldInput->_maxChars(v);
}

void STextField::_x(double v) {
  CORE::SSprite::_x(v);
  if (!iFreed && iTextFieldInput) iTextFieldInput->_x(v + SApplication::X);
}

void STextField::_y(double v) {
  CORE::SSprite::_y(v);
  if (!iFreed && iTextFieldInput) iTextFieldInput->_y(v + SApplication::Y);
}

double STextField::_textWidth() const {
  if (iTextFieldInput) return iTextFieldInput->textWidth() / SApplication::SCALE;
  return iTextFieldDynamic ? iTextFieldDynamic->textBounds().width / SApplication::SCALE : 0;
}

double STextField::_textHeight() const {
  if (iTextFieldInput) return iTextFieldInput->textHeight() / SApplication::SCALE;
  return iTextFieldDynamic ? iTextFieldDynamic->textBounds().height / SApplication::SCALE : 0;
}

void STextField::_bold(bool v) {
  if (iFreed) return;
  if (iTextFieldInput) {
    iTextFieldInput->_bold(v);
    return;
  }
  iTextFieldDynamic->bold(v);
  ResolveFont();
}

void STextField::_fontName(const std::string& v) {
  if (iFreed || v == iFontName) return;
  iFontName = v;
  ResolveFont();
}

void STextField::ResolveFont() {
  iTextFieldDynamic->fontName(SFontManager::instance().GetFontName(iFontName, iSize, iTextFieldDynamic->bold()));
}

void STextField::_batchable(bool v) {
  if (!iFreed) iTextFieldDynamic->batchable(v);
}
bool STextField::_batchable() const { return iTextFieldDynamic && iTextFieldDynamic->batchable(); }

void STextField::_fontSize(double v) {
  // The fraction is dropped before comparing, so 14.7 on a field of size 14 changes nothing.
  if (iFreed || int(v) == iSizeArg) return;
  iSizeArg = int(v);
  iSize = RoundHalfUp(iSizeArg * SApplication::SCALE);
  if (iTextFieldInput) {
    iTextFieldInput->_size(iSizeArg);
    return;
  }
  ClearFilterCache();
  iTextFieldDynamic->fontSize(iSize);
  AfterTextChange();
}

void STextField::AfterTextChange() {
  // Fitting comes first because alignment measures the final bounds, and the filter is cached last
  // so that it captures both.
  AutoSize();
  AlignText();
  // A filtered text is filtered once per change, not every frame.
  if (filter()) filter()->cache();
}

void STextField::ClearFilterCache() {
  if (filter() && filter()->isCached()) filter()->clearCache();
}

// Shrinks the font a pixel at a time, to 5 at the least, until the text fits. A box 200 wide with
// iAutoSize 0.9 allows 180. Without a box height the limit comes from the line breaks in the text:
// two lines at size 20 allow 44. iSize keeps the full size for the next text.
void STextField::AutoSize() {
  if (iTextFieldInput || !iUseAutoSize || iHeadX <= 0) return;
  int current = iSize;
  if (iTextFieldDynamic->fontSize() != iSize) iTextFieldDynamic->fontSize(iSize);
  const std::string& text = iTextFieldDynamic->text();
  int lines = 1;
  for (char c : text) lines += c == '\n';
  const double wLimit = iHeadX * iAutoSize;
  const double hLimit = iHeadY > 0 ? iHeadY : iSize * lines * 1.1;
  platform::Rect b = iTextFieldDynamic->textBounds();
  while ((b.width > wLimit || b.height > hLimit) && current > 5) {
    --current;
    iTextFieldDynamic->fontSize(current);
    b = iTextFieldDynamic->textBounds();
  }
}

void STextField::AlignText() {
  if (iTextFieldInput) return;
  platform::Rect b = iTextFieldDynamic->textBounds();
  double x = iTextFieldDynamic->x(), y = iTextFieldDynamic->y();
  // With auto size the field's own hAlign places the text, so x stays. Otherwise the measured
  // width decides: text 50 wide in a box of 200 starts at 75 when centred and at 150 when
  // right-aligned.
  if (!iUseAutoSize) {
    if (iAlign == ALIGN_LEFT) x = 0;
    else if (iAlign == ALIGN_CENTER) x = iHeadX / 2 - b.width / 2;
    else if (iAlign == ALIGN_RIGHT) x = iHeadX - b.width;
  }
  if (iHeadY != 0) y = iHeadY / 2 - b.height / 2;
  if (isRoundPos()) {
    x = std::trunc(x);
    y = std::trunc(y);
  }
  iTextFieldDynamic->x(x);
  iTextFieldDynamic->y(y);
}

void STextField::Free() {
  if (iFreed) return;
  // Set first, so that setters reached during the teardown return early and a second Free does
  // nothing.
  iFreed = true;
  if (auto f = filter()) {
    ClearFilterCache();
    f->dispose();
    filter(nullptr);
  }
  if (iTextFieldDynamic) {
    iTextFieldDynamic->removeFromParent();
    iTextFieldDynamic->dispose();
  }
  if (iTextFieldInput) {
    if (auto* p = iTextFieldInput->parent()) p->removeChild(iTextFieldInput.get());
    iTextFieldInput->Free();
    iTextFieldInput.reset();
  }
  CORE::SSprite::Free();
}

}  // namespace SDK::TEXT
