/*
 * Edits and draws one line of text. The text is stored as UTF-8 and decoded to code points for
 * each edit, and iCaret counts code points, not bytes. While the field has the focus,
 * KeyboardFocus brings typed text to userInput and keys to userKey; an edit there raises "change",
 * which the setters do not.
 */
#include "platform/classic/TextField.h"

#include "platform/classic/CairoCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Platform.h"
#include "platform/classic/Focus.h"
#include "platform/text/GlyphFace.h"
#include "platform/text/Utf8.h"

namespace platform::classic {

namespace {

using text::DecodeUtf8;
using text::EncodeUtf8;

// Faces open at whole sizes of at least 1: 12.5 becomes 13 and 0.3 becomes 1. Callers handle a
// null face.
std::shared_ptr<text::GlyphFace> FaceOf(const TextFormat& f) {
  return text::GlyphFace::Open(f.font, std::max(1, int(std::lround(f.size))), f.bold, f.italic);
}

}  // namespace

TextField::~TextField() {
  // The focus record holds a plain pointer, so it must let go before the field's memory does.
  KeyboardFocus::Forget(this);
}

void TextField::text(const std::string& t) {
  iText = t;
  // The caret must stay within 0 ... length, as edits use it as an index: at 5, a new text "abc"
  // brings it to 3.
  iCaret = std::min(iCaret, length());
  invalidate();
}

void TextField::setTextFormat(const TextFormat& f) {
  iFormat = f;
  invalidate();
}

void TextField::width(double w) {
  iWidth = w;
  invalidate();
}
void TextField::height(double h) {
  iHeight = h;
  invalidate();
}

int TextField::length() const { return int(DecodeUtf8(iText).size()); }

void TextField::setSelection(int begin, int end) {
  (void)begin;
  iCaret = std::clamp(end, 0, length());
  invalidate();
}

std::vector<uint32_t> TextField::Codes() const { return DecodeUtf8(iText); }
void TextField::SetCodes(const std::vector<uint32_t>& codes) { iText = EncodeUtf8(codes); }

void TextField::userInput(const std::string& utf8) {
  if (!editable) return;
  std::vector<uint32_t> codes = Codes();
  bool changed = false;
  for (uint32_t cp : DecodeUtf8(utf8)) {
    if (cp < 0x20 || cp == 0x7F) continue;  // line feeds and controls do not enter one line
    if (!iAllowed.Accepts(cp)) continue;
    // The limit counts code points, and 0 or less means none. With a limit of 5 and 4 held, typing
    // "xyz" enters only x.
    if (iMaxChars > 0 && int(codes.size()) >= iMaxChars) break;
    codes.insert(codes.begin() + iCaret, cp);
    ++iCaret;
    changed = true;
  }
  if (!changed) return;
  SetCodes(codes);
  invalidate();
  dispatchEventWith("change");
}

// Returns true for a key the field handles even if nothing changes, such as Backspace at the
// start, and false for others. Caret keys also work when the field is not editable.
bool TextField::userKey(int keyCode) {
  std::vector<uint32_t> codes = Codes();
  const int n = int(codes.size());
  switch (keyCode) {
    case Keys::BACKSPACE:
      if (!editable || iCaret == 0) return true;
      codes.erase(codes.begin() + iCaret - 1);
      --iCaret;
      break;
    case Keys::DELETE:
      if (!editable || iCaret >= n) return true;
      codes.erase(codes.begin() + iCaret);
      break;
    case Keys::LEFT:
      iCaret = std::max(0, iCaret - 1);
      invalidate();
      return true;
    case Keys::RIGHT:
      iCaret = std::min(n, iCaret + 1);
      invalidate();
      return true;
    case Keys::HOME:
      iCaret = 0;
      invalidate();
      return true;
    case Keys::END:
      iCaret = n;
      invalidate();
      return true;
    default:
      return false;
  }
  SetCodes(codes);
  invalidate();
  dispatchEventWith("change");
  return true;
}

TextField* TextField::Focus() { return dynamic_cast<TextField*>(KeyboardFocus::Current()); }

void TextField::takeFocus() {
  if (KeyboardFocus::Current() == this) return;
  // The field is called weakly: a field dropped with the focus hears nothing.
  SWeak<TextField> weak = std::static_pointer_cast<TextField>(shared_from_this());
  KeyboardFocus::Take(
      *this,
      [weak](const std::string& t) {
        if (auto f = weak.lock()) f->userInput(t);
      },
      [weak](const KeyboardEvent& e) {
        if (auto f = weak.lock()) f->userKey(e.keyCode);
      },
      [weak] {
        // Drawn again because the caret shows only while the field has the focus.
        if (auto f = weak.lock()) f->invalidate();
      });
  invalidate();
}

void TextField::releaseFocus() {
  if (KeyboardFocus::Current() != this) return;
  // Release does not call onLost, so the redraw that hides the caret is asked for here.
  KeyboardFocus::Release(*this);
  invalidate();
}

double TextField::textWidth() const {
  auto face = FaceOf(iFormat);
  if (!face) return 0;
  double w = 0;
  for (uint32_t cp : Codes()) w += face->Advance(cp);
  return w;
}

double TextField::textHeight() const {
  auto face = FaceOf(iFormat);
  return face ? face->ascent() + face->descent() : 0;
}

void TextField::draw(cairo_t* cr) {
  auto face = FaceOf(iFormat);
  if (!face) return;
  const std::vector<uint32_t> codes = Codes();
  const double tw = textWidth();
  constexpr double gutter = 2;
  double x = gutter;
  // For a field 100 wide and text 40 wide, the line starts at 2 on the left, 30 centered or 58 on
  // the right.
  if (iFormat.align == TextFormat::Align::Center) x = (iWidth - tw) / 2;
  else if (iFormat.align == TextFormat::Align::Right) x = iWidth - gutter - tw;
  const double lineH = face->ascent() + face->descent();
  // The line is centered in height, but one taller than the field starts at the top. Height 30
  // with ascent 15 and descent 5 puts the baseline at 20.
  const double base = std::max(0.0, (iHeight - lineH) / 2) + face->ascent();
  const double r = ((iFormat.color >> 16) & 0xFF) / 255.0, g = ((iFormat.color >> 8) & 0xFF) / 255.0,
               b = (iFormat.color & 0xFF) / 255.0;
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, iWidth, iHeight);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, r, g, b);
  double caretX = x;
  for (size_t i = 0; i < codes.size(); ++i) {
    text::GlyphImage gl = face->Render(codes[i]);
    if (gl.width > 0 && gl.height > 0) {
      // Cairo wants aligned rows while the glyph's rows are packed, so each is copied on its own:
      // a glyph 5 wide gets rows of 8 bytes.
      int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, gl.width);
      std::vector<unsigned char> mask(size_t(stride) * gl.height);
      for (int y = 0; y < gl.height; ++y)
        std::copy_n(gl.coverage.data() + size_t(y) * gl.width, gl.width, mask.data() + size_t(y) * stride);
      CairoSurfacePtr s(cairo_image_surface_create_for_data(mask.data(), CAIRO_FORMAT_A8, gl.width, gl.height, stride));
      // Only the drawn position is rounded to whole pixels; x keeps its fraction, so rounding
      // errors do not add up along the line.
      cairo_mask_surface(cr, s.get(), std::round(x) + gl.left, std::round(base) - gl.top);
    }
    x += gl.advance;
    // Caret 2 lands after the second glyph, at i = 1; caret 0 matches no glyph and stays at the
    // line's start.
    if (int(i) + 1 == iCaret) caretX = x;
  }
  if (KeyboardFocus::Current() == this) {
    cairo_set_line_width(cr, 1);
    // The half pixel centers the 1-wide stroke on a pixel column; on the boundary it would blur
    // over two.
    cairo_move_to(cr, std::round(caretX) + 0.5, base - face->ascent());
    cairo_line_to(cr, std::round(caretX) + 0.5, base + face->descent());
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

}  // namespace platform::classic
