#pragma once
// Folders the operating system gives the application, as SDL finds them.
#include <string>

namespace platform::sdl {

// The per-user folder for the application's private files, without a trailing slash; empty
// when the system offers none.
std::string UserStorageFolder(const std::string& aApp);

}  // namespace platform::sdl
