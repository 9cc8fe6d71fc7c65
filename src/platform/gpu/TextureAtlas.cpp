/*
 * Turns an atlas description into named sub-textures of one page. Whether all regions are wanted
 * or a single name, each element passes through the same reading and bounds check, so both ways
 * accept the same regions. The atlas keeps names and textures in two parallel lists, filled
 * together in document order; a lookup searches the first and indexes the second.
 */
#include "platform/gpu/TextureAtlas.h"

#include <cmath>

namespace platform::gpu {

namespace {
pugi::xml_node DescriptionRoot(const pugi::xml_node& n) {
  // Accept the document itself or its root element.
  if (n.type() == pugi::node_document) return n.first_element_by_path("/").find_child([](pugi::xml_node c) {
      return c.type() == pugi::node_element;
    });
  return n;
}

bool ReadRegion(const pugi::xml_node& st, int pw, int ph, AtlasRegion& out, std::string& error) {
  // Set before the checks because the messages below quote it; on failure the name has changed but
  // the rectangle has not.
  out.name = st.attribute("name").value();
  auto x = NumberAttribute(st, "x"), y = NumberAttribute(st, "y");
  auto w = NumberAttribute(st, "width"), h = NumberAttribute(st, "height");
  if (!x || !y || !w || !h) {
    error = "region [" + out.name + "] lacks a number";
    return false;
  }
  double X = std::trunc(*x), Y = std::trunc(*y), W = std::trunc(*w), H = std::trunc(*h);
  // A region may touch the page's edge: on a page 256 wide, x 200 with width 56 passes and width
  // 57 is refused.
  if (W < 1 || H < 1 || X < 0 || Y < 0 || X + W > pw || Y + H > ph) {
    error = "region [" + out.name + "] lies outside its page";
    return false;
  }
  out.rect = {X, Y, W, H};
  return true;
}
}  // namespace

std::vector<AtlasRegion> ReadAtlasRegions(const pugi::xml_node& root, int pw, int ph, std::vector<std::string>* errors) {
  std::vector<AtlasRegion> regions;
  for (pugi::xml_node st : DescriptionRoot(root).children("SubTexture")) {
    AtlasRegion r;
    std::string error;
    if (ReadRegion(st, pw, ph, r, error)) regions.push_back(std::move(r));
    else if (errors) errors->push_back(error);
  }
  return regions;
}

bool FindAtlasRegion(const pugi::xml_node& root, const std::string& name, int pw, int ph, AtlasRegion& out,
                     std::string* error) {
  for (pugi::xml_node st : DescriptionRoot(root).children("SubTexture")) {
    if (name != st.attribute("name").value()) continue;
    std::string e;
    // The first element with the name decides: if it is malformed the search ends here, even when
    // a later one of that name is good.
    if (ReadRegion(st, pw, ph, out, e)) return true;
    if (error) *error = e;
    return false;
  }
  if (error) *error = "region [" + name + "] not found";
  return false;
}

SRef<TextureAtlas> TextureAtlas::Make(const SRef<Texture>& page, const XmlDoc& description,
                                      std::vector<std::string>* errors) {
  if (!page || !description) {
    if (errors) errors->push_back(page ? "no description" : "no page");
    return nullptr;
  }
  auto regions = ReadAtlasRegions(*description, int(page->width()), int(page->height()), errors);
  if (regions.empty()) return nullptr;
  auto atlas = std::make_shared<TextureAtlas>();
  atlas->iPage = page;
  for (auto& r : regions) {
    // Name and texture are added together or not at all, which keeps their indices equal.
    if (auto t = Texture::SubTexture(page, r.rect)) {
      atlas->iNames.push_back(r.name);
      atlas->iTextures.push_back(std::move(t));
    }
  }
  return atlas;
}

SRef<Texture> TextureAtlas::getTexture(const std::string& name) const {
  for (size_t i = 0; i < iNames.size(); ++i)
    if (iNames[i] == name) return iTextures[i];
  return nullptr;
}

}  // namespace platform::gpu
