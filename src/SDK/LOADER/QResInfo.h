#pragma once
#include <string>

namespace SDK::LOADER {

// One image to pack: its resource id and the library path that restricts its lookup.
struct QResInfo {
  QResInfo(std::string aResID, std::string aPath = "") : iResID(std::move(aResID)), iPath(std::move(aPath)) {}
  // The duplicate key: id and path joined without a separator.
  std::string toString() const { return iResID + iPath; }

  std::string iResID;
  std::string iPath;
};

}  // namespace SDK::LOADER
