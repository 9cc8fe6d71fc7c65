#include "platform/classic/TextView.h"

#include <algorithm>
#include <cmath>

#include "platform/classic/CairoCanvas.h"

namespace platform::classic {

namespace {
// Measures with a scratch context; the toy font API finds faces through fontconfig.
struct Measure {
  CairoSurfacePtr surface{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)};
  CairoPtr context{cairo_create(surface.get())};
  cairo_t* cr = context.get();
};

void SelectFont(cairo_t* cr, const TextView::Format& f, bool embedded) {
  const char* face = embedded && !f.font.empty() ? f.font.c_str() : "Liberation Sans";
  cairo_select_font_face(cr, face, CAIRO_FONT_SLANT_NORMAL, f.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, std::max(1.0, f.size));
}

bool Accepts(const std::string& restrict, unsigned char c) {
  if (restrict.empty()) return true;
  for (size_t i = 0; i < restrict.size(); ++i) {
    unsigned char a = restrict[i];
    if (i + 2 < restrict.size() && restrict[i + 1] == '-') {
      if (c >= a && c <= static_cast<unsigned char>(restrict[i + 2])) return true;
      i += 2;
    } else if (c == a) {
      return true;
    }
  }
  return false;
}
}  // namespace

// Two pixels of gutter on every side, as text fields usually keep.
constexpr double GUTTER = 2;

void TextView::text(const std::string& t) {
  iText = t;
  Relayout();
}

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
          i += std::char_traits<char>::length(name) - 1;
          hit = true;
          break;
        }
      if (!hit) out += '&';
    } else {
      out += t[i];
    }
  }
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
  iWidth = std::max(0.0, w);
  Relayout();
}

void TextView::height(double h) {
  iHeight = std::max(0.0, h);
  Relayout();
}

void TextView::type(const std::string& typed) {
  std::string t = iText;
  for (unsigned char c : typed) {
    if (maxChars > 0 && int(t.size()) >= maxChars) break;
    if (Accepts(restrict, c)) t += char(c);
  }
  text(t);
  Event e(CHANGE);
  dispatchEvent(e);
}

double TextView::LineHeight() const { return std::ceil(iFormat.size * 1.15); }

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
    if (iAutoSize == AutoSize::Center) x(x() + (iWidth - w) / 2);
    if (iAutoSize == AutoSize::Right) x(x() + iWidth - w);
    iWidth = w;
    iHeight = iTextHeight + 2 * GUTTER;
  }
  iScrollV = std::clamp(iScrollV, 1, maxScrollV());
  invalidate();
}

int TextView::maxScrollV() const {
  int fit = std::max(1, int(std::floor((iHeight - 2 * GUTTER) / LineHeight())));
  return std::max(1, numLines() - fit + 1);
}

void TextView::scrollV(int v) {
  int clamped = std::clamp(v, 1, maxScrollV());
  if (clamped == iScrollV) return;
  iScrollV = clamped;
  invalidate();
  Event e(SCROLL);
  dispatchEvent(e);
}

void TextView::draw(cairo_t* cr) {
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, iWidth, iHeight);
  cairo_clip(cr);
  SelectFont(cr, iFormat, embedFonts);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  uint32_t c = iFormat.color;
  cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
  double y = GUTTER + fe.ascent;
  for (size_t i = size_t(iScrollV - 1); i < iLines.size() && y - fe.ascent < iHeight; ++i, y += LineHeight()) {
    double free = iWidth - 2 * GUTTER - iLineWidths[i];
    double lx = GUTTER;
    if (iFormat.align == "center") lx += free / 2;
    if (iFormat.align == "right") lx += free;
    cairo_move_to(cr, lx, y);
    cairo_show_text(cr, iLines[i].c_str());
  }
  cairo_restore(cr);
}

}  // namespace platform::classic
