#pragma once
// XML documents are shared: whoever holds the pointer keeps the document alive.
#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string>

namespace platform {

using XmlDoc = std::shared_ptr<pugi::xml_document>;

// Parses a text; null when it is not well-formed XML.
XmlDoc ParseXml(const std::string& text);

// Reads an attribute as a number, independent of the machine's locale. Empty when the
// attribute is missing or is not a finite number.
std::optional<double> NumberAttribute(const pugi::xml_node& node, const char* name);
// A finite number text read in the "C" form ("12", "-3.5", "1e3"), with one sign at most; a
// decimal too small for a double reads as 0. Empty otherwise.
std::optional<double> ParseNumber(std::string_view text);
// For a decimal text out of the range of a double: true when it is too small (it reads as 0),
// false when it is too large.
bool DecimalUnderflows(std::string_view text);

}  // namespace platform
