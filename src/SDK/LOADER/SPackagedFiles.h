#pragma once
// The application's packaged files (the "app" folder): where they are, and which names may
// be read from it. Names are relative, without "..", a scheme or a drive.
#include <string>

#include "SDK/LOADER/SAssetLibrary.h"

namespace SDK::LOADER {

class SPackagedFiles {
 public:
  static constexpr uint64_t MAX_FILE_BYTES = 512ull << 20;

  // The folder: TOLVARAN_DATA_DIR when set, else "data" beside the executable.
  static const std::string& AppFolder();
  static void SetAppFolder(const std::string& aFolder);
  // True when `aPath` names a file inside the folder.
  static bool IsConfined(const std::string& aPath);
  // The whole file; null with the reason in `error` when refused, missing or too large.
  static Bytes Read(const std::string& aPath, std::string* error = nullptr);
};

}  // namespace SDK::LOADER
