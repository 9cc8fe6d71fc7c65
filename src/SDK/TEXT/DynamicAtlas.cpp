/*
 * Packs glyphs or display clips into one sheet and describes it in XML. For fonts, a text field's
 * characters are measured one by one, laid out in rows and kept as a glyph sheet that can be drawn
 * later; the bitmap variants draw it at once and can register the font. For clips, every frame is
 * drawn into a bitmap of its own, then copied to its place on a sheet that becomes a texture
 * atlas. Both paths search for a row width first and then lay the items out again with it, because
 * the search itself moves them.
 */
#include "SDK/TEXT/DynamicAtlas.h"

#include <algorithm>
#include <cmath>

#include "SDK/DEBUG/SLoger.h"
#include "SDK/DISPLAY/SBitmapUtil.h"
#include "SDK/UTIL/ShortNumber.h"
#include "platform/Platform.h"
#include "platform/classic/CairoCanvas.h"
#include "platform/classic/Clip.h"
#include "platform/gpu/BitmapFont.h"
#include "platform/text/GlyphFace.h"
#include "platform/text/Utf8.h"

namespace SDK::TEXT {

using platform::Bitmap;
using platform::Rect;
using platform::text::GlyphFace;
using platform::text::GlyphImage;
using platform::SRef;
using UTIL::ShortNumber;

// The largest sheet side to aim for: the platform's texture limit, capped by what a Bitmap can
// hold. Without a platform, or when it reports no positive limit, the base page side stands in.
int DynamicAtlas::maxPageSide() {
  const platform::Platform* p = platform::Platform::Current();
  int side = p ? p->MaxTextureSide() : 0;
  return side > 0 ? std::min(side, Bitmap::MAX_SIDE) : BASE_PAGE_SIDE;
}

namespace {

// The margin a single-line text field keeps around its text.
constexpr int kGutter = 2;

using Glyph = GlyphSheet::Glyph;

// One glyph as a self-sizing text field draws it: the field's box, grown to hold the ink and
// the reach of the filters. The pixels go straight into the sheet once the layout is known.
Glyph MeasureGlyph(const GlyphFace& face, uint32_t code, const FilterList& filters, std::vector<TextureItem>& items) {
  Glyph out;
  GlyphImage& g = out.image;
  g = face.Render(code);
  double ascent = std::ceil(face.ascent()), descent = std::ceil(face.descent());
  // The field's box, in the field's space (pen at kGutter, base line at kGutter + ascent).
  double bx0 = 0, by0 = 0, bx1 = std::ceil(g.advance) + 2 * kGutter, by1 = ascent + descent + 2 * kGutter;
  double penX = kGutter, baseY = kGutter + ascent;
  // Blank glyphs such as the space keep the plain field box. `left` counts rightwards from the pen
  // and `top` upwards from the base line, hence the minus. With left = -3 the ink starts at 2 - 3
  // = -1, so bx0 becomes -2.
  if (g.width > 0 && g.height > 0) {
    // Ink beyond the field's box keeps one clear pixel, so filters never reach the cell edge.
    bx0 = std::min(bx0, penX + g.left - 1);
    by0 = std::min(by0, baseY - g.top - 1);
    bx1 = std::max(bx1, penX + g.left + g.width + 1.0);
    by1 = std::max(by1, baseY - g.top + g.height + 1.0);
  }
  // Rounds outwards to whole pixels. The size is taken from the floored origin, not from bx0, so
  // the part gained by flooring is not lost at the far edge.
  Rect b{std::floor(bx0), std::floor(by0), std::ceil(bx1 - std::floor(bx0)), std::ceil(by1 - std::floor(by0))};
  // The filters are measured on a box at the origin, and the result is then moved back to where
  // the box lies in the field's space.
  Rect r = FilteredBounds(filters, {0, 0, b.width, b.height});
  r.x += b.x;
  r.y += b.y;
  int w = std::max(1, int(std::ceil(r.width))), h = std::max(1, int(std::ceil(r.height)));
  // Offset of the ink from the cell's top left corner. Continuing the case of left = -3: without
  // filters r.x is -2 and inkX is 1, the clear pixel; a filter reaching 4 pixels makes r.x -6 and
  // inkX 5.
  out.inkX = int(penX + g.left - r.x);
  out.inkY = int(baseY - g.top - r.y);
  out.width = w;
  out.height = h;
  // This item carries only a size and a name, no pixels. The decimal character code used as its
  // name later becomes the `id` of the char node.
  items.emplace_back(w, h, std::to_string(code));
  return out;
}

// Draws a glyph (white, premultiplied) and its filters into its cell, which lies at `cellX`,
// `cellY` of `target`.
void DrawGlyph(const Glyph& glyph, int cellX, int cellY, const FilterList& filters, Bitmap& target) {
  const GlyphImage& g = glyph.image;
  const Rect area{double(cellX), double(cellY), double(glyph.width), double(glyph.height)};
  const int ox = cellX + glyph.inkX, oy = cellY + glyph.inkY;
  // The coverage columns and rows that land inside the cell.
  const int x0 = std::max(0, cellX - ox), x1 = std::min(g.width, cellX + glyph.width - ox);
  // Together with x0 and x1 this keeps the loop inside the cell, so a glyph cannot write over its
  // neighbours on the sheet.
  const int y0 = std::max(0, cellY - oy), y1 = std::min(g.height, cellY + glyph.height - oy);
  for (int y = y0; y < y1; ++y) {
    // The row pointer already includes ox, so x counts coverage columns here, not sheet columns.
    uint32_t* __restrict row = target.data() + size_t(oy + y) * target.width() + ox;
    const uint8_t* __restrict cov = g.coverage.data() + size_t(y) * g.width;
    // Copies the coverage into all four bytes, which is white premultiplied by its own alpha: 0x80
    // becomes 0x80808080. The pixel is overwritten, not blended.
    for (int x = x0; x < x1; ++x) row[x] = uint32_t(cov[x]) * 0x01010101u;
  }
  Rect content{double(ox), double(oy), double(g.width), double(g.height)};
  // Each filter returns the grown bounds, and the next one starts from them, so the order of the
  // list matters. `area` holds the blur to this cell even when other glyphs are already on the
  // sheet.
  for (const auto& f : filters) content = ApplyFilter(f, target, content, &area);
}

}  // namespace

// Draws the sheet with its top left corner at x, y. The target must have room for the whole sheet
// there, since DrawGlyph clips to the cell and not to the bitmap.
void GlyphSheet::drawInto(Bitmap& target, int x, int y) const {
  for (const Glyph& g : iGlyphs) DrawGlyph(g, x + g.x, y + g.y, iFilters, target);
  target.touch();
}

// Turns UTF-8 into UTF-16 code units, so a character above 0xFFFF yields two entries. U+1F600
// gives 0xF600 after the subtraction, whose upper bits 0x3D and lower bits 0x200 make 0xD83D and
// 0xDE00. Repeated characters are kept.
std::vector<uint32_t> DynamicAtlas::CodeUnits(const std::string& s) {
  std::vector<uint32_t> out;
  for (uint32_t cp : platform::text::DecodeUtf8(s)) {
    if (cp >= 0x10000) {
      out.push_back(0xD800 + ((cp - 0x10000) >> 10));
      out.push_back(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out.push_back(cp);
    }
  }
  return out;
}

// Places the items in rows from left to right, in the given order, and returns the width and
// height they cover. One pixel stays free between neighbours and between rows. Three items of 10 x
// 8 with a row width of 25 land at x = 0 and 11, then at 0 on y = 9, and cover 21 x 17.
std::pair<int, int> DynamicAtlas::layoutChildren(std::vector<TextureItem>& items, int rowWidth) {
  int x = 0, y = 0, rowH = 0, right = 0, bottom = 0;
  for (auto& it : items) {
    // The gap after an item is not counted, so the last one may end exactly at rowWidth. An item
    // wider than the row still gets placed, at x = 0, and the returned width then exceeds
    // rowWidth, which is how the caller notices.
    if (x + it.width() > rowWidth) {
      x = 0;
      y += rowH;
      rowH = 0;
    }
    rowH = std::max(rowH, it.height() + 1);
    it.x = x;
    it.y = y;
    right = std::max(right, x + it.width());
    bottom = std::max(bottom, y + it.height());
    x += it.width() + 1;
  }
  return {right, bottom};
}

// Finds a row width whose layout fits a page, or returns 0 when even the largest page is too
// small. The items are left as the last attempt placed them, so callers run layoutChildren again
// with the width they settle on.
int DynamicAtlas::fittingRowWidth(std::vector<TextureItem>& items) {
  // The sheet sits on a page inside a border of 1 pixel.
  auto fits = [&](int rowWidth, int page) {
    auto [w, h] = layoutChildren(items, rowWidth);
    return w <= page - 2 && h <= page - 2;
  };
  const int top = maxPageSide();
  // A device limit below the base page side must win, or the first attempt would accept a page the
  // device cannot hold.
  int page = std::min(BASE_PAGE_SIDE, top);
  // Small sets keep the default width instead of being spread over the full page.
  if (fits(DEFAULT_CANVAS_WIDTH, page)) return DEFAULT_CANVAS_WIDTH;
  // Doubles the page until it fits, but never past the limit, which is tried too when it is no
  // power of two: with a limit of 3000, 2048 is followed by 3000.
  for (;; page = std::min(page * 2, top)) {
    // The border takes 2 pixels, so a page of 2 or less would leave no row width at all, and 0 is
    // reserved for failure.
    if (page > 2 && fits(page - 2, page)) return page - 2;
    if (page >= top) return 0;
  }
}

// Pads with leading zeros, so 7 in 5 places gives "00007". Longer numbers are not cut.
std::string DynamicAtlas::appendIntToString(int num, int numOfPlaces) {
  std::string s = std::to_string(num);
  while (int(s.size()) < numOfPlaces) s = "0" + s;
  return s;
}

bool DynamicAtlas::isEmbedded(const std::string& fontFamily) { return GlyphFace::IsEmbedded(fontFamily); }

namespace {

// Builds a field merely to carry the text and format into glyphSheetFromTextField. The colour is
// not read there; glyphs are drawn white whatever it is.
SRef<platform::classic::TextField> FieldFor(const std::string& chars, const std::string& fontFamily, int fontSize,
                                            bool bold, bool italic) {
  auto field = platform::Create<platform::classic::TextField>();
  platform::classic::TextFormat format;
  format.font = fontFamily;
  format.size = fontSize;
  format.color = 0xFFFFFF;
  format.bold = bold;
  format.italic = italic;
  field->setTextFormat(format);
  field->text(chars);
  return field;
}

}  // namespace

DynamicInfo DynamicAtlas::bitmapFontFromString(const std::string& chars, const std::string& fontFamily, int fontSize,
                                               bool bold, bool italic, double charMarginX,
                                               const std::string& fontCustomID, double xoffset, double yoffset,
                                               bool aNeedRegisterFont, double lineHeight, const FilterList* filters) {
  auto field = FieldFor(chars, fontFamily, fontSize, bold, italic);
  // `field` owns the object for the length of this call; the callee gets a plain pointer.
  return bitmapFontFromTextField(field.get(), charMarginX, fontCustomID, xoffset, yoffset, aNeedRegisterFont,
                                 lineHeight, filters);
}

DynamicInfo DynamicAtlas::glyphSheetFromString(const std::string& chars, const std::string& fontFamily, int fontSize,
                                               bool bold, bool italic, double charMarginX,
                                               const std::string& fontCustomID, double xoffset, double yoffset,
                                               double lineHeight, const FilterList* filters) {
  auto field = FieldFor(chars, fontFamily, fontSize, bold, italic);
  return glyphSheetFromTextField(field.get(), charMarginX, fontCustomID, xoffset, yoffset, lineHeight, filters);
}

// Builds the glyph sheet, then draws it into a bitmap straight away. The result is empty when
// either the sheet or its bitmap cannot be made.
DynamicInfo DynamicAtlas::bitmapFontFromTextField(const platform::classic::TextField* tf, double charMarginX,
                                                  const std::string& fontCustomID, double xoffset, double yoffset,
                                                  bool aNeedRegisterFont, double lineHeight,
                                                  const FilterList* filters) {
  DynamicInfo result = glyphSheetFromTextField(tf, charMarginX, fontCustomID, xoffset, yoffset, lineHeight, filters);
  if (!result.sheet) return {};
  SRef<Bitmap> sheet = Bitmap::Make(std::max(1, result.sheet->width()), std::max(1, result.sheet->height()), true, 0);
  if (!sheet) return {};
  result.sheet->drawInto(*sheet, 0, 0);
  // The pixels now live in the bitmap, so the glyph data is dropped. This has to follow drawInto,
  // which reads it.
  result.sheet.reset();
  result.bitmapData = sheet;
  if (aNeedRegisterFont) {
    auto bf = platform::gpu::BitmapFont::Make(platform::gpu::Texture::FromBitmap(sheet), *result.xml);
    // If no font can be made from the sheet and XML, nothing is registered, yet the caller still
    // receives both.
    if (bf) platform::gpu::BitmapFont::Register(result.font, bf);
  }
  return result;
}

// Measures the characters, lays them out and writes the font XML, but draws no pixels; the
// returned sheet holds what drawInto needs. The result is empty for a null field, a missing
// typeface or a sheet beyond the bitmap limit.
DynamicInfo DynamicAtlas::glyphSheetFromTextField(const platform::classic::TextField* tf, double charMarginX,
                                                  const std::string& fontCustomID, double xoffset, double yoffset,
                                                  double lineHeight, const FilterList* filters) {
  if (!tf) {
    DEBUG::SLoger::ERROR("DynamicAtlas.bitmapFontFromTextField -> textfield is null");
    return {};
  }
  const std::string& chars = tf->text();
  const std::string& fontFamily = tf->format().font;
  // Rounded to whole pixels and at least 1: 12.6 opens the face at 13, 0 at 1.
  const int fontSize = std::max(1, int(std::lround(tf->format().size)));
  const bool bold = tf->format().bold, italic = tf->format().italic;
  // The field's own filters, then those handed in.
  FilterList all = tf->filters;
  if (filters) all.insert(all.end(), filters->begin(), filters->end());

  // A custom ID replaces the family only as the published name; the typeface is still opened by
  // family.
  const std::string faceName = fontCustomID.empty() ? fontFamily : fontCustomID;
  auto face = GlyphFace::Open(fontFamily, fontSize, bold, italic);
  if (!face) {
    DEBUG::SLoger::ERROR("DynamicAtlas.bitmapFontFromString -> no typeface for " + fontFamily);
    return {};
  }
  std::vector<uint32_t> codes = CodeUnits(chars);
  // The space is added when missing, so even an empty text yields a sheet with one glyph.
  if (std::find(codes.begin(), codes.end(), uint32_t(' ')) == codes.end()) codes.push_back(' ');
  std::vector<TextureItem> items;
  std::vector<Glyph> glyphs;
  items.reserve(codes.size());
  glyphs.reserve(codes.size());
  // Each call appends one item and returns one glyph, so the two lists stay in step and share an
  // index below. They run from the last character to the first, which puts an added space at the
  // front.
  for (auto it = codes.rbegin(); it != codes.rend(); ++it) glyphs.push_back(MeasureGlyph(*face, *it, all, items));

  int rowWidth = fittingRowWidth(items);
  if (rowWidth == 0) {
    DEBUG::SLoger::ERROR("DynamicAtlas.bitmapFontFromString -> font " + faceName + " at " +
                              std::to_string(fontSize) + " px does not fit the largest page");
    // Not fitting a page is logged but is not the end: the layout goes on with the widest row, and
    // only the bitmap limit below refuses the sheet.
    rowWidth = std::max(DEFAULT_CANVAS_WIDTH, maxPageSide() - 2);
  }
  auto [sheetW, sheetH] = layoutChildren(items, rowWidth);
  // A sheet no bitmap can hold is refused here, as making its bitmap would be.
  if (std::max(1, sheetW) > Bitmap::MAX_SIDE || std::max(1, sheetH) > Bitmap::MAX_SIDE) return {};

  auto doc = std::make_shared<pugi::xml_document>();
  auto font = doc->append_child("font");
  auto info = font.append_child("info");
  info.append_attribute("face") = faceName.c_str();
  info.append_attribute("size") = ShortNumber(fontSize).c_str();
  // A line height of zero or less means none was given, and the font size is used.
  font.append_child("common").append_attribute("lineHeight") =
      ShortNumber(lineHeight > 0 ? lineHeight : fontSize).c_str();
  auto page = font.append_child("pages").append_child("page");
  page.append_attribute("id") = "0";
  page.append_attribute("file") = "texture.png";
  auto charsNode = font.append_child("chars");
  charsNode.append_attribute("count") = ShortNumber(double(items.size())).c_str();
  for (size_t i = 0; i < items.size(); ++i) {
    const auto& it = items[i];
    // The glyphs take over the final positions, because the sheet outlives the items and drawInto
    // relies on its own copy.
    glyphs[i].x = it.x;
    glyphs[i].y = it.y;
    auto c = charsNode.append_child("char");
    c.append_attribute("page") = "0";
    c.append_attribute("xoffset") = ShortNumber(xoffset).c_str();
    c.append_attribute("yoffset") = ShortNumber(yoffset).c_str();
    c.append_attribute("id") = it.textureName().c_str();
    c.append_attribute("x") = ShortNumber(it.x).c_str();
    c.append_attribute("y") = ShortNumber(it.y).c_str();
    c.append_attribute("width") = ShortNumber(it.width()).c_str();
    c.append_attribute("height") = ShortNumber(it.height()).c_str();
    // The advance is the full cell, including gutter and filter reach, plus the margin on both
    // sides: a cell 20 wide with a margin of 1.5 advances by 23.
    c.append_attribute("xadvance") = ShortNumber(it.width() + 2 * charMarginX).c_str();
  }
  DynamicInfo result(nullptr, doc, faceName);
  // Glyphs and filters are moved into the sheet and must not be used after this line. The sides
  // are at least 1.
  result.sheet = std::make_shared<const GlyphSheet>(std::move(glyphs), std::move(all), std::max(1, sheetW),
                                                    std::max(1, sheetH));
  return result;
}

namespace {

// A clip's bounds in its parent's space: position rounded down, size rounded up.
Rect ParentBox(platform::classic::Node& clip) {
  const Rect own = DISPLAY::SBitmapUtil::BoundsOf(clip);
  const double sx = clip.scaleX(), sy = clip.scaleY();
  // A negative scale mirrors the clip and swaps its edges, hence min and max: bounds 0 to 10 at
  // scale -1 and x = 5 cover -5 to 5.
  const double x0 = clip.x() + std::min(own.x * sx, own.right() * sx);
  const double x1 = clip.x() + std::max(own.x * sx, own.right() * sx);
  const double y0 = clip.y() + std::min(own.y * sy, own.bottom() * sy);
  const double y1 = clip.y() + std::max(own.y * sy, own.bottom() * sy);
  return {std::floor(x0), std::floor(y0), std::ceil(x1 - x0), std::ceil(y1 - y0)};
}

}  // namespace

// The box a clip needs once its filters are applied. The margin enlarges the size on both sides
// but does not shift the origin: a clip at 10, 20 of 30 x 40 with margin 2 and no filters gives
// 10, 20, 34 x 44. Whoever draws into the box adds the margin to the position.
Rect DynamicAtlas::getRealBounds(platform::classic::Node& clip, double margin) {
  const Rect b = ParentBox(clip);
  Rect r = FilteredBounds(clip.filters, {0, 0, b.width + 2 * margin, b.height + 2 * margin});
  r.x += b.x;
  r.y += b.y;
  r.width = std::max(1.0, std::ceil(r.width));
  r.height = std::max(1.0, std::ceil(r.height));
  return r;
}

namespace {

// One call of the clip path: its border, the last frame label seen and the items drawn.
struct ClipDrawing {
  double margin = 0;
  std::string lastLabel;
  std::vector<TextureItem> items;

  // Draws the clip, through its own transform and with its filters, into an item of its own.
  void drawItem(platform::classic::Node& clip, const std::string& name, const Rect* frameBounds) {
    const Rect box = DynamicAtlas::getRealBounds(clip, margin);
    auto bmp = Bitmap::Make(int(std::min(box.width, double(Bitmap::MAX_SIDE))),
                            int(std::min(box.height, double(Bitmap::MAX_SIDE))), true, 0);
    if (!bmp) return;
    {
      // The canvas lives only in this block, so it is gone before the filters work on the bitmap
      // directly.
      platform::classic::CairoCanvas canvas(*bmp);
      cairo_set_antialias(canvas.cr, CAIRO_ANTIALIAS_NONE);
      // Cairo applies the later scale to points first, so this offset is in item pixels. It takes
      // the parent's space to the box's corner and adds the margin that getRealBounds leaves out
      // of its origin.
      cairo_translate(canvas.cr, -box.x + margin + clip.x(), -box.y + margin + clip.y());
      // A scale of zero gives a matrix that cannot be inverted, which puts the cairo context into
      // an error state. Such a clip stays an empty item.
      if (clip.scaleX() != 0 && clip.scaleY() != 0) {
        cairo_scale(canvas.cr, clip.scaleX(), clip.scaleY());
        clip.draw(canvas.cr);
      }
    }
    // The drawing before its filters, in the item's pixels.
    const Rect bare = ParentBox(clip);
    // With the clip at 10 and a margin of 2, content starts at 2 without filters. A filter
    // reaching 4 pixels moves the box to 6, and content then starts at 10 - 6 + 2 = 6.
    Rect content{bare.x - box.x + margin, bare.y - box.y + margin, bare.width, bare.height};
    for (const auto& f : clip.filters) content = ApplyFilter(f, *bmp, content);
    bmp->touch();

    std::string frameName;
    if (auto* frames = dynamic_cast<platform::classic::Clip*>(&clip)) {
      // A label is recorded only where it changes: "run", "run", "stop" marks the first and third
      // frames. Empty labels leave lastLabel alone, and it carries over from one child to the
      // next.
      std::string label = frames->currentFrameLabel();
      if (!label.empty() && label != lastLabel) frameName = lastLabel = label;
    }
    // The common frame is given relative to this item's own box, so a box 5 pixels to the right of
    // the shared bounds gets a frame x of -5.
    Rect frame = frameBounds ? Rect{frameBounds->x - box.x, frameBounds->y - box.y, frameBounds->width,
                                    frameBounds->height}
                             : box;
    items.emplace_back(bmp, name, frameName, int(frame.x), int(frame.y), int(frame.width), int(frame.height));
  }
};

}  // namespace

// Draws every frame of the container's children onto one sheet and builds an atlas from it.
// Returns null when nothing was drawn or the sheet cannot be made. The children are changed on the
// way: scale and filter sizes stay multiplied, and clips stay on their last frame.
SRef<platform::gpu::TextureAtlas> DynamicAtlas::fromClipContainer(platform::classic::Container& container,
                                                                  double scaleFactor, double margin,
                                                                  bool preserveColor, bool checkBounds,
                                                                  platform::XmlDoc* description) {
  // Classic objects carry no colour transform, so colours are always kept.
  (void)preserveColor;
  ClipDrawing drawing;
  drawing.margin = margin;
  // Rewinds before the children are listed, so the list is that of the first frame.
  if (auto* frames = dynamic_cast<platform::classic::Clip*>(&container)) frames->gotoAndStop(1);
  const auto children = container.children();
  for (const auto& child : children) {
    if (scaleFactor != 1) {
      child->scaleX(child->scaleX() * scaleFactor);
      child->scaleY(child->scaleY() * scaleFactor);
      // Filters run on the finished pixels and do not follow the clip's scale, so their lengths
      // are scaled separately. At factor 2 a blur of 4 becomes 8.
      for (auto& f : child->filters)
        std::visit(
            [&](auto& v) {
              v.blurX *= scaleFactor;
              v.blurY *= scaleFactor;
              if constexpr (std::is_same_v<std::decay_t<decltype(v)>, DropShadowFilter>) v.distance *= scaleFactor;
            },
            f);
    }
    auto* frames = dynamic_cast<platform::classic::Clip*>(child.get());
    // A plain node, or a clip reporting no frames, still counts as one picture.
    const int count = frames ? std::max(1, frames->totalFrames()) : 1;
    Rect bounds{};
    // A full pass over the frames before any is drawn: each item needs the union of them all, so
    // that the frames line up when played.
    if (checkBounds) {
      for (int f = 1; f <= count; ++f) {
        if (frames) frames->gotoAndStop(f);
        Rect b = getRealBounds(*child, margin);
        // The first frame replaces the zero rectangle instead of being united with it, which could
        // pull the origin into the bounds.
        bounds = f == 1 ? b : bounds.united(b);
      }
    }
    for (int f = 1; f <= count; ++f) {
      if (frames) frames->gotoAndStop(f);
      // Frames count from 1 but names from 0, so the first frame of "hero" is "hero_00000". The
      // padding keeps names in frame order when sorted as text.
      drawing.drawItem(*child, child->name + "_" + appendIntToString(f - 1, 5), &bounds);
    }
  }
  if (drawing.items.empty()) return nullptr;

  auto& items = drawing.items;
  int rowWidth = fittingRowWidth(items);
  if (rowWidth == 0) {
    DEBUG::SLoger::ERROR("DynamicAtlas.fromClipContainer -> the items do not fit the largest page");
    rowWidth = std::max(DEFAULT_CANVAS_WIDTH, maxPageSide() - 2);
  }
  // Lays the items out once more, since the search may have left them in the positions of a failed
  // attempt.
  auto [sheetW, sheetH] = layoutChildren(items, rowWidth);
  SRef<Bitmap> sheet = Bitmap::Make(std::max(1, sheetW), std::max(1, sheetH), true, 0);
  if (!sheet) return nullptr;
  auto doc = std::make_shared<pugi::xml_document>();
  auto root = doc->append_child("TextureAtlas");
  root.append_attribute("imagePath") = "atlas.png";
  for (auto& it : items) {
    sheet->copyPixels(*it.graphic(), it.graphic()->rect(), {double(it.x), double(it.y)});
    auto st = root.append_child("SubTexture");
    st.append_attribute("name") = it.textureName().c_str();
    st.append_attribute("x") = it.x;
    st.append_attribute("y") = it.y;
    st.append_attribute("width") = it.width();
    st.append_attribute("height") = it.height();
    st.append_attribute("frameX") = it.frameX();
    st.append_attribute("frameY") = it.frameY();
    st.append_attribute("frameWidth") = it.frameWidth();
    st.append_attribute("frameHeight") = it.frameHeight();
    if (!it.frameName().empty()) st.append_attribute("frameLabel") = it.frameName().c_str();
    // Frees each item's bitmap as soon as it is on the sheet, so memory falls as the loop goes on.
    // It must come after copyPixels.
    it.releaseGraphic();
  }
  sheet->touch();
  // The caller's description and the atlas share this one document.
  if (description) *description = doc;
  return platform::gpu::TextureAtlas::Make(platform::gpu::Texture::FromBitmap(sheet), doc);
}

// Makes one instance of each class and hands them to fromClipContainer as children. Null entries,
// classes without a factory and objects that are not display nodes are logged and skipped.
SRef<platform::gpu::TextureAtlas> DynamicAtlas::fromClassVector(const std::vector<const platform::ClassInfo*>& assets,
                                                                double scaleFactor, double margin, bool preserveColor,
                                                                bool checkBounds) {
  auto container = platform::Create<platform::classic::Container>();
  for (const platform::ClassInfo* c : assets) {
    SRef<platform::Object> obj = c && c->factory ? c->factory({}) : nullptr;
    auto node = std::dynamic_pointer_cast<platform::classic::Node>(obj);
    if (!node) {
      DEBUG::SLoger::ERROR("DynamicAtlas.fromClassVector -> " + (c ? c->QualifiedName() : std::string("null")) +
                                " is not a display class");
      continue;
    }
    // This name becomes the start of each texture name, which is what getTexturesByClass searches
    // for.
    node->name = c->QualifiedName();
    container->addChild(node);
  }
  return fromClipContainer(*container, scaleFactor, margin, preserveColor, checkBounds);
}

// Collects the textures whose names begin with the class's qualified name, in the order the atlas
// lists them. The list is empty when none match.
std::vector<SRef<platform::gpu::Texture>> DynamicAtlas::getTexturesByClass(
    const platform::gpu::TextureAtlas& textureAtlas, const platform::ClassInfo& assetClass) {
  const std::string prefix = assetClass.QualifiedName();
  std::vector<SRef<platform::gpu::Texture>> out;
  for (const auto& name : textureAtlas.names())
    if (name.rfind(prefix, 0) == 0)
      if (auto t = textureAtlas.getTexture(name)) out.push_back(t);
  return out;
}

}  // namespace SDK::TEXT
