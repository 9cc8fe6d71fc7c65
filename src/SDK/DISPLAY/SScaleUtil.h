#pragma once
#include "SDK/CORE/IDisplay.h"

namespace SDK::DISPLAY {

class SScaleUtil {
 public:
  // Scales an image (expected at scale 1) to cover the whole screen and centres it; what
  // overflows is cut equally on both sides. An image of no size is left as it is.
  static void ScaleToStage(CORE::IDisplay& aImage);
};

}  // namespace SDK::DISPLAY
