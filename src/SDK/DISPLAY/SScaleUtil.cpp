/*
 * Enlarges or reduces an image until it covers the stage, then centres it.
 */
#include "SDK/DISPLAY/SScaleUtil.h"

#include <algorithm>

#include "SDK/CORE/SApplication.h"

namespace SDK::DISPLAY {

using CORE::SApplication;

void SScaleUtil::ScaleToStage(CORE::IDisplay& aImage) {
  double w = aImage._width(), h = aImage._height();
  if (!(w > 0) || !(h > 0)) return;
  // The larger ratio covers both axes: a 400 x 400 image on an 800 x 600 stage gets 2, not 1.5.
  aImage._scale(std::max(SApplication::STAGE_WIDTH / w, SApplication::STAGE_HEIGHT / h));
  // The size is read again because the new scale has changed it.
  aImage._x(SApplication::STAGE_WIDTH / 2 - aImage._width() / 2 - SApplication::X);
  aImage._y(SApplication::STAGE_HEIGHT / 2 - aImage._height() / 2 - SApplication::Y);
}

}  // namespace SDK::DISPLAY
