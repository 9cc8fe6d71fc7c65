#pragma once
#include <string_view>

namespace SDK::ANIMATORS {

// Opt-in for objects whose numeric properties the tween engine may drive by name, beyond
// the display accessors of IDisplay. False means the object has no such property: a read
// then gives 0 and a write is dropped.
class ITweenProperties {
 public:
  virtual ~ITweenProperties() = default;
  virtual bool GetTweenProperty(std::string_view name, double& out) const = 0;
  virtual bool SetTweenProperty(std::string_view name, double value) = 0;
};

}  // namespace SDK::ANIMATORS
