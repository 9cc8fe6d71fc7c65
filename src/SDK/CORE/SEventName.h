#pragma once
#include <string>

#include "platform/Events.h"
#include "platform/Object.h"
#include "platform/gpu/DisplayObject.h"

namespace SDK::CORE {

struct SEventName {
  inline static const std::string ADDED_TO_STAGE = platform::gpu::ADDED_TO_STAGE;
  inline static const std::string REMOVED_FROM_STAGE = platform::gpu::REMOVED_FROM_STAGE;
  inline static const std::string MOUSE_DOWN = "SEventName.MOUSE_DOWN";
  inline static const std::string MOUSE_UP = "SEventName.MOUSE_UP";
  inline static const std::string MOUSE_MOVE = "SEventName.MOUSE_MOVE";
  inline static const std::string MOUSE_CLICK = "SEventName.MOUSE_CLICK";
  inline static const std::string ROLL_OUT = "SEventName.ROLL_OUT";
  inline static const std::string ROLL_OVER = "SEventName.ROLL_OVER";

  static bool IsPointerType(const std::string& type) {
    return type == MOUSE_DOWN || type == MOUSE_UP || type == MOUSE_MOVE || type == MOUSE_CLICK || type == ROLL_OUT ||
           type == ROLL_OVER;
  }
};

// A display-list event with a payload. The roll listeners of a container receive one whose
// param is the new roll state (true over, false out).
struct SEvent : platform::Event {
  explicit SEvent(const std::string& type, platform::SValue aParam = {}, bool bubbles = false, bool cancelable = false)
      : platform::Event(type, bubbles), param(std::move(aParam)), cancelable(cancelable) {}
  platform::SValue param;
  bool cancelable;
};

}  // namespace SDK::CORE
