/*
 * Copies the folder path that SDL allocates into a string, stripping trailing slashes but leaving
 * a lone one.
 */
#include "platform/sdl/Folders.h"

#include <SDL.h>

#include <memory>

namespace platform::sdl {

std::string UserStorageFolder(const std::string& aApp) {
  std::unique_ptr<char, decltype(&SDL_free)> p(SDL_GetPrefPath("", aApp.c_str()), &SDL_free);
  if (!p) return {};
  std::string s = p.get();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace platform::sdl
