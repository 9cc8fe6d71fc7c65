#pragma once
#include <functional>
#include <optional>
#include <string>

#include "SDK/GAME/SManagerProfile.h"

namespace SDK::GAME {

class SFileSystem;

// The profile store kept in "<name>.dat" of private storage. An unreadable file is kept
// aside under another name before an empty store starts, and is never written over.
class SManagerProfileMobile : public SManagerProfile {
  S_CLASS(SManagerProfileMobile, SManagerProfile, "SDK.GAME")

  inline static const std::string VERSION_DEFAULT = "0.0.0";

  // Without a file system the one of the mobile shell is used; without a shell the store
  // only keeps its state in memory.
  SManagerProfileMobile(std::string aName, ProfileFactory aClassProfile = {}, SFileSystem* aFileSystem = nullptr)
      : SManagerProfile(std::move(aName), std::move(aClassProfile)), iFileSystem(aFileSystem) {}

  std::string versionInstall() const;
  const std::string& versionCurrent() const { return iVersionCurrent; }
  const std::string& fileName() const { return iFileName; }

  // The application's version from its package description; nothing when there is none.
  static std::function<std::optional<std::string>()> sPackageVersion;
  static void ResetForTests();

 protected:
  void Construct() override;
  void InitializeSaver(const std::string& aName) override;
  std::optional<QProfileRecord> ReadData() override;
  // A failed save also writes a line to stderr: the logger keeps nothing in the product.
  bool SaveData(const QProfileRecord& aData) override;

 private:
  void InitAppVersion();

  SFileSystem* iFileSystem;
  std::string iFileName;
  std::string iVersionCurrent = VERSION_DEFAULT;
  bool iSaveBlocked = false;  // an unreadable file could not be moved aside
};

}  // namespace SDK::GAME
