#pragma once
// Puts texts into native text fields of library symbols, as a layout's localize elements ask.
#include <functional>
#include <string>

#include "platform/Xml.h"

namespace SDK::LOADER {

class SLocalizeUI {
 public:
  // Applies every localize element of the document, at any depth.
  static void LocalizeUI(const platform::XmlDoc& aUI);
  // The text an element puts in: its text, else the string of its textId, cased as asked.
  static std::string TextOf(const pugi::xml_node& aElement);
  // Looks a string id up; set by the string table's owner.
  static std::function<std::string(const std::string&)>& Strings();
};

}  // namespace SDK::LOADER
