/*
 * Builds placed buttons and images from registry ids and returns null when there is nothing to
 * show, so callers need to test the result. The prefix form of Button expands to four ids and
 * hands them to the list form, which gets its faces from CButtonFaces.
 */
#include "APPLICATION/OBJECT/CFaces.h"

#include <algorithm>

#include "APPLICATION/OBJECT/CButtonFaces.h"
#include "SDK/LOADER/SResource.h"

namespace APPLICATION::OBJECT {

using SDK::BUTTONS::SButtonBitmap;
using SDK::LOADER::SResource;

platform::SRef<SButtonBitmap> CFaces::Button(const std::string& aPrefix, double aX, double aY,
                                             SDK::BUTTONS::SButton::Callback aPress) {
  return Button({aPrefix + "_out", aPrefix + "_over", aPrefix + "_down", aPrefix + "_disable"}, aX, aY,
                std::move(aPress));
}

platform::SRef<SButtonBitmap> CFaces::Button(const std::vector<std::string>& aFaceIDs, double aX, double aY,
                                             SDK::BUTTONS::SButton::Callback aPress) {
  auto faces = CButtonFaces::Ids(aFaceIDs);
  // One face is enough for a button; the missing ones stay null. An empty id list also ends here,
  // since none_of is true for an empty range.
  if (std::none_of(faces.begin(), faces.end(), [](const auto& f) { return bool(f); })) return nullptr;
  auto button = platform::Create<SButtonBitmap>(std::move(faces), std::move(aPress));
  button->Pos(aX, aY);
  return button;
}

platform::SRef<SDK::CORE::SBitmap> CFaces::Masked(const std::string& aSrc, const std::string& aMask, double aX,
                                                  double aY) {
  auto* reg = SResource::instance();
  // Without a registry the result is null and the placing is skipped.
  auto img = reg ? reg->ApplyMask(aSrc, aMask, true) : nullptr;
  if (img) {
    img->_x(aX);
    img->_y(aY);
  }
  return img;
}

platform::SRef<SDK::CORE::SBitmap> CFaces::Image(const std::string& aID, double aX, double aY) {
  auto* reg = SResource::instance();
  auto img = reg ? reg->GetBitmap(aID) : nullptr;
  if (img) {
    img->_x(aX);
    img->_y(aY);
  }
  return img;
}

}  // namespace APPLICATION::OBJECT
