#pragma once
#include "SDK/LOADER/SLoaderBase.h"

namespace SDK::LOADER {

// XML documents: from an embedded document or UTF-8 bytes, or a packaged file. Text that
// does not parse is a failure.
class SLoaderXML : public SLoaderBase {
 public:
  using SLoaderBase::SLoaderBase;
  void Load(const std::string& aID, const std::string& aPath) override;
  const platform::XmlDoc& GetXMLFile() const { return iXML; }

 private:
  platform::XmlDoc iXML;
};

}  // namespace SDK::LOADER
