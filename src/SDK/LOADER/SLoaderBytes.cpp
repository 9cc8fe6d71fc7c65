/*
 * Yields a file's raw bytes: non-null bytes from the embed map if present, else a packaged read,
 * whose failure is logged before the error is reported.
 */
#include "SDK/LOADER/SLoaderBytes.h"

#include "SDK/DEBUG/SLoger.h"

namespace SDK::LOADER {

using SDK::DEBUG::SLoger;

void SLoaderBytes::Load(const std::string& aID, const std::string& aPath) {
  SLoadedData e = GetEmbedData(aID, aPath);
  if (auto* b = std::get_if<Bytes>(&e); b && *b) {
    iBytes = *b;
    ReportComplete();
    return;
  }
  iBytes.reset();
  std::string error;
  iBytes = Request(aPath, error);
  if (!iBytes) {
    SLoger::ERROR("SLoaderBytes.OnLoadError -> " + error);
    ReportError();
    return;
  }
  ReportComplete();
}

}  // namespace SDK::LOADER
