/*
 * Keeps a text as bytes, cuts it into measured lines, and edits, scrolls and paints it with cairo.
 * Changes to the text, format or size end in Relayout, which rebuilds the line list that drawing,
 * scrolling and pointer mapping read. Keys and typed text arrive through the focus callbacks,
 * pointer events through stage listeners; they end in Replace for edits or MoveCaret for movement,
 * and both scroll the caret into view. Positions are byte offsets into the UTF-8 text, so code
 * that moves them has to step over continuation bytes.
 */
#include "platform/classic/TextView.h"

#include <algorithm>
#include <cmath>

#include "platform/Platform.h"
#include "platform/classic/CairoCanvas.h"
#include "platform/classic/Focus.h"
#include "platform/classic/TextField.h"
#include "platform/text/Restrict.h"
#include "platform/text/Utf8.h"

namespace platform::classic {

namespace {
// Measures with a scratch context; the toy font API finds faces through fontconfig.
struct Measure {
  // The three members initialise in this order, each from the one before, so they must not be
  // reordered.
  CairoSurfacePtr surface{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)};
  CairoPtr context{cairo_create(surface.get())};
  cairo_t* cr = context.get();
};

// Layout, offsetAt and draw all choose the face here, so measured widths agree with the painted
// glyphs. The format's font name counts only when embedded is set.
void SelectFont(cairo_t* cr, const TextView::Format& f, bool embedded) {
  const char* face = embedded && !f.font.empty() ? f.font.c_str() : "Liberation Sans";
  cairo_select_font_face(cr, face, CAIRO_FONT_SLANT_NORMAL, f.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, std::max(1.0, f.size));
}

// UTF-8 bytes after the first have the form 10xxxxxx: é is C3 A9, and A9 & C0 gives 80.
bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

void Rgb(cairo_t* cr, uint32_t c) {
  cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
}
}  // namespace

// Two pixels of gutter on every side, as text fields usually keep.
constexpr double GUTTER = 2;

TextView::~TextView() { KeyboardFocus::Forget(this); }

void TextView::text(const std::string& t) {
  iText = t;
  const int n = int(iText.size());
  // Old offsets may lie past the end of a shorter text, and substr and replace throw when they
  // start there.
  selectionBegin = std::clamp(selectionBegin, 0, n);
  selectionEnd = std::clamp(selectionEnd, 0, n);
  Relayout();
}

// A single pass turns "a<b>b</b><br>c&amp;d" into "ab", a newline and "c&d". A tag that never
// closes ends the reading, and an unknown entity stays as written.
void TextView::htmlText(const std::string& t) {
  std::string out;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '<') {
      size_t e = t.find('>', i);
      if (e == std::string::npos) break;
      std::string tag = t.substr(i + 1, e - i - 1);
      if (tag == "br" || tag == "br/" || tag == "/p") out += '\n';
      i = e;
    } else if (t[i] == '&') {
      static const std::pair<const char*, char> ents[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}};
      bool hit = false;
      for (auto& [name, ch] : ents)
        if (t.compare(i, std::char_traits<char>::length(name), name) == 0) {
          out += ch;
          // The loop's own ++i steps over the last character of the entity, hence one less here.
          i += std::char_traits<char>::length(name) - 1;
          hit = true;
          break;
        }
      if (!hit) out += '&';
    } else {
      out += t[i];
    }
  }
  // One closing newline goes, so that "<p>a</p>" does not end in an empty line.
  if (!out.empty() && out.back() == '\n') out.pop_back();
  text(out);
}

void TextView::setTextFormat(const Format& f) {
  iFormat = f;
  Relayout();
}

void TextView::autoSize(AutoSize a) {
  iAutoSize = a;
  Relayout();
}

void TextView::width(double w) {
  // With an auto size on, Relayout replaces this width at once, but Center and Right still use it
  // to work out how far x shifts.
  iWidth = std::max(0.0, w);
  Relayout();
}

void TextView::height(double h) {
  iHeight = std::max(0.0, h);
  Relayout();
}

// The order of b and e is kept, since e is where the caret stands; readers of the range sort the
// two themselves.
void TextView::setSelection(int b, int e) {
  const int n = int(iText.size());
  selectionBegin = std::clamp(b, 0, n);
  selectionEnd = std::clamp(e, 0, n);
  invalidate();
}

