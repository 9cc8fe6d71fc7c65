#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when
// the holder goes; and file system folders pointed into it for the tests' lifetime.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "SDK/GAME/SFileSystem.h"

namespace testing_support {

class TempFolder {
 public:
  TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tolvaran-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    iPath = tmpl;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(iPath, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return iPath; }
  std::string operator/(const std::string& name) const { return (iPath / name).string(); }

  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void Write(const std::string& file, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }

 private:
  std::filesystem::path iPath;
};

// The three folders of every SFileSystem made while this lives, inside one temp folder.
class TempFileSystemFolders {
 public:
  TempFileSystemFolders() {
    SDK::GAME::SFileSystem::SetFolderOverrides({root / "app", root / "storage", root / "doc"});
  }
  ~TempFileSystemFolders() { SDK::GAME::SFileSystem::ClearFolderOverrides(); }
  std::string app() const { return root / "app"; }
  std::string storage() const { return root / "storage"; }
  std::string doc() const { return root / "doc"; }
  TempFolder root;
};

}  // namespace testing_support
