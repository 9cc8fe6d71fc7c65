/*
 * Turns font files into glyph coverage and pen advances through FreeType. Open resolves a family
 * name and weight to a file, takes its bytes from a process-wide cache and builds a face at one
 * pixel size; Render and Advance then query that face one character at a time. Registrations, the
 * fonts folder and the loaded files sit in one shared Library, so changing a registration or the
 * folder affects later Open calls, not faces already open.
 */
#include "platform/text/GlyphFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

namespace platform::text {

const char* GlyphFace::PLAIN_FAMILY = "arial";

namespace {

// The one FreeType library and the loaded font files, kept for the whole run.
struct Library {
  FT_Library lib = nullptr;
  std::map<std::string, std::shared_ptr<std::vector<unsigned char>>> files;
  // The flag in the key is bold. InternationalPlayboy names the same file for both weights, so a
  // bold request finds a bold entry and Open does not embolden it.
  std::map<std::pair<std::string, bool>, std::string> embedded = {
      {{"InternationalPlayboy", false}, "Comfortaa-Bold.ttf"},
      {{"InternationalPlayboy", true}, "Comfortaa-Bold.ttf"},
      {{"arial", false}, "LiberationSans-Regular.ttf"},
      {{"arial", true}, "LiberationSans-Bold.ttf"},
  };
  std::string folder;
  Library() { FT_Init_FreeType(&lib); }
  ~Library() {
    if (lib) FT_Done_FreeType(lib);
  }
};

Library& Lib() {
  static Library l;
  return l;
}

std::string FindFontsFolder() {
  namespace fs = std::filesystem;
  // Beside the executable first: the working directory may be anywhere.
  std::vector<fs::path> tries;
  std::error_code exeError;
  if (auto exe = fs::read_symlink("/proc/self/exe", exeError); !exeError) tries.push_back(exe.parent_path() / "data/fonts");
  if (const char* src = std::getenv("TOLVARAN_SOURCE_DIR")) tries.emplace_back(fs::path(src) / "data/fonts");
  tries.emplace_back("data/fonts");
  for (const auto& p : tries) {
    std::error_code ec;
    if (fs::is_directory(p, ec)) return p.string();
  }
  return "data/fonts";
}

std::shared_ptr<std::vector<unsigned char>> ReadFile(const std::string& path) {
  auto& l = Lib();
  if (auto it = l.files.find(path); it != l.files.end()) return it->second;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  auto bytes = std::make_shared<std::vector<unsigned char>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (bytes->empty()) return nullptr;
  l.files[path] = bytes;
  return bytes;
}

}  // namespace

struct GlyphFace::Impl {
  FT_Face face = nullptr;
  std::shared_ptr<std::vector<unsigned char>> bytes;  // FreeType reads from it while the face lives
  // The body runs before the members are destroyed, so the face is closed while its bytes still
  // exist.
  ~Impl() {
    if (face) FT_Done_Face(face);
  }
};

void GlyphFace::RegisterEmbedded(const std::string& family, bool bold, const std::string& path) {
  Lib().embedded[{family, bold}] = path;
}

bool GlyphFace::IsEmbedded(const std::string& family) {
  auto& e = Lib().embedded;
  return e.count({family, false}) || e.count({family, true});
}

void GlyphFace::SetFontsFolder(const std::string& folder) { Lib().folder = folder; }

std::string GlyphFace::FontsFolder() {
  auto& l = Lib();
  if (l.folder.empty()) l.folder = FindFontsFolder();
  return l.folder;
}

std::shared_ptr<GlyphFace> GlyphFace::Open(const std::string& family, int pixelSize, bool bold, bool italic) {
  auto& l = Lib();
  if (!l.lib || pixelSize <= 0) return nullptr;
  std::string fam = IsEmbedded(family) ? family : PLAIN_FAMILY;
  bool boldFile = l.embedded.count({fam, true}) > 0;
  // For a family registered only as bold, a regular request finds an empty path here and the next
  // line takes the bold file instead.
  std::string file = l.embedded[{fam, bold && boldFile}];
  if (file.empty()) file = l.embedded[{fam, !bold}];
  std::filesystem::path p(file);
  if (p.is_relative()) p = std::filesystem::path(FontsFolder()) / p;
  auto bytes = ReadFile(p.string());
  if (!bytes) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->bytes = bytes;
  // FreeType does not copy the buffer, so impl already holds the bytes; on a failure from here on,
  // impl's destructor closes the face if there is one.
  if (FT_New_Memory_Face(l.lib, bytes->data(), FT_Long(bytes->size()), 0, &impl->face)) return nullptr;
  if (FT_Set_Pixel_Sizes(impl->face, 0, FT_UInt(pixelSize))) return nullptr;
  // A bold request on a file that is not bold is emboldened; a bold display face stays as is.
  bool embolden = bold && !(impl->face->style_flags & FT_STYLE_FLAG_BOLD) && !boldFile;
  return std::shared_ptr<GlyphFace>(new GlyphFace(std::move(impl), pixelSize, embolden, italic));
}

GlyphFace::GlyphFace(std::unique_ptr<Impl> impl, int size, bool embolden, bool italic)
    : iImpl(std::move(impl)), iSize(size), iEmbolden(embolden), iItalic(italic) {
  const FT_Size_Metrics& m = iImpl->face->size->metrics;
  // FreeType gives these in 64ths of a pixel, the descender negative below the base line: -192
  // becomes a descent of 3.
  iAscent = m.ascender / 64.0;
  iDescent = -m.descender / 64.0;
}

GlyphFace::~GlyphFace() = default;

double GlyphFace::Advance(uint32_t code) const {
  FT_Face f = iImpl->face;
  if (FT_Load_Char(f, code, FT_LOAD_DEFAULT)) return 0;
  double adv = f->glyph->advance.x / 64.0;
  if (iEmbolden) adv += iSize / 24.0;
  return adv;
}

GlyphImage GlyphFace::Render(uint32_t code) const {
  GlyphImage g;
  FT_Face f = iImpl->face;
  if (FT_Load_Char(f, code, FT_LOAD_DEFAULT)) return g;
  FT_GlyphSlot slot = f->glyph;
  g.advance = slot->advance.x / 64.0;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (iEmbolden) {
      // In 64ths of a pixel: at 12 px this is 12 * 64 / 24 = 32, half a pixel, matching the 12 /
      // 24.0 that Advance adds.
      FT_Pos strength = FT_Pos(iSize * 64 / 24);
      FT_Outline_Embolden(&slot->outline, strength);
      g.advance += strength / 64.0;
    }
    if (iItalic) {
      // 16.16 fixed point: x grows by 0.2 of the height, so a point 10 px above the base line
      // moves 2 px right and the base line stays put.
      FT_Matrix shear{0x10000, FT_Fixed(0.2 * 0x10000), 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &shear);
    }
  }
  // Embolden and shear act on the outline, so they must come before it becomes a bitmap. On
  // failure the advance is returned without coverage.
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) return g;
  const FT_Bitmap& b = slot->bitmap;
  g.width = int(b.width);
  g.height = int(b.rows);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.coverage.resize(size_t(g.width) * g.height);
  // FreeType's rows are pitch bytes apart, which may exceed the width; coverage is packed without
  // gaps.
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) g.coverage[size_t(y) * g.width + x] = b.buffer[y * b.pitch + x];
  return g;
}

}  // namespace platform::text
