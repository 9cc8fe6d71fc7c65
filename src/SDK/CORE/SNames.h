/*
 * Groups the text constants for render modes and device kinds, defined inline so several sources
 * can include them.
 */
#pragma once
#include <string>

namespace SDK::CORE {

struct SNames {
  inline static const std::string RENDER_AUTO = "auto";
  inline static const std::string RENDER_BITMAP = "bitmap";
  inline static const std::string RENDER_GPU = "gpu";
  inline static const std::string DEVICE_DESKTOP = "desktop";
  inline static const std::string DEVICE_IOS = "ios";
  inline static const std::string DEVICE_ANDROID = "android";
};

}  // namespace SDK::CORE
