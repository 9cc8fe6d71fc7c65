#pragma once
// Folders the operating system gives the application.
#include <string>

namespace platform {

// The per-user folder for the application's private files, without a trailing slash; empty
// when the system offers none.
std::string UserStorageFolder(const std::string& aApp);

}  // namespace platform
