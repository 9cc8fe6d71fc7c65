/*
 * Walks an XML layout and turns its items into display objects owned by a window. MakeUI goes
 * through the items in order, recurses into sprite groups and looks up the other types in the
 * Makers table; each object is then positioned, attached, registered for disposal and bound to its
 * id. The makers take their pictures and clips from the SResource instance, which must exist
 * before a layout is built, or images, movies and buttons are left out. CollectResource reads the
 * same attributes without building anything, so a change to how a maker finds its pictures has to
 * be repeated there.
 */
#include "SDK/LOADER/SBuilderUI.h"

#include <algorithm>
#include <cmath>

#include "SDK/BUTTONS/SButtonBitmap.h"
#include "SDK/CORE/SApplication.h"
#include "SDK/CORE/SBitmap.h"
#include "SDK/CORE/SFrameClip.h"
#include "SDK/CORE/SSprite.h"
#include "SDK/CORE/SWindow.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/DISPLAY/SScaleUtil.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/TEXT/SStrings.h"
#include "SDK/TEXT/STextField.h"
#include "SDK/UTIL/SObjectUtils.h"

namespace SDK::LOADER {

using SDK::CORE::SApplication;
using SDK::UTIL::SObjectUtils;

namespace {
// Adds the "@" that marks an attribute in a GetProperty path, so callers pass the bare name.
std::string Attr(const pugi::xml_node& n, const char* name, const std::string& def = "") {
  return SObjectUtils::GetProperty(n, std::string("@") + name, def);
}

// Text sizes and boxes from a layout are held to a usable range before a glyph sheet or a
// shrink-to-fit pass is sized from them; a value that is no number takes the default.
constexpr double MAX_TEXT_SIZE = 1000, MAX_TEXT_BOX = 100000;
// The finite test has to come first, because std::clamp lets NaN through and converting NaN to int
// is undefined. A size of 12.7 becomes 12, 0 becomes 1 and 5000 becomes 1000, while an infinite
// one takes the default and not the limit.
int TextSize(const pugi::xml_node& n, int def) {
  double v = SObjectUtils::GetProperty(n, "@size", double(def));
  if (!std::isfinite(v)) v = def;
  return int(std::clamp(std::trunc(v), 1.0, MAX_TEXT_SIZE));
}
// Negative values are kept down to -max because offsets use this too; a caller that needs a width
// or height cuts them at 0 itself.
double Extent(const pugi::xml_node& n, const char* name, double def, double max) {
  double v = SObjectUtils::GetProperty(n, std::string("@") + name, def);
  if (!std::isfinite(v)) v = def;
  return std::clamp(v, -max, max);
}
}  // namespace

// The table is made on the first call and returned by reference, so callers can add or replace
// makers. An entry for the sprite type would not be reached, as MakeUI handles that type before it
// looks here.
std::map<std::string, SBuilderUI::Maker>& SBuilderUI::Makers() {
  static std::map<std::string, Maker> makers = {{TYPE_IMAGE, &SBuilderUI::MakeImage},
                                                {TYPE_BUTTON, &SBuilderUI::MakeButton},
                                                {TYPE_TEXTFIELD, &SBuilderUI::MakeTextField},
                                                {TYPE_MOVIE, &SBuilderUI::MakeMovie}};
  return makers;
}

// All the work is done in the constructor. The window serves both as the owner of the objects and
// as the parent of the top items; a null window or an empty document builds nothing.
SBuilderUI::SBuilderUI(SDK::CORE::SWindow* aWnd, const platform::XmlDoc& aUI) {
  if (!aWnd || !aUI || !aUI->document_element()) return;
  MakeUI(*aWnd, aUI->document_element(), *aWnd, true);
}

void SBuilderUI::BuildUI(SDK::CORE::SWindow* aWnd, const platform::XmlDoc& aUI) { SBuilderUI(aWnd, aUI); }

void SBuilderUI::MakeUI(SDK::CORE::SWindow& aWnd, const pugi::xml_node& aNode, SDK::CORE::SSprite& aParent,
                        bool aTop, int aDepth) {
  // The group whose items are too deep has already been created by the caller, so it stays in the
  // display tree without children.
  if (aDepth > MAX_DEPTH) {
    if (!iDeepLogged && aNode.child("item"))
      DEBUG::SLoger::ERROR("SBuilderUI.MakeUI -> items nested deeper than " + std::to_string(MAX_DEPTH) +
                           " are left out");
    iDeepLogged = true;
    return;
  }
  for (pugi::xml_node item : aNode.children("item")) {
    bool ui = SObjectUtils::GetProperty(item, "@ui", true);
    std::string id = Attr(item, "id");
    // With ui false an object is built but not shown, and its id is the way to reach it. Without
    // an id there would be no use for it, so it is not built.
    if (!ui && id.empty()) continue;
    std::string type = Attr(item, "type");
    platform::SRef<platform::Object> obj;
    if (type == TYPE_SPRITE) {
      auto sprite = platform::Create<SDK::CORE::SSprite>();
      // A group's items are built into it before the group itself is placed and attached. The
      // window is passed down unchanged, so nested objects are also disposed and bound by the
      // window and not by the group.
      MakeUI(aWnd, item, *sprite, false, aDepth + 1);
      obj = sprite;
    } else if (auto m = Makers().find(type); m != Makers().end()) {
      obj = m->second(aWnd, item);
    }
    // An unknown type or a maker that returned null skips this item alone; its siblings are still
    // built.
    if (!obj) continue;
    if (auto* d = dynamic_cast<SDK::CORE::IDisplay*>(obj.get())) {
      // A position that is not a number leaves the built one.
      double x = SObjectUtils::GetProperty(item, "@x", NAN), y = SObjectUtils::GetProperty(item, "@y", NAN);
      // NAN is also the default for a missing attribute, so x and y can be given independently of
      // each other.
      if (std::isfinite(x)) d->_x(x);
      if (std::isfinite(y)) d->_y(y);
    }
    if (ui) {
      if (auto disp = std::dynamic_pointer_cast<platform::gpu::DisplayObject>(obj)) {
        if (aTop) aWnd.addChild(disp);
        else aParent.addChild(disp);
      }
    }
    // Hidden objects are registered as well, since being off the display tree does not free them
    // from disposal.
    if (auto f = std::dynamic_pointer_cast<SDK::CORE::IDispose>(obj)) aWnd.AddDispose(f);
    if (!id.empty()) aWnd.BindUIField(id, obj);
  }
}

platform::SRef<platform::Object> SBuilderUI::MakeImage(SDK::CORE::SWindow&, const pugi::xml_node& aItem) {
  std::string res = Attr(aItem, "res"), mask = Attr(aItem, "mask"), path = Attr(aItem, "path");
  auto* reg = SResource::instance();
  if (!reg || res.empty()) return nullptr;
  platform::SRef<SDK::CORE::SBitmap> img =
      mask.empty() ? reg->GetBitmap(res, true, path) : reg->ApplyMask(res, mask, true, false, path);
  if (!img) return nullptr;
  if (SObjectUtils::GetProperty(aItem, "@fs", false)) SDK::DISPLAY::SScaleUtil::ScaleToStage(*img);
  return img;
}

platform::SRef<platform::Object> SBuilderUI::MakeMovie(SDK::CORE::SWindow&, const pugi::xml_node& aItem) {
  std::string res = Attr(aItem, "res");
  auto* reg = SResource::instance();
  if (!reg || res.empty()) return nullptr;
  auto clip = reg->GetFrameClip(res, true, Attr(aItem, "path"));
  if (!clip) return nullptr;
  // A clip plays unless the layout says otherwise, and the explicit Stop means the result does not
  // depend on the state the registry delivers it in.
  if (SObjectUtils::GetProperty(aItem, "@play", true)) clip->Play();
  else clip->Stop();
  double speed = SObjectUtils::GetProperty(aItem, "@speed", 1.0);
  if (speed != 1 && std::isfinite(speed)) clip->_speed(speed);
  return clip;
}

platform::SRef<platform::Object> SBuilderUI::MakeButton(SDK::CORE::SWindow& aWnd, const pugi::xml_node& aItem) {
  using SDK::BUTTONS::SButtonBitmap;
  static const char* const kStates[] = {"out", "over", "down", "disable"};
  auto* reg = SResource::instance();
  if (!reg) return nullptr;
  std::string movie = Attr(aItem, "movie"), path = Attr(aItem, "path");
  // The four faces follow the order of kStates. Movie frames fill them first, then an image given
  // for a state replaces its face; an image that cannot be found leaves the movie frame in place.
  std::vector<SButtonBitmap::Face> faces(4);
  if (!movie.empty()) {
    if (auto clip = reg->GetFrameClip(movie, true, path, false)) {
      // The clip is not returned to MakeUI, so it is handed to the window for disposal here.
      aWnd.AddDispose(clip);
      const auto& frames = *clip->textures();
      for (size_t i = 0; i < faces.size() && i < frames.size(); ++i)
        faces[i] = platform::Create<SDK::CORE::SBitmap>(frames[i], movie + "_" + kStates[i]);
    }
  }
  for (size_t i = 0; i < faces.size(); ++i) {
    std::string image = Attr(aItem.child(kStates[i]), "image");
    if (image.empty()) continue;
    if (auto face = reg->GetBitmap(image, true, path)) faces[i] = face;
  }
  // States without a picture borrow the first one found in state order. With images for "over" and
  // "down" only, "out" and "disable" both show the "over" face. A button with no face at all is
  // not made.
  auto first = std::find_if(faces.begin(), faces.end(), [](const auto& f) { return bool(f); });
  if (first == faces.end()) return nullptr;
  for (auto& f : faces)
    if (!f) f = *first;
  auto button = platform::Create<SButtonBitmap>(faces);

  pugi::xml_node out = aItem.child("out");
  const std::string font = Attr(aItem, "font"), textId = Attr(aItem, "textId");
  if (font.empty() && textId.empty() && Attr(out, "font").empty() && Attr(out, "textId").empty()) return button;
  const int size = TextSize(aItem, 14);
  const int color = SObjectUtils::GetInt(aItem, "@color", 0);
  const bool bold = SObjectUtils::GetProperty(aItem, "@bold", false);
  const double dx = Extent(aItem, "dx", 0, MAX_TEXT_BOX), dy = Extent(aItem, "dy", 0, MAX_TEXT_BOX);
  std::vector<std::string> fonts;
  std::vector<int> sizes;
  std::vector<uint32_t> colors;
  std::vector<double> dxs, dys;
  std::vector<bool> bolds;
  // The button's own attributes are the defaults for each state: size 14 on the button and 16 on
  // "down" give the sizes 14, 14, 16, 14. Each list must get one value per state, in the order of
  // the faces.
  for (const char* state : kStates) {
    pugi::xml_node c = aItem.child(state);
    fonts.push_back(SObjectUtils::GetProperty(c, "@font", font));
    sizes.push_back(TextSize(c, size));
    colors.push_back(uint32_t(SObjectUtils::GetInt(c, "@color", color)));
    bolds.push_back(SObjectUtils::GetProperty(c, "@bold", bold));
    dxs.push_back(Extent(c, "dx", dx, MAX_TEXT_BOX));
    dys.push_back(Extent(c, "dy", dy, MAX_TEXT_BOX));
  }
  button->InitTextField(fonts, sizes, colors, dxs, dys, ConvertAlign(Attr(aItem, "align", "center")), 0.9, bolds);
  if (!textId.empty()) button->_caption(SDK::TEXT::SStrings::getString(textId));
  return button;
}

platform::SRef<platform::Object> SBuilderUI::MakeTextField(SDK::CORE::SWindow&, const pugi::xml_node& aItem) {
  using SDK::TEXT::STextField;
  // One attribute serves as both switch and value: a positive number turns autosize on and is
  // passed along as its argument.
  const double autosize = Extent(aItem, "autosize", 0, MAX_TEXT_BOX);
  auto field = platform::Create<STextField>(
      Attr(aItem, "font"), TextSize(aItem, 14), uint32_t(SObjectUtils::GetInt(aItem, "@color", 0)),
      ConvertAlign(Attr(aItem, "align", "center")), std::max(0.0, Extent(aItem, "width", 0, MAX_TEXT_BOX)),
      ConvertTextfieldType(Attr(aItem, "mode", "dynamic")), std::max(0.0, Extent(aItem, "height", 0, MAX_TEXT_BOX)),
      autosize > 0, autosize);
  if (SObjectUtils::GetProperty(aItem, "@bold", false)) field->_bold(true);
  if (std::string textId = Attr(aItem, "textId"); !textId.empty()) field->_text(SDK::TEXT::SStrings::getString(textId));
  return field;
}

std::vector<QResInfo> SBuilderUI::CollectResource(const pugi::xml_node& aTop) {
  std::vector<QResInfo> out;
  // A stack of our own, children pushed last first, gives the document order of a recursion.
  std::vector<std::pair<pugi::xml_node, int>> todo{{aTop, 1}};
  // For a group A holding A1, followed by B, the stack gets B then A; A is popped and pushes A1,
  // which comes out before B.
  while (!todo.empty()) {
    auto [aItem, depth] = todo.back();
    todo.pop_back();
    std::string type = Attr(aItem, "type"), path = Attr(aItem, "path");
    if (type == TYPE_IMAGE) {
      std::string res = Attr(aItem, "res"), mask = Attr(aItem, "mask");
      // The prefixes tell composed pictures from plain ones: a mask entry carries both names, as
      // in "$mask|photo|round", and a movie entry its clip name. Code that reads these strings
      // depends on this form.
      if (!res.empty() && !mask.empty()) out.emplace_back("$mask|" + res + "|" + mask, path);
      else if (!res.empty()) out.emplace_back(res, path);
    } else if (type == TYPE_BUTTON) {
      for (const char* state : {"out", "over", "down", "disable"}) {
        std::string img = aItem.child(state).attribute("image").value();
        if (!img.empty()) out.emplace_back(img, path);
      }
      std::string movie = Attr(aItem, "movie");
      if (!movie.empty()) out.emplace_back("$movie|" + movie, path);
    } else if (type == TYPE_MOVIE) {
      std::string res = Attr(aItem, "res");
      if (!res.empty()) out.emplace_back("$movie|" + res, path);
    } else if (type == TYPE_SPRITE && depth < MAX_DEPTH) {
      for (pugi::xml_node c = aItem.last_child(); c; c = c.previous_sibling())
        if (std::string_view(c.name()) == "item") todo.emplace_back(c, depth + 1);
    }
  }
  return out;
}

// An unknown word gives 0. The makers pass "center" when the attribute is missing, so leaving it
// out gives 2.
int SBuilderUI::ConvertAlign(const std::string& aAlign) {
  if (aAlign == "left") return 1;
  if (aAlign == "center") return 2;
  if (aAlign == "right") return 3;
  return 0;
}

int SBuilderUI::ConvertTextfieldType(const std::string& aMode) { return aMode == "dynamic" ? 0 : 1; }

}  // namespace SDK::LOADER
