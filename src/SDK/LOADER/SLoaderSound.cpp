/*
 * Obtains one encoded sound, from embedded data when there is some and otherwise by requesting the
 * path, and ends a load with either a completion or an error report.
 */
#include "SDK/LOADER/SLoaderSound.h"

#include "SDK/DEBUG/SLoger.h"

namespace SDK::LOADER {

using SDK::DEBUG::SLoger;

void SLoaderSound::Load(const std::string& aID, const std::string& aPath) {
  SLoadedData e = GetEmbedData(aID, aPath);
  if (auto* s = std::get_if<std::shared_ptr<SSoundFile>>(&e); s && *s) {
    iSound = *s;
    ReportComplete();
    return;
  }
  std::string error;
  Bytes bytes;
  if (auto* b = std::get_if<Bytes>(&e); b && *b) bytes = *b;
  else bytes = Request(aPath, error);
  if (!bytes) {
    SLoger::ERROR("SLoaderSound.OnLoadError -> " + error);
    ReportError();
    return;
  }
  // The bytes are wrapped undecoded, together with their path.
  iSound = std::make_shared<SSoundFile>(SSoundFile{aPath, bytes});
  ReportComplete();
}

void SLoaderSound::Free() {
  SLoaderBase::Free();
  iSound.reset();
}

}  // namespace SDK::LOADER
