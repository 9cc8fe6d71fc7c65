#pragma once
// The pictures the game's windows draw themselves: buttons from their face ids and images
// cut out by their masks, all from the resource registry.
#include <string>
#include <vector>

#include "SDK/BUTTONS/SButtonBitmap.h"
#include "SDK/CORE/SBitmap.h"

namespace APPLICATION::OBJECT {

class CFaces {
 public:
  CFaces() = delete;

  // A button with the faces aPrefix + "_out", "_over", "_down" and "_disable" at (x, y).
  static platform::SRef<SDK::BUTTONS::SButtonBitmap> Button(const std::string& aPrefix, double aX, double aY,
                                                            SDK::BUTTONS::SButton::Callback aPress);
  // A button with these face ids in the order out, over, down, disable (CButtonFaces); null
  // when the registry has none of them.
  static platform::SRef<SDK::BUTTONS::SButtonBitmap> Button(const std::vector<std::string>& aFaceIDs, double aX,
                                                            double aY, SDK::BUTTONS::SButton::Callback aPress);
  // The image aSrc whose alpha is the red channel of aMask, clearable, at (x, y).
  static platform::SRef<SDK::CORE::SBitmap> Masked(const std::string& aSrc, const std::string& aMask, double aX,
                                                   double aY);
  // The registry's image at (x, y); null, with the registry's warning, when it lacks it.
  static platform::SRef<SDK::CORE::SBitmap> Image(const std::string& aID, double aX = 0, double aY = 0);
};

}  // namespace APPLICATION::OBJECT
