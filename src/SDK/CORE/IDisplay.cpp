/*
 * Reads and writes numeric display properties by name, through one table of getter and setter
 * pairs.
 */
#include "SDK/CORE/IDisplay.h"

namespace SDK::CORE {

namespace {
struct Accessor {
  std::string_view name;
  double (IDisplay::*get)() const;
  void (IDisplay::*set)(double);
};
// Getter and setter share a name; the pointer types in Accessor pick the right overload.
const Accessor kAccessors[] = {
    {"_x", &IDisplay::_x, &IDisplay::_x},
    {"_y", &IDisplay::_y, &IDisplay::_y},
    {"_scale", &IDisplay::_scale, &IDisplay::_scale},
    {"_alpha", &IDisplay::_alpha, &IDisplay::_alpha},
    {"_rotation", &IDisplay::_rotation, &IDisplay::_rotation},
    {"_width", &IDisplay::_width, &IDisplay::_width},
    {"_height", &IDisplay::_height, &IDisplay::_height},
};
const Accessor* Find(std::string_view name) {
  for (auto& a : kAccessors)
    if (a.name == name) return &a;
  return nullptr;
}
}  // namespace

// An unknown name leaves out untouched.
bool IDisplay::GetByName(std::string_view name, double& out) const {
  const Accessor* a = Find(name);
  if (!a) return false;
  // Calling through the member pointer is still a virtual call, so the object's own getter runs.
  out = (this->*(a->get))();
  return true;
}

bool IDisplay::SetByName(std::string_view name, double value) {
  const Accessor* a = Find(name);
  if (!a) return false;
  (this->*(a->set))(value);
  return true;
}

}  // namespace SDK::CORE