std::string TextView::selectedText() const {
  int b = std::min(selectionBegin, selectionEnd), e = std::max(selectionBegin, selectionEnd);
  return iText.substr(size_t(b), size_t(e - b));
}

// With "hello", a selection of 1 to 4 and "ey", the text becomes "heyo" and the caret stands at 3.
// The layout must be rebuilt before FollowCaret, which relies on the new line count, and CHANGE
// goes out last so that listeners see the finished state.
void TextView::Replace(const std::string& s) {
  int b = std::min(selectionBegin, selectionEnd), e = std::max(selectionBegin, selectionEnd);
  iText.replace(size_t(b), size_t(e - b), s);
  selectionBegin = selectionEnd = b + int(s.size());
  Relayout();
  FollowCaret();
  Event ev(CHANGE);
  dispatchEvent(ev);
}

void TextView::type(const std::string& typed) {
  const int selected = std::abs(selectionEnd - selectionBegin);
  std::string keep;
  // The selection is about to be replaced, so its bytes do not count against the limit: with
  // maxChars 5, four bytes of text and two selected, three more fit.
  int length = int(iText.size()) - selected;
  const text::Restrict allowed(restrict);
  bool take = false;  // the bytes that continue a character go with it
  size_t rest = 0;
  for (size_t i = 0; i < typed.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(typed[i]);
    // A multiline view takes line breaks; other controls enter no text.
    if (c == '\r') continue;
    if (c < 0x20 && !(c == '\n' && multiline)) continue;
    if (c == 0x7F) continue;
    if (maxChars > 0 && length >= maxChars) break;
    if (Continuation(c) && rest > 0) {
      --rest;
    } else {
      uint32_t cp;
      size_t n = 1;
      const bool whole = text::DecodeUtf8At(typed, i, cp, n);
      take = (c == '\n' && multiline) || (whole && allowed.Accepts(cp));
      // The first byte decides for the whole character: a three-byte one sets rest to 2, and the
      // next two bytes reuse take without being decoded.
      rest = whole ? n - 1 : 0;
    }
    if (!take) continue;
    keep += char(c);
    ++length;
  }
  // A character cut in two by the limit is dropped whole.
  while (!keep.empty() && Continuation(static_cast<unsigned char>(keep.back()))) keep.pop_back();
  if (!keep.empty() && static_cast<unsigned char>(keep.back()) >= 0xC0) keep.pop_back();
  if (keep.empty() && selected == 0) return;
  Replace(keep);
}

int TextView::LineStart(int line) const {
  int pos = 0;
  for (int i = 0; i < line && i < numLines(); ++i) pos += int(iLines[size_t(i)].size()) + 1;
  return std::min(pos, int(iText.size()));
}

// An offset just after a newline already belongs to the next line. In a single-line view newlines
// do not count, as Relayout does not split there.
int TextView::lineOf(int offset) const {
  int line = 0;
  for (int i = 0; i < offset && i < int(iText.size()); ++i) line += iText[size_t(i)] == '\n' && multiline;
  return line;
}

void TextView::MoveCaret(int to, bool extend) {
  to = std::clamp(to, 0, int(iText.size()));
  while (to > 0 && to < int(iText.size()) && Continuation(static_cast<unsigned char>(iText[size_t(to)]))) --to;
  selectionEnd = to;
  // While extending, selectionBegin stays as the anchor and only the caret end moves.
  if (!extend) selectionBegin = to;
  FollowCaret();
  invalidate();
}

