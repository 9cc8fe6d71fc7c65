// The resource descriptor on arbitrary text: read, then every set it names loaded over a few
// frames (its files are missing). Never crashes, never hangs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "SDK/LOADER/SLoaderAssets.h"
#include "SDK/LOADER/SManagerResource.h"
#include "SDK/LOADER/SPackagedFiles.h"
#include "SDK/LOADER/SResource.h"
#include "platform/FakePlatform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace SDK::LOADER;
  platform::FakePlatform fp;
  SPackagedFiles::SetAppFolder("/nonexistent-fuzz-folder");
  SResource::Initialize(800, 600, 800, 600);
  auto text = std::make_shared<std::vector<std::uint8_t>>(data, data + size);
  SLoaderAssets::AddEmbedFiles(SLoaderAssets::FILE_XML, "config/resource.xml", text);
  SResource::instance()->SetResourceXML("config/resource.xml", [] {});
  if (auto doc = SResource::instance()->manager().resourceXML()) {
    int n = 0;
    for (pugi::xml_node res : doc->document_element().children("res")) {
      if (++n > 16) break;
      SResource::instance()->LoadResourceByID(res.attribute("id").value(), [] {}, [] {}, nullptr);
    }
    for (int f = 0; f < 12; ++f) fp.Frame(16);
  }
  SResource::ResetForTests();
  return 0;
}
