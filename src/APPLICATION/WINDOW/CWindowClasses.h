#pragma once
// Every window class of the game, found by its qualified name, which is also the id of the
// window's resource set ("APPLICATION.WINDOW::CWndMenu").
#include <string_view>
#include <vector>

#include "platform/Object.h"

namespace APPLICATION::WINDOW {

const std::vector<const platform::ClassInfo*>& WindowClasses();
// Null when no window class has that name.
const platform::ClassInfo* FindWindowClass(std::string_view aQualifiedName);

}  // namespace APPLICATION::WINDOW
