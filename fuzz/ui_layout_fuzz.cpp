// The UI layout reader on arbitrary text: built into a window, its images listed for packing
// and its localize elements applied. Never crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "SDK/CORE/SWindow.h"
#include "SDK/LOADER/SAtlasBuilder.h"
#include "SDK/LOADER/SBuilderUI.h"
#include "SDK/LOADER/SLocalizeUI.h"
#include "SDK/LOADER/SResource.h"
#include "platform/FakePlatform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace SDK::LOADER;
  auto ui = platform::ParseXml(std::string(reinterpret_cast<const char*>(data), size));
  if (!ui) return 0;
  platform::FakePlatform fp;
  SResource::Initialize(800, 600, 800, 600);
  SResource::instance()->MakeBitmap(platform::Bitmap::Make(4, 4), true);  // "pic_1" exists
  SLocalizeUI::LocalizeUI(ui);
  SAtlasBuilder listing(ui, "generate/fuzz/");
  for (auto& r : listing.listRes()) (void)r.toString();
  auto wnd = platform::Create<SDK::CORE::SWindow>();
  SBuilderUI::BuildUI(wnd.get(), ui);
  wnd->Free();
  SResource::ResetForTests();
  return 0;
}
