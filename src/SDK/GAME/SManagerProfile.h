#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SDK/GAME/SProfile.h"
#include "platform/Object.h"

namespace SDK::GAME {

// What the store keeps of its state: entries share the profiles' tables and the global one.
struct QProfileEntry {
  std::string name;
  int mode = 0, curLevel = 0, curScene = 0, score = 0;
  SKeyValue userData;
};
struct QProfileRecord {
  std::vector<QProfileEntry> listProfile;
  int activeProfile = -1;
  SKeyValue global;

  nlohmann::json ToJson() const;
  // Nothing when the value is not a record of this shape (a field missing or of another type).
  static std::optional<QProfileRecord> FromJson(const nlohmann::json& j);
};

// The set of players, the active one and the global values. This base keeps its record in
// memory; a subclass binds it to a file through the storage hooks.
class SManagerProfile : public platform::Object {
  S_CLASS(SManagerProfile, platform::Object, "SDK.GAME")

  using ProfileFactory = std::function<platform::SRef<SProfile>(const std::string& aName)>;

  // Made with Create<>: the start-up sequence runs in Construct(), with the subclass's hooks.
  SManagerProfile(std::string aName, ProfileFactory aClassProfile = {})
      : iName(std::move(aName)), iClassProfile(std::move(aClassProfile)) {}

  // False when the record could not be stored; the state in memory stays either way.
  bool SaveProfiles();
  void ReadProfiles();

  int indexProfile() const { return iIndex; }
  void indexProfile(int n);
  const platform::SRef<SProfile>& curProfile() const { return iCurProfile; }
  void AddProfile(const platform::SRef<SProfile>& aProfile);
  void RemoveProfile(int n);
  const std::vector<platform::SRef<SProfile>>& profiles() const { return iProfiles; }

  // The global value, or aDefault when the key is absent (nothing is stored).
  nlohmann::json GetValue(const std::string& aName, const nlohmann::json& aDefault) const;
  void SetValue(const std::string& aName, const nlohmann::json& aValue) { (*iGlobal)[aName] = aValue; }
  int GetDaysInstalled();
  int GetCountStart() const;

  const std::optional<QProfileRecord>& storedRecord() const { return iStored; }

  // Milliseconds since 1970-01-01 UTC; tests replace it.
  static std::function<double()> sNow;
  static void ResetClockForTests();

 protected:
  void Construct() override;
  virtual void InitializeSaver(const std::string& aName) { (void)aName; }
  virtual std::optional<QProfileRecord> ReadData() { return iStored; }
  virtual bool SaveData(const QProfileRecord& aData) {
    (void)aData;
    return true;
  }

 private:
  platform::SRef<SProfile> MakeProfile(const std::string& aName);
  platform::SRef<SProfile> ProfileAt(int n) const {
    return n >= 0 && n < int(iProfiles.size()) ? iProfiles[size_t(n)] : nullptr;
  }

  std::string iName;
  ProfileFactory iClassProfile;
  std::vector<platform::SRef<SProfile>> iProfiles;
  int iIndex = -1;
  platform::SRef<SProfile> iCurProfile;
  SKeyValue iGlobal = MakeKeyValue();
  std::optional<QProfileRecord> iStored;
};

}  // namespace SDK::GAME