bool TextView::key(int keyCode, bool ctrl, bool shift) {
  const int caret = selectionEnd, n = int(iText.size());
  const bool hasSelection = selectionBegin != selectionEnd;
  // Moves one character, not one byte: in "aé" from offset 3 to the left, offset 2 is a
  // continuation byte, so it goes on to 1.
  auto step = [&](int from, int dir) {
    int i = from + dir;
    while (i > 0 && i < n && Continuation(static_cast<unsigned char>(iText[size_t(i)]))) i += dir;
    return std::clamp(i, 0, n);
  };
  if (ctrl) {
    switch (keyCode) {
      case 'a':
        selectionBegin = 0;
        selectionEnd = n;
        invalidate();
        return true;
      case 'c':
      case 'x':
        if (!hasSelection) return true;
        if (Platform* p = Platform::Current()) p->SetClipboardText(selectedText());
        // Cut comes after the copy because Replace collapses the selection. Without input it only
        // copies.
        if (keyCode == 'x' && input) Replace("");
        return true;
      case Keys::HOME:
        MoveCaret(0, shift);
        return true;
      case Keys::END:
        MoveCaret(n, shift);
        return true;
      default:
        return false;
    }
  }
  const int line = lineOf(caret), column = caret - LineStart(line);
  switch (keyCode) {
    case Keys::LEFT:
      // Without Shift, an arrow first collapses a selection to its edge on that side instead of
      // moving a character.
      MoveCaret(hasSelection && !shift ? std::min(selectionBegin, selectionEnd) : step(caret, -1), shift);
      return true;
    case Keys::RIGHT:
      MoveCaret(hasSelection && !shift ? std::max(selectionBegin, selectionEnd) : step(caret, 1), shift);
      return true;
    case Keys::UP:
    case Keys::DOWN: {
      int to = line + (keyCode == Keys::UP ? -1 : 1);
      if (to < 0) MoveCaret(0, shift);
      else if (to >= numLines()) MoveCaret(n, shift);
      else MoveCaret(LineStart(to) + std::min(column, int(iLines[size_t(to)].size())), shift);
      return true;
    }
    case Keys::PAGE_UP:
    case Keys::PAGE_DOWN: {
      int to = std::clamp(line + (keyCode == Keys::PAGE_UP ? -1 : 1) * linesShown(), 0, std::max(0, numLines() - 1));
      MoveCaret(LineStart(to) + std::min(column, int(iLines[size_t(to)].size())), shift);
      return true;
    }
    case Keys::HOME:
      MoveCaret(LineStart(line), shift);
      return true;
    case Keys::END:
      MoveCaret(LineStart(line) + int(iLines[size_t(line)].size()), shift);
      return true;
    case Keys::BACKSPACE:
    case Keys::DELETE:
      if (!input) return true;
      if (!hasSelection) {
        if (keyCode == Keys::BACKSPACE && caret == 0) return true;
        if (keyCode == Keys::DELETE && caret == n) return true;
        // With nothing selected, the neighbouring character is selected first, so that Replace
        // removes it like any other selection.
        selectionBegin = keyCode == Keys::BACKSPACE ? step(caret, -1) : step(caret, 1);
      }
      Replace("");
      return true;
    case Keys::ENTER:
      if (input && multiline) type("\n");
      return input && multiline;
    default:
      return false;
  }
}

void TextView::takeFocus() {
  // The callbacks hold the view weakly, so having the focus does not keep it alive.
  // shared_from_this needs the view to be owned by a shared pointer already.
  SWeak<TextView> weak = std::static_pointer_cast<TextView>(shared_from_this());
  KeyboardFocus::Take(
      *this,
      [weak](const std::string& t) {
        if (auto v = weak.lock(); v && v->input) v->type(t);
      },
      [weak](const KeyboardEvent& e) {
        if (auto v = weak.lock()) v->key(e.keyCode, e.ctrlKey, e.shiftKey);
      },
      [weak] {
        if (auto v = weak.lock()) v->invalidate();
      });
  invalidate();
}

void TextView::releaseFocus() {
  KeyboardFocus::Release(*this);
  invalidate();
}

bool TextView::hasFocus() const { return KeyboardFocus::Current() == this; }

double TextView::LineHeight() const { return std::ceil(iFormat.size * 1.15); }

