/*
 * Lays out text as glyph quads and hands them to the renderer. Setters drop the cached font when
 * its name, size or weight changes and invalidate the layout, which is rebuilt on the next request
 * for quads or measured bounds. Under automatic sizing the box getters read those bounds, so
 * asking for a size or hit testing can run the layout.
 */
#include "platform/gpu/TextField.h"

#include "platform/text/Utf8.h"

#include <algorithm>
#include <cmath>

namespace platform::gpu {

using text::DecodeUtf8;

TextField::TextField(double width, double height, std::string text, std::string fontName, double fontSize,
                     uint32_t color)
    : iText(std::move(text)),
      iFontName(std::move(fontName)),
      iFontSize(fontSize),
      iColor(color & 0xFFFFFF),
      iBoxW(width),
      iBoxH(height) {}

void TextField::text(const std::string& t) {
  if (t == iText) return;
  iText = t;
  invalidateLayout();
}
void TextField::fontName(const std::string& n) {
  if (n == iFontName) return;
  iFontName = n;
  iFont.reset();
  invalidateLayout();
}
void TextField::fontSize(double s) {
  if (s == iFontSize) return;
  iFontSize = s;
  iFont.reset();
  invalidateLayout();
}
void TextField::bold(bool b) {
  if (b == iBold) return;
  iBold = b;
  iFont.reset();
  invalidateLayout();
}
void TextField::hAlign(TextAlign a) {
  iAlign = a;
  invalidateLayout();
}
void TextField::autoSize(TextAutoSize a) {
  iAutoSize = a;
  invalidateLayout();
}
void TextField::boxWidth(double w) {
  iBoxW = w;
  invalidateLayout();
}
void TextField::boxHeight(double h) {
  iBoxH = h;
  invalidateLayout();
}

SRef<BitmapFont> TextField::font() const {
  // The font is resolved at a whole size, 18 for 18.4; layout() scales the glyphs by the remaining
  // ratio.
  if (!iFont) iFont = BitmapFont::Resolve(iFontName, int(std::lround(iFontSize)), iBold);
  return iFont;
}

double TextField::boxWidth() const {
  // Only Both measures the width, while Vertical keeps the set width to wrap against.
  if (iAutoSize != TextAutoSize::Both) return iBoxW;
  return textBounds().right();
}

double TextField::boxHeight() const {
  if (iAutoSize == TextAutoSize::None) return iBoxH;
  return textBounds().bottom();
}

Rect TextField::textBounds() const {
  layout();
  return iTextBounds;
}

const std::vector<TextField::Quad>& TextField::quads() const {
  layout();
  return iQuads;
}

void TextField::layout() const {
  // While no font has been resolved, each call tries again.
  if (!iDirty && iFont) return;
  iDirty = false;
  iQuads.clear();
  iTextBounds = {};
  SRef<BitmapFont> f = font();
  if (!f || iText.empty()) return;
  const double scale = iFontSize / f->size();
  const double lineH = f->lineHeight() * scale;
  const bool wrap = iAutoSize == TextAutoSize::Vertical && iBoxW > 0;

  struct Placed {
    const BitmapChar* c;
    double x;
  };
  std::vector<std::vector<Placed>> lines(1);
  std::vector<double> widths(1, 0);
  double pen = 0;
  size_t lastBreak = 0;  // index after the last space of the current line, 0 when none
  auto cellRight = [&](const std::vector<Placed>& line) {
    double r = 0;
    for (const auto& p : line) r = std::max(r, p.x + (p.c->xOffset + p.c->width) * scale);
    return r;
  };
  for (uint32_t cp : DecodeUtf8(iText)) {
    // Skipped so that "\r\n" makes a single line break.
    if (cp == '\r') continue;
    if (cp == '\n') {
      lines.emplace_back();
      pen = 0;
      lastBreak = 0;
      continue;
    }
    const BitmapChar* c = f->getChar(cp);
    if (!c) continue;
    auto& line = lines.back();
    double right = pen + (c->xOffset + c->width) * scale;
    // A space may overhang the box without wrapping, and the first glyph of a line is placed even
    // if it is wider than the box.
    if (wrap && right > iBoxW && !line.empty() && cp != ' ') {
      // Move the word after the last space to a new line; a word longer than the width breaks
      // where it reaches it.
      std::vector<Placed> carry;
      // With a break right before this glyph, or no space at all, nothing is carried and the glyph
      // alone starts the new line.
      if (lastBreak > 0 && lastBreak < line.size()) {
        carry.assign(line.begin() + long(lastBreak), line.end());
        line.resize(lastBreak);
      }
      while (!line.empty() && line.back().c->id == ' ') line.pop_back();
      double shift = carry.empty() ? 0 : carry.front().x;
      lines.emplace_back();
      for (auto& p : carry) lines.back().push_back({p.c, p.x - shift});
      // With 10-wide glyphs in a box of 50, "abc def" overflows at "e": "d" moves from 40 to 0,
      // the pen drops from 50 to 10, and "e" follows there.
      pen = carry.empty() ? 0 : pen - shift;
      lastBreak = 0;
    }
    // Goes through lines.back() because adding a line may have moved the vectors and left `line`
    // dangling.
    lines.back().push_back({c, pen});
    pen += c->xAdvance * scale;
    if (cp == ' ') lastBreak = lines.back().size();
  }

  // Under Both there is no fixed box to align in, so lines stay at the left.
  const double boxW = iAutoSize == TextAutoSize::Both ? 0 : iBoxW;
  bool any = false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (size_t li = 0; li < lines.size(); ++li) {
    const auto& line = lines[li];
    double w = cellRight(line);
    double dx = 0;
    if (boxW > 0 && iAlign == TextAlign::Center) dx = (boxW - w) / 2;
    else if (boxW > 0 && iAlign == TextAlign::Right) dx = boxW - w;
    double y = li * lineH;
    for (const auto& p : line) {
      Rect dst{dx + p.x + p.c->xOffset * scale, y + p.c->yOffset * scale, p.c->width * scale, p.c->height * scale};
      // A glyph without a texture gets no quad but still counts towards the bounds.
      if (p.c->texture) iQuads.push_back({p.c, dst});
      // The first cell seeds the bounds, so they need not include the origin.
      if (!any) x0 = dst.x, y0 = dst.y, x1 = dst.right(), y1 = dst.bottom(), any = true;
      x0 = std::min(x0, dst.x), y0 = std::min(y0, dst.y);
      x1 = std::max(x1, dst.right()), y1 = std::max(y1, dst.bottom());
    }
  }
  if (any) iTextBounds = {x0, y0, x1 - x0, y1 - y0};
}

void TextField::draw(QuadBatch& batch) const {
  for (const Quad& q : quads()) {
    const SRef<Texture>& t = q.glyph->texture;
    batch.add(t, {0, 0, t->width(), t->height()}, q.dst, TextureFilter::Bilinear, iColor);
  }
}

Rect TextField::getBounds(const DisplayObject* targetSpace) const {
  // Uses the box from the origin, not the tighter text bounds, so alignment does not shift it
  // under a fixed size.
  return getTransformationMatrix(targetSpace).transformRect({0, 0, boxWidth(), boxHeight()});
}

DisplayObject* TextField::hitTest(Point local) {
  if (!visible() || !touchable()) return nullptr;
  return Rect{0, 0, boxWidth(), boxHeight()}.contains(local.x, local.y) ? this : nullptr;
}

}  // namespace platform::gpu
