/*
 * Reads SVG documents and draws them into bitmaps with librsvg. The loading calls end in one
 * FromData overload that finds the document's size, from the root's attributes when they are plain
 * numbers and otherwise by a librsvg parse. The object keeps the shared bytes, the size and a name
 * for log messages, and Draw parses the bytes afresh each time. Rasterize and RasterizeFramed work
 * out the sides and the offset, then leave the checks on scale and size to Draw.
 */
#include "SDK/DISPLAY/SVectorArt.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <fstream>
#include <iterator>
#include <vector>

#include "SDK/DEBUG/SLoger.h"
#include "platform/Geometry.h"
#include "platform/Xml.h"
#include "platform/classic/CairoCanvas.h"

namespace SDK::DISPLAY {

using DEBUG::SLoger;
using platform::classic::CairoCanvas;

// Owns one parsed document and releases it at the end of the scope, so an early return leaks
// nothing.
struct SVectorArt::Handle {
  RsvgHandle* h = nullptr;
  ~Handle() {
    if (h) g_object_unref(h);
  }
  // Null in `h`, with the reason in `why`, when the bytes are not a document.
  Handle(const std::vector<uint8_t>& bytes, std::string& why) {
    GError* err = nullptr;
    // No external files: art is self-contained, and a document must not reach the file system.
    GInputStream* in = g_memory_input_stream_new_from_data(bytes.data(), gssize(bytes.size()), nullptr);
    // The read finishes within this call, which matters because the stream only points at the
    // bytes and does not own them.
    h = rsvg_handle_new_from_stream_sync(in, nullptr, RSVG_HANDLE_FLAGS_NONE, nullptr, &err);
    g_object_unref(in);
    if (!h) why = err ? err->message : "unknown";
    if (err) g_error_free(err);
    // At 96 dots per inch a length of 1in measures 96 pixels.
    if (h) rsvg_handle_set_dpi(h, 96);
  }
};

SVectorArt::SVectorArt(Bytes bytes, double w, double hgt, std::string name)
    : iBytes(std::move(bytes)), iWidth(w), iHeight(hgt), iName(std::move(name)) {}
SVectorArt::~SVectorArt() = default;

std::shared_ptr<SVectorArt> SVectorArt::FromData(const void* data, size_t size, const std::string& name) {
  if (!data || size == 0) {
    SLoger::WARNING("SVectorArt -> empty document : " + name);
    return nullptr;
  }
  auto p = static_cast<const uint8_t*>(data);
  // Copies the bytes, so the caller may free its buffer after the call.
  return FromData(std::make_shared<const std::vector<uint8_t>>(p, p + size), name);
}

namespace {
// The size of a well-formed document whose root <svg> gives its width and height as plain
// positive numbers of pixels ("120", "120px"); empty for anything else, which librsvg measures.
std::optional<platform::Point> PlainSize(const std::vector<uint8_t>& bytes) {
  pugi::xml_document doc;
  if (!doc.load_buffer(bytes.data(), bytes.size())) return std::nullopt;
  const pugi::xml_node root = doc.document_element();
  if (std::strcmp(root.name(), "svg") != 0) return std::nullopt;
  auto side = [&](const char* attr) -> std::optional<double> {
    std::string_view v = root.attribute(attr).value();
    if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
    auto n = platform::ParseNumber(v);
    return n && *n > 0 ? n : std::nullopt;
  };
  auto w = side("width"), h = side("height");
  if (!w || !h) return std::nullopt;
  return platform::Point{*w, *h};
}
}  // namespace

std::shared_ptr<SVectorArt> SVectorArt::FromData(Bytes bytes, const std::string& name) {
  if (!bytes || bytes->empty()) {
    SLoger::WARNING("SVectorArt -> empty document : " + name);
    return nullptr;
  }
  // The common document states its size in pixels on its root: read so, it is parsed once, when
  // it is drawn, instead of a second time here.
  if (auto size = PlainSize(*bytes))
    return std::shared_ptr<SVectorArt>(new SVectorArt(std::move(bytes), size->x, size->y, name));
  std::string why;
  Handle handle(*bytes, why);
  if (!handle.h) {
    SLoger::WARNING("SVectorArt -> cannot read " + name + " : " + why);
    return nullptr;
  }
  gdouble w = 0, h = 0;
  // A document without a size of its own is kept at 0 x 0: it draws nothing.
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.h, &w, &h) || !(w > 0) || !(h > 0) || !std::isfinite(w) ||
      !std::isfinite(h)) {
    SLoger::WARNING("SVectorArt -> no size : " + name);
    // Both sides are cleared together, and Draw recognises such a document by a zero side.
    w = h = 0;
  }
  return std::shared_ptr<SVectorArt>(new SVectorArt(std::move(bytes), w, h, name));
}

