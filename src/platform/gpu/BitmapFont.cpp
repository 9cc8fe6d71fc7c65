/*
 * Builds fonts by cutting glyph regions out of one texture according to an XML description, and
 * keeps a process-wide table of them by name. Make only builds; a font can be found by name after
 * Register, and Resolve turns to the fallback when the name is not in the table.
 */
#include "platform/gpu/BitmapFont.h"

#include <cmath>
#include <map>

#include "platform/Xml.h"

namespace platform::gpu {

namespace {
struct Registry {
  std::map<std::string, SRef<BitmapFont>> fonts;
  BitmapFont::Fallback fallback;
};
Registry& Reg() {
  static Registry r;
  return r;
}
}  // namespace

SRef<BitmapFont> BitmapFont::Make(const SRef<Texture>& texture, const pugi::xml_document& desc) {
  if (!texture) return nullptr;
  auto root = desc.child("font");
  auto font = std::make_shared<BitmapFont>();
  font->iTexture = texture;
  font->iName = root.child("info").attribute("face").value();
  font->iSize = NumberAttribute(root.child("info"), "size").value_or(0);
  font->iLineHeight = NumberAttribute(root.child("common"), "lineHeight").value_or(font->iSize);
  for (auto c : root.child("chars").children("char")) {
    auto id = NumberAttribute(c, "id");
    auto x = NumberAttribute(c, "x"), y = NumberAttribute(c, "y");
    auto w = NumberAttribute(c, "width"), h = NumberAttribute(c, "height");
    // Id, position and size are required, while offsets default to 0 and the advance to the
    // glyph's width.
    if (!id || *id < 0 || !x || !y || !w || !h || *w < 0 || *h < 0) continue;
    uint32_t key = uint32_t(*id);
    if (font->iChars.count(key)) continue;
    BitmapChar bc;
    bc.id = key;
    bc.xOffset = NumberAttribute(c, "xoffset").value_or(0);
    bc.yOffset = NumberAttribute(c, "yoffset").value_or(0);
    bc.xAdvance = NumberAttribute(c, "xadvance").value_or(*w);
    bc.width = *w;
    bc.height = *h;
    Rect r{*x, *y, *w, *h};
    bool inside = r.x >= 0 && r.y >= 0 && r.right() <= texture->width() && r.bottom() <= texture->height();
    // In a texture 256 wide, a region at x 250 and 10 wide ends at 260 and is skipped. Its id
    // stays free for a later entry.
    if (!inside) continue;
    if (*w > 0 && *h > 0) bc.texture = Texture::SubTexture(texture, r);
    font->iChars.emplace(key, std::move(bc));
  }
  if (font->iChars.empty()) return nullptr;
  // Ensures a size above zero: the line height stands in, or else 1.
  if (font->iSize <= 0) font->iSize = font->iLineHeight > 0 ? font->iLineHeight : 1;
  return font;
}

const BitmapChar* BitmapFont::getChar(uint32_t id) const {
  auto it = iChars.find(id);
  return it == iChars.end() ? nullptr : &it->second;
}

void BitmapFont::Register(const std::string& name, const SRef<BitmapFont>& font) {
  if (font) Reg().fonts[name] = font;
}

SRef<BitmapFont> BitmapFont::Find(const std::string& name) {
  auto& f = Reg().fonts;
  auto it = f.find(name);
  return it == f.end() ? nullptr : it->second;
}

void BitmapFont::SetFallback(Fallback fallback) { Reg().fallback = std::move(fallback); }

// A registered font wins whatever size or weight is asked for. The fallback's font is not stored
// here, so the next miss asks again.
SRef<BitmapFont> BitmapFont::Resolve(const std::string& name, int pixelSize, bool bold) {
  if (auto f = Find(name)) return f;
  auto& fb = Reg().fallback;
  return fb ? fb(name, pixelSize, bold) : nullptr;
}

void BitmapFont::ResetForTests() { Reg() = Registry{}; }

}  // namespace platform::gpu
