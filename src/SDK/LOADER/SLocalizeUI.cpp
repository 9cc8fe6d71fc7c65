/*
 * Works out the text of a layout's localize elements, from their own text or from a string id
 * given to the installed lookup, and resolves the library symbol they name.
 */
#include "SDK/LOADER/SLocalizeUI.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "SDK/LOADER/SResource.h"

namespace SDK::LOADER {

std::function<std::string(const std::string&)>& SLocalizeUI::Strings() {
  static std::function<std::string(const std::string&)> f;
  return f;
}

std::string SLocalizeUI::TextOf(const pugi::xml_node& e) {
  std::string text = e.attribute("text").value(), textId = e.attribute("textId").value();
  // The element's own text wins over its id. With textId "title" and no lookup installed, the
  // result is "@title@".
  if (text.empty() && !textId.empty()) text = Strings() ? Strings()(textId) : "@" + textId + "@";
  // Case changes go byte by byte. The unsigned char parameter matters: toupper and tolower are
  // undefined for negative values other than EOF.
  auto caseTo = [&](int (*f)(int)) {
    std::transform(text.begin(), text.end(), text.begin(), [f](unsigned char c) { return char(f(c)); });
  };
  if (std::string(e.attribute("upperCase").value()) == "true") caseTo(::toupper);
  else if (std::string(e.attribute("lowerCase").value()) == "true") caseTo(::tolower);
  return text;
}

void SLocalizeUI::LocalizeUI(const platform::XmlDoc& aUI) {
  if (!aUI || !SResource::instance()) return;
  for (pugi::xpath_node found : aUI->select_nodes("//localize")) {
    pugi::xml_node e = found.node();
    std::string res = e.attribute("res").value(), text = TextOf(e);
    if (res.empty() || text.empty()) continue;
    // The libraries hold pictures, drawings and sounds; none of their members is a text
    // field, so an element names nothing to change.
    SRawAsset raw = SResource::instance()->GetRawFromLibrary(res, e.attribute("path").value());
    (void)raw;
  }
}

}  // namespace SDK::LOADER
