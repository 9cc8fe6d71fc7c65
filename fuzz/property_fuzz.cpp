// The property lookup over arbitrary XML and JSON documents and paths: never crashes, and a
// path that is not there gives the caller's default.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "SDK/UTIL/SObjectUtils.h"
#include "platform/Xml.h"

using SDK::UTIL::SAny;
using SDK::UTIL::SObjectUtils;

namespace {
void Probe(const SAny& doc, std::string_view path) {
  const std::string sentinel = "\x01none";
  bool has = SObjectUtils::HasOwnProperty(doc, path);
  std::string text = SObjectUtils::GetProperty(doc, path, sentinel);
  if (!has && text != sentinel) std::abort();
  (void)SObjectUtils::GetProperty(doc, path, 1.0);
  (void)SObjectUtils::GetProperty(doc, path, false);
  (void)SObjectUtils::ToText(SObjectUtils::GetProperty(doc, path));
}
}  // namespace

// Input: the first line is the path, the rest the document; a document that starts with
// '<' is read as XML, any other as JSON.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  std::size_t nl = in.find('\n');
  std::string_view path = in.substr(0, nl);
  std::string_view body = nl == std::string_view::npos ? std::string_view() : in.substr(nl + 1);
  if (!body.empty() && body.front() == '<') {
    platform::XmlDoc doc = platform::ParseXml(std::string(body));
    if (!doc) return 0;
    Probe(SAny(doc->document_element()), path);
  } else {
    nlohmann::json j = SObjectUtils::JsonDecode(body);
    Probe(SAny(j), path);
    (void)j.dump();  // what was decoded can be written back
  }
  return 0;
}