std::shared_ptr<SVectorArt> SVectorArt::FromFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    SLoger::WARNING("SVectorArt -> cannot open " + path);
    return nullptr;
  }
  // An empty file gives a size of 0, which FromData turns down.
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return FromData(bytes.data(), bytes.size(), path);
}

platform::SRef<platform::Bitmap> SVectorArt::Rasterize(double scale) const {
  // Without the small subtraction, 100 x 0.07 would come out as 7.000000000000001 and be rounded
  // up to 8.
  return Draw(std::ceil(iWidth * scale - 1e-9), std::ceil(iHeight * scale - 1e-9), scale, 0);
}

platform::SRef<platform::Bitmap> SVectorArt::RasterizeFramed(double scale, double border, int outW, int outH) const {
  // The form !(border >= 0) rejects NaN as well as a negative border.
  if (!(border >= 0) || !std::isfinite(border)) return nullptr;
  // Both sides must be positive to count. The art is still drawn at scale, not stretched to fit
  // them.
  if (outW > 0 && outH > 0) return Draw(outW, outH, scale, border * scale);
  // A width of 100 with a border of 2 at scale 1.5 gives 104 x 1.5 = 156, and the art starts 3
  // pixels in.
  return Draw(std::trunc((iWidth + 2 * border) * scale), std::trunc((iHeight + 2 * border) * scale), scale,
              border * scale);
}

platform::SRef<platform::Bitmap> SVectorArt::Draw(double fw, double fh, double scale, double offset) const {
  if (!(scale > 0) || !std::isfinite(scale)) {
    SLoger::WARNING("SVectorArt -> bad scale for " + iName);
    return nullptr;
  }
  // Compared as doubles, before the cast to int below could overflow.
  if (fw > platform::Bitmap::MAX_SIDE || fh > platform::Bitmap::MAX_SIDE) {
    SLoger::WARNING("SVectorArt -> too large at this scale : " + iName);
    return nullptr;
  }
  auto bmp = platform::Bitmap::Make(std::max(1, int(fw)), std::max(1, int(fh)), true, 0);
  // A document without a size gives a blank bitmap, not null; so does one that fails to parse
  // below.
  if (iWidth == 0 || iHeight == 0) return bmp;
  std::string why;
  Handle handle(*iBytes, why);
  if (!handle.h) {
    SLoger::WARNING("SVectorArt -> cannot draw " + iName + " : " + why);
    return bmp;
  }
  CairoCanvas canvas(*bmp);
  // Set before the scale, so the offset counts in bitmap pixels and not in document units.
  cairo_translate(canvas.cr, offset, offset);
  cairo_scale(canvas.cr, scale, scale);
  // In document units; the scale set above turns it into bitmap pixels.
  RsvgRectangle viewport{0, 0, iWidth, iHeight};
  GError* err = nullptr;
  // On failure the bitmap is still returned, with whatever was drawn before the error.
  if (!rsvg_handle_render_document(handle.h, canvas.cr, &viewport, &err)) {
    SLoger::WARNING("SVectorArt -> cannot draw " + iName + " : " + (err ? err->message : "unknown"));
    if (err) g_error_free(err);
  }
  return bmp;
}

// Null when the document cannot be read, or when the scale or the resulting size is refused.
platform::SRef<platform::Bitmap> SVectorArt::Rasterize(const void* data, size_t size, double scale) {
  auto art = FromData(data, size);
  return art ? art->Rasterize(scale) : nullptr;
}

}  // namespace SDK::DISPLAY
