#pragma once
// The alignment values the text classes take (ALIGN_NONE, ALIGN_LEFT, ALIGN_CENTER,
// ALIGN_RIGHT) and what each means on the display layers.
#include "platform/TextAlign.h"

namespace SDK::TEXT {

struct STextAlign {
  static constexpr int ALIGN_NONE = 0, ALIGN_LEFT = 1, ALIGN_CENTER = 2, ALIGN_RIGHT = 3;
  // ALIGN_NONE justifies; an unknown value aligns left.
  static constexpr platform::TextAlign Of(int aAlign) {
    return aAlign == ALIGN_NONE     ? platform::TextAlign::Justify
           : aAlign == ALIGN_CENTER ? platform::TextAlign::Center
           : aAlign == ALIGN_RIGHT  ? platform::TextAlign::Right
                                    : platform::TextAlign::Left;
  }
};

}  // namespace SDK::TEXT
