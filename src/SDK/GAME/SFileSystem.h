#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace SDK::GAME {

using ByteArray = std::vector<std::uint8_t>;
// A value handed to or read from a file: none, a byte buffer, a text or an object tree.
using SFileData = std::variant<std::monostate, ByteArray, std::string, nlohmann::json>;

// Local files of the device in three folders. Every operation opens, works on and closes
// its file before it returns. Names stay inside their folder: absolute names, ".." and
// symbolic links that lead out are refused. A replacing save goes through a temporary file
// in the same folder and a rename, so a crash leaves the old file or the new one.
class SFileSystem {
 public:
  inline static const std::string DIR_APPLICATION = "app";
  inline static const std::string DIR_STORAGE = "storage";
  inline static const std::string DIR_DOCUMENTS = "doc";
  inline static const std::string FILE_BYTE = "bytes";
  inline static const std::string FILE_OBJECT = "object";
  inline static const std::string FILE_TEXT = "text";

  // Folders come from, in order: SetFolderOverrides, the environment (TOLVARAN_STORAGE_DIR,
  // TOLVARAN_DOC_DIR), then the platform; "app" is the loader's packaged-files folder.
  SFileSystem();

  bool SaveToFile(const std::string& aFileName, const std::string& aTypeFile, const SFileData& aData, bool asNewFile,
                  const std::string& aDirID);
  // Why the last save failed, as its error line gives it; empty after a save that worked.
  const std::string& lastError() const { return iLastError; }
  SFileData GetFile(const std::string& aFileName, const std::string& aTypeFile, const std::string& aDirID);
  void DeleteFile(const std::string& aFileName, const std::string& aDirID);
  // Renames the file to "<name>.bad-<n>" beside it, never over an existing file; gives the
  // new name, or an empty text when the file could not be moved.
  std::string KeepAside(const std::string& aFileName, const std::string& aDirID);
  bool Exists(const std::string& aFileName, const std::string& aDirID) const;

  const std::string& storagePath() const { return iStoragePath; }
  const std::string& applicationPath() const { return iApplicationPath; }
  const std::string& documentsPath() const { return iDocumentsPath; }

  // Folders for instances made afterwards; an empty text keeps the usual source. Tests
  // point them at temporary folders.
  struct Folders {
    std::string app, storage, doc;
  };
  static void SetFolderOverrides(const Folders& f) { sOverrides = f; }
  static void ClearFolderOverrides() { sOverrides = {}; }

 private:
  const std::string& FolderOf(const std::string& aDirID) const;
  struct Resolved {
    std::string path;   // where the file really lies, inside the folder
    std::string error;  // set when the name may not be used
  };
  static Resolved Resolve(const std::string& folder, const std::string& aFileName);

  std::string iApplicationPath, iStoragePath, iDocumentsPath;
  std::string iLastError;
  static Folders sOverrides;
};

}  // namespace SDK::GAME
