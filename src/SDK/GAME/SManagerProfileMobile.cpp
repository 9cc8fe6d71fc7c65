/*
 * Binds the profile store to one file through the base class's storage hooks and records which
 * application version was installed first. InitializeSaver settles the file system and the file
 * name that ReadData and SaveData use, so it has to run before them. ReadData and SaveData share
 * iSaveBlocked: once an unreadable file cannot be moved aside, this object writes no more.
 */
#include "SDK/GAME/SManagerProfileMobile.h"

#include <cstdio>

#include "SDK/CORE/SApplicationMobile.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/GAME/SFileSystem.h"

#ifndef TOLVARAN_VERSION
#define TOLVARAN_VERSION "1.0.0"
#endif

using SDK::DEBUG::SLoger;

namespace SDK::GAME {

namespace {
std::optional<std::string> BuiltVersion() { return std::string(TOLVARAN_VERSION); }
}  // namespace

std::function<std::optional<std::string>()> SManagerProfileMobile::sPackageVersion = BuiltVersion;

void SManagerProfileMobile::ResetForTests() {
  sPackageVersion = BuiltVersion;
  ResetClockForTests();
}

void SManagerProfileMobile::Construct() {
  // The base goes first: InitAppVersion reads a global value and may save, which needs the stored
  // record loaded.
  SManagerProfile::Construct();
  InitAppVersion();
}

void SManagerProfileMobile::InitializeSaver(const std::string& aName) {
  // A file system given to the constructor wins over the shell's.
  if (!iFileSystem)
    if (auto* shell = dynamic_cast<SDK::CORE::SApplicationMobile*>(SDK::CORE::SApplication::sInstance))
      iFileSystem = &shell->fileSystem();
  if (!iFileSystem) SLoger::ERROR("SManagerProfileMobile -> no file system: profiles are kept in memory only");
  iFileName = aName + ".dat";
}

std::optional<QProfileRecord> SManagerProfileMobile::ReadData() {
  if (!iFileSystem) return std::nullopt;
  SFileData data = iFileSystem->GetFile(iFileName, SFileSystem::FILE_OBJECT, SFileSystem::DIR_STORAGE);
  if (auto* j = std::get_if<nlohmann::json>(&data))
    if (auto record = QProfileRecord::FromJson(*j)) return record;
  // Reached when the file is absent, is not JSON or has the wrong shape. An absent file is a plain
  // first start, so saving stays open.
  if (!iFileSystem->Exists(iFileName, SFileSystem::DIR_STORAGE)) return std::nullopt;

  // Unreadable: keep it for a later look, and start empty without writing over it.
  const std::string aside = iFileSystem->KeepAside(iFileName, SFileSystem::DIR_STORAGE);
  if (aside.empty()) {
    iSaveBlocked = true;
    SLoger::ERROR("SManagerProfileMobile.ReadData -> " + iFileName +
                  " is unreadable and cannot be moved aside: profiles are not saved in this run");
  } else {
    SLoger::ERROR("SManagerProfileMobile.ReadData -> " + iFileName + " is unreadable, kept as " + aside);
  }
  return std::nullopt;
}

bool SManagerProfileMobile::SaveData(const QProfileRecord& aData) {
  if (!iFileSystem) return true;  // kept in memory, as asked
  std::string why = "the unreadable file could not be moved aside";
  if (!iSaveBlocked) {
    if (iFileSystem->SaveToFile(iFileName, SFileSystem::FILE_OBJECT, aData.ToJson(), true, SFileSystem::DIR_STORAGE))
      return true;
    why = iFileSystem->lastError();
  }
  std::fprintf(stderr, "SManagerProfileMobile.SaveData -> %s not saved: %s\n", iFileName.c_str(), why.c_str());
  return false;
}

std::string SManagerProfileMobile::versionInstall() const {
  // A stored value that is not a string counts as the default, so InitAppVersion replaces it.
  nlohmann::json v = GetValue("version_install", VERSION_DEFAULT);
  return v.is_string() ? v.get<std::string>() : VERSION_DEFAULT;
}

void SManagerProfileMobile::InitAppVersion() {
  // An exception here is logged and start-up goes on.
  try {
    std::optional<std::string> version = sPackageVersion ? sPackageVersion() : std::nullopt;
    if (!version) return;
    iVersionCurrent = *version;
    if (iVersionCurrent.empty()) return;
    // Written only while the default stands: installed at 1.0.0 and now running 1.2.0, the store
    // keeps 1.0.0.
    if (versionInstall() == VERSION_DEFAULT) {
      SetValue("version_install", iVersionCurrent);
      SaveProfiles();
    }
    SLoger::LOG("SManagerProfileMobile.InitAppVersion -> ver.install = " + versionInstall() +
                ", ver.current = " + iVersionCurrent);
  } catch (const std::exception& e) {
    SLoger::ERROR(std::string("SManagerProfileMobile.InitAppVersion -> ") + e.what());
  }
}

}  // namespace SDK::GAME
