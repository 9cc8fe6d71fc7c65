#pragma once
// A typeface at one pixel size, drawn with FreeType. The typefaces the application carries
// are registered by family name; their files live in the packaged fonts folder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::text {

struct GlyphImage {
  int width = 0, height = 0;    // coverage size
  int left = 0, top = 0;        // from the pen on the base line to the top-left of the coverage
  double advance = 0;           // pen advance in pixels
  std::vector<uint8_t> coverage;  // width * height, 0..255
};

class GlyphFace {
 public:
  // The embedded typeface of that exact family name (bold picks the bold file when the family
  // has one, else the regular one is emboldened); other names get the plain face. Null only
  // when no typeface file can be read at all.
  static std::shared_ptr<GlyphFace> Open(const std::string& family, int pixelSize, bool bold = false,
                                         bool italic = false);
  // Whether `family` is one of the typefaces the application carries.
  static bool IsEmbedded(const std::string& family);
  // Registers a typeface file for a family; `path` relative to the fonts folder or absolute.
  static void RegisterEmbedded(const std::string& family, bool bold, const std::string& path);
  // The folder of the packaged typefaces; found from the working folder or the source tree
  // when not set.
  static void SetFontsFolder(const std::string& folder);
  static std::string FontsFolder();
  // The family drawn for names the application does not carry.
  static const char* PLAIN_FAMILY;

  ~GlyphFace();
  GlyphFace(const GlyphFace&) = delete;
  GlyphFace& operator=(const GlyphFace&) = delete;

  int pixelSize() const { return iSize; }
  double ascent() const { return iAscent; }
  double descent() const { return iDescent; }  // positive, below the base line
  // Coverage of one UTF-16 code unit; an empty image for characters the face lacks.
  GlyphImage Render(uint32_t code) const;
  // Advance only, without drawing.
  double Advance(uint32_t code) const;

  struct Impl;

 private:
  explicit GlyphFace(std::unique_ptr<Impl> impl, int size, bool embolden, bool italic);
  std::unique_ptr<Impl> iImpl;
  int iSize;
  bool iEmbolden, iItalic;
  double iAscent = 0, iDescent = 0;
};

}  // namespace platform::text
