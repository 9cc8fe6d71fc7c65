#pragma once
// The face images of a screen's button, by id from the resource registry, in the order the
// button takes them (out, over, down, disable). A missing id gives an empty face.
#include <string>
#include <vector>

#include "SDK/BUTTONS/SButtonBitmap.h"

namespace APPLICATION::OBJECT {

class CButtonFaces {
 public:
  using Faces = std::vector<SDK::BUTTONS::SButtonBitmap::Face>;
  // The four faces "<stem>_out", "<stem>_over", "<stem>_down" and "<stem>_disable".
  static Faces Stem(const std::string& aStem);
  static Faces Ids(const std::vector<std::string>& aIds);
};

}  // namespace APPLICATION::OBJECT
