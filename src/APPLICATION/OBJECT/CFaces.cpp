#include "APPLICATION/OBJECT/CFaces.h"

#include <algorithm>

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
  auto* reg = SResource::instance();
  if (!reg) return nullptr;
  std::vector<SButtonBitmap::Face> faces;
  for (const auto& id : aFaceIDs) faces.push_back(reg->GetBitmap(id));
  auto first = std::find_if(faces.begin(), faces.end(), [](const auto& f) { return bool(f); });
  if (first == faces.end()) return nullptr;
  // Each state gets an image of its own: a display object has one parent.
  const std::string& found = aFaceIDs[std::size_t(first - faces.begin())];
  for (auto& f : faces)
    if (!f) f = reg->GetBitmap(found);
  auto button = platform::Create<SButtonBitmap>(std::move(faces), std::move(aPress));
  button->Pos(aX, aY);
  return button;
}

platform::SRef<SDK::CORE::SBitmap> CFaces::Masked(const std::string& aSrc, const std::string& aMask, double aX,
                                                  double aY) {
  auto* reg = SResource::instance();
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