// Splits the text, measures each line, then settles size and scroll. Even an empty text yields one
// empty line, and iLineWidths runs parallel to iLines. Both multiline and embedFonts are plain
// fields read here, so set them before the call that lays out.
void TextView::Relayout() {
  iLines.clear();
  iLineWidths.clear();
  size_t start = 0;
  for (;;) {
    size_t nl = multiline ? iText.find('\n', start) : std::string::npos;
    iLines.push_back(iText.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  Measure m;
  SelectFont(m.cr, iFormat, embedFonts);
  iTextWidth = 0;
  for (auto& line : iLines) {
    cairo_text_extents_t ext;
    cairo_text_extents(m.cr, line.c_str(), &ext);
    iLineWidths.push_back(ext.x_advance);
    iTextWidth = std::max(iTextWidth, ext.x_advance);
  }
  iTextHeight = LineHeight() * double(iLines.size());
  if (iAutoSize != AutoSize::None) {
    double w = iTextWidth + 2 * GUTTER;
    // Must run before iWidth changes. From x 10 and width 100 to a new width of 60, Center moves x
    // to 30 and keeps the middle; Right moves it to 50 and keeps the right edge.
    if (iAutoSize == AutoSize::Center) x(x() + (iWidth - w) / 2);
    if (iAutoSize == AutoSize::Right) x(x() + iWidth - w);
    iWidth = w;
    iHeight = iTextHeight + 2 * GUTTER;
  }
  // Comes after the height is final, because maxScrollV depends on how many lines fit. No SCROLL
  // event is sent from here.
  iScrollV = std::clamp(iScrollV, 1, maxScrollV());
  invalidate();
}

// At size 12 a line is 14 high, so a height of 100 leaves 96 / 14 = 6.86 and six whole lines. A
// view too low for one line still counts one.
int TextView::linesShown() const { return std::max(1, int(std::floor((iHeight - 2 * GUTTER) / LineHeight()))); }

int TextView::maxScrollV() const { return std::max(1, numLines() - linesShown() + 1); }

void TextView::FollowCaret() {
  const int line = lineOf(selectionEnd) + 1;
  if (line < iScrollV) scrollV(line);
  else if (line >= iScrollV + linesShown()) scrollV(line - linesShown() + 1);
}

void TextView::scrollV(int v) {
  int clamped = std::clamp(v, 1, maxScrollV());
  if (clamped == iScrollV) return;
  iScrollV = clamped;
  invalidate();
  Event e(SCROLL);
  dispatchEvent(e);
}

double TextView::LineX(size_t line) const {
  const double free = iWidth - 2 * GUTTER - iLineWidths[line];
  if (iFormat.align == TextAlign::Center) return GUTTER + free / 2;
  if (iFormat.align == TextAlign::Right) return GUTTER + free;
  return GUTTER;
}

int TextView::offsetAt(double px, double py) const {
  if (iLines.empty()) return 0;  // never laid out: no text
  int line = iScrollV - 1 + int(std::floor((py - GUTTER) / LineHeight()));
  // Inside the view the line is one of those drawn there, a part-shown last line among them.
  if (py >= 0 && py < iHeight) {
    // Rounded up to include the part-shown line. The clamp also keeps a point in the top gutter,
    // where the floor gives -1, from picking the line above and scrolling.
    const int drawn = std::max(1, int(std::ceil((iHeight - 2 * GUTTER) / LineHeight())));
    line = std::clamp(line, iScrollV - 1, iScrollV - 2 + drawn);
  }
  line = std::clamp(line, 0, numLines() - 1);
  const std::string& s = iLines[size_t(line)];
  const double x = px - LineX(size_t(line));
  Measure m;
  SelectFont(m.cr, iFormat, embedFonts);
  // Boundaries left to right, until one stands past the point: the nearer of it and the last.
  size_t best = 0;
  double bestX = 0;
  for (size_t at = 0; at < s.size();) {
    size_t next = at + 1;
    while (next < s.size() && Continuation(static_cast<unsigned char>(s[next]))) ++next;
    cairo_text_extents_t ext;
    cairo_text_extents(m.cr, s.substr(0, next).c_str(), &ext);
    if (ext.x_advance >= x) {
      // With boundaries at 7 and 14, a point at 11 takes 14, while 10 stays at 7; a tie keeps the
      // left one.
      if (ext.x_advance - x < x - bestX) best = next;
      break;
    }
    best = next;
    bestX = ext.x_advance;
    at = next;
  }
  return LineStart(line) + int(best);
}

void TextView::onStageChanged(bool added) {
  Node::onStageChanged(added);
  NativeStage* s = stage();
  if (!s) return;
  // A nonzero iPointerDown means the listeners are in place, so they are not added twice. They sit
  // on the stage so that moves and releases outside the view still reach a drag.
  if (added && !iPointerDown) {
    auto on = [this](Pointer what) {
      return WeakCallback(this, [what](TextView* v, Event& e) { v->OnPointer(static_cast<MouseEvent&>(e), what); });
    };
    iPointerDown = s->addEventListener(NativeStage::MOUSE_DOWN, on(Pointer::Down));
    iPointerMove = s->addEventListener(NativeStage::MOUSE_MOVE, on(Pointer::Move));
    iPointerUp = s->addEventListener(NativeStage::MOUSE_UP, on(Pointer::Up));
  } else if (!added && iPointerDown) {
    s->removeEventListener(NativeStage::MOUSE_DOWN, iPointerDown);
    s->removeEventListener(NativeStage::MOUSE_MOVE, iPointerMove);
    s->removeEventListener(NativeStage::MOUSE_UP, iPointerUp);
    iPointerDown = iPointerMove = iPointerUp = 0;
    iDragging = false;
  }
}

// Only an input view takes the pointer: a press that the stage's hit test gives to it places
// the caret (with Shift, extends the selection) and takes the focus; a drag from there selects.
void TextView::OnPointer(const MouseEvent& e, Pointer what) {
  if (what == Pointer::Up) {
    iDragging = false;
    return;
  }
  if (what == Pointer::Move && !iDragging) return;
  if (what == Pointer::Down) {
    NativeStage* s = stage();
    if (!input || !s) return;
    const Node* top = s->nodeAt(e.stageX, e.stageY);
    if (top != this) return;
  }
  double lx = e.stageX, ly = e.stageY;
  globalToLocal(lx, ly);
  const int to = offsetAt(lx, ly);
  if (what == Pointer::Down) {
    iDragging = true;
    if (!hasFocus()) takeFocus();
  }
  MoveCaret(to, what == Pointer::Move || e.shiftKey);
}

void TextView::draw(cairo_t* cr) {
  cairo_save(cr);
  if (background || border) {
    // The half-pixel inset lets the one-pixel border cover whole pixels: at width 100, columns 0
    // and 99.
    cairo_rectangle(cr, 0.5, 0.5, std::max(0.0, iWidth - 1), std::max(0.0, iHeight - 1));
    if (background) {
      Rgb(cr, backgroundColor);
      cairo_fill_preserve(cr);
    }
    if (border) {
      Rgb(cr, borderColor);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
    // The fill keeps the path for the border; without this, a background alone would leave its
    // rectangle in the clip path below.
    cairo_new_path(cr);
  }
  cairo_rectangle(cr, 0, 0, iWidth, iHeight);
  cairo_clip(cr);
  SelectFont(cr, iFormat, embedFonts);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  const int selB = std::min(selectionBegin, selectionEnd), selE = std::max(selectionBegin, selectionEnd);
  const bool focused = hasFocus();
  double y = GUTTER + fe.ascent;
  int lineStart = LineStart(iScrollV - 1);
  for (size_t i = size_t(iScrollV - 1); i < iLines.size() && y - fe.ascent < iHeight; ++i, y += LineHeight()) {
    const std::string& line = iLines[i];
    const double lx = LineX(i);
    const int lineEnd = lineStart + int(line.size());
    auto xAt = [&](int offset) {
      cairo_text_extents_t ext;
      cairo_text_extents(cr, line.substr(0, size_t(offset - lineStart)).c_str(), &ext);
      return lx + ext.x_advance;
    };
    if (selB != selE && selB <= lineEnd && selE >= lineStart) {
      // A selection running past the line's end is drawn a little wider, so the selected newline
      // shows even on an empty line.
      double x0 = xAt(std::max(selB, lineStart)), x1 = selE > lineEnd ? xAt(lineEnd) + fe.max_x_advance / 3 : xAt(selE);
      cairo_set_source_rgba(cr, 0.2, 0.45, 0.9, 0.45);
      cairo_rectangle(cr, x0, y - fe.ascent, x1 - x0, LineHeight());
      cairo_fill(cr);
    }
    Rgb(cr, iFormat.color);
    cairo_move_to(cr, lx, y);
    cairo_show_text(cr, line.c_str());
    // Both ends are inclusive, yet one line at most draws the caret, as the next line starts one
    // byte after lineEnd.
    if (focused && input && selectionEnd >= lineStart && selectionEnd <= lineEnd) {
      double cx = std::round(xAt(selectionEnd)) + 0.5;
      cairo_set_line_width(cr, 1);
      cairo_move_to(cr, cx, y - fe.ascent);
      cairo_line_to(cr, cx, y + fe.descent);
      cairo_stroke(cr);
    }
    lineStart = lineEnd + 1;
  }
  cairo_restore(cr);
}

}  // namespace platform::classic
