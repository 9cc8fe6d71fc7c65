#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Object.h"

namespace SDK::GAME {

// A key-value object that the store shares between the live profiles and its stored record.
using SKeyValue = std::shared_ptr<nlohmann::json>;
inline SKeyValue MakeKeyValue() { return std::make_shared<nlohmann::json>(nlohmann::json::object()); }

// One player: a fixed name, four numbers and a table of values by key.
class SProfile : public platform::Object {
  S_CLASS(SProfile, platform::Object, "SDK.GAME")

  static constexpr int MODE_EASY = 0;
  static constexpr int MODE_MEDIUM = 1;
  static constexpr int MODE_HARD = 2;
  static constexpr int LENGTH_UNIQUE = 3;

  explicit SProfile(std::string aNamePlayer) : iName(std::move(aNamePlayer)) {}

  const std::string& _name() const { return iName; }
  int _mode() const { return iMode; }
  void _mode(int v) { iMode = v; }
  int curLevel() const { return iCurLevel; }
  void curLevel(int v) { iCurLevel = v; }
  int curScene() const { return iCurScene; }
  void curScene(int v) { iCurScene = v; }
  virtual int score() const { return iScore; }
  virtual void score(int v) { iScore = v; }
  const SKeyValue& userData() const { return iUserData; }
  void userData(SKeyValue v) { iUserData = v ? std::move(v) : MakeKeyValue(); }

  // The stored value of the key; a missing key first takes aDefault, so the next save keeps it.
  nlohmann::json GetValue(const std::string& aName, const nlohmann::json& aDefault);
  void SetValue(const std::string& aName, const nlohmann::json& aValue) { (*iUserData)[aName] = aValue; }

  // The name with LENGTH_UNIQUE random characters, made once and kept in the table.
  std::string _nameUnique();

 private:
  std::string iName;
  int iMode = 0, iCurLevel = 0, iCurScene = 0, iScore = 0;
  SKeyValue iUserData = MakeKeyValue();
};

}  // namespace SDK::GAME
