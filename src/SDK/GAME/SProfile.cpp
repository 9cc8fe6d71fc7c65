/*
 * Implements the profile's table lookup, which stores a default on a miss, and the unique name
 * built on it.
 */
#include "SDK/GAME/SProfile.h"

#include "SDK/MATH/SMath.h"

namespace SDK::GAME {

nlohmann::json SProfile::GetValue(const std::string& aName, const nlohmann::json& aDefault) {
  auto it = iUserData->find(aName);
  if (it == iUserData->end()) it = iUserData->emplace(aName, aDefault).first;
  return *it;
}

std::string SProfile::_nameUnique() {
  static const char kAlphabet[] = "0123456789qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM";
  nlohmann::json value = GetValue("name_unique", iName);
  // GetValue has just stored the bare name if the key was missing, so a value equal to iName means
  // none was made yet.
  if (value.is_string() && value.get<std::string>() != iName) return value.get<std::string>();
  std::string unique = iName;
  for (int i = 0; i < LENGTH_UNIQUE; ++i) unique += kAlphabet[SDK::MATH::SMath::randInt(0, 61)];
  SetValue("name_unique", unique);
  return unique;
}

}  // namespace SDK::GAME
