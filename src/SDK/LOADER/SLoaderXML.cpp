/*
 * Produces a parsed document from an embedded one, from embedded bytes or from requested bytes, in
 * that order of preference, and reports the outcome.
 */
#include "SDK/LOADER/SLoaderXML.h"

#include "SDK/DEBUG/SLoger.h"

namespace SDK::LOADER {

using SDK::DEBUG::SLoger;

void SLoaderXML::Load(const std::string& aID, const std::string& aPath) {
  SLoadedData e = GetEmbedData(aID, aPath);
  Bytes bytes;
  if (auto* doc = std::get_if<platform::XmlDoc>(&e); doc && *doc) {
    iXML = *doc;
    ReportComplete();
    return;
  }
  if (auto* b = std::get_if<Bytes>(&e)) bytes = *b;
  // Dropped before fetching, so that a failed load does not leave an earlier document in
  // GetXMLFile.
  iXML.reset();
  if (!bytes) {
    std::string error;
    bytes = Request(aPath, error);
    if (!bytes) {
      SLoger::ERROR("SLoaderXML.OnLoadError -> " + error);
      ReportError();
      return;
    }
  }
  iXML = platform::ParseXml(std::string(bytes->begin(), bytes->end()));
  if (!iXML) {
    SLoger::ERROR("SLoaderXML.OnLoadError -> [" + aPath + "] is not well-formed XML");
    ReportError();
    return;
  }
  ReportComplete();
}

}  // namespace SDK::LOADER
