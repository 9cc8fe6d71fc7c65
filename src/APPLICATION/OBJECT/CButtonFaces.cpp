/*
 * Turns picture ids into button faces, one entry per id: a null face keeps its place, so the later
 * faces do not shift to another button state.
 */
#include "APPLICATION/OBJECT/CButtonFaces.h"

#include "SDK/LOADER/SResource.h"

namespace APPLICATION::OBJECT {

CButtonFaces::Faces CButtonFaces::Ids(const std::vector<std::string>& aIds) {
  Faces faces;
  auto* res = SDK::LOADER::SResource::instance();
  for (const auto& id : aIds) faces.push_back(res ? res->GetBitmap(id) : nullptr);
  return faces;
}

CButtonFaces::Faces CButtonFaces::Stem(const std::string& aStem) {
  return Ids({aStem + "_out", aStem + "_over", aStem + "_down", aStem + "_disable"});
}

}  // namespace APPLICATION::OBJECT
