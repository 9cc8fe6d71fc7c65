/*
 * Locates the application's data folder and reads whole files from it. Read checks the name before
 * touching the disk, then the file's kind and size, and hands back a shared buffer or null with a
 * reason.
 */
#include "SDK/LOADER/SPackagedFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace SDK::LOADER {

namespace {
// The initialiser runs once, on first use, so a later change of the environment variable has no
// effect; SetAppFolder replaces the stored value.
std::string& Folder() {
  static std::string folder = [] {
    if (const char* env = std::getenv("TOLVARAN_DATA_DIR"); env && *env) return std::string(env);
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::string("data");
    return (exe.parent_path() / "data").string();
  }();
  return folder;
}
}  // namespace

const std::string& SPackagedFiles::AppFolder() { return Folder(); }
void SPackagedFiles::SetAppFolder(const std::string& aFolder) { Folder() = aFolder; }

bool SPackagedFiles::IsConfined(const std::string& aPath) { return SAssetLibrary::IsSafeName(aPath); }

Bytes SPackagedFiles::Read(const std::string& aPath, std::string* error) {
  auto fail = [&](const std::string& why) -> Bytes {
    if (error) *error = why;
    return nullptr;
  };
  if (!IsConfined(aPath)) return fail("path refused [" + aPath + "]");
  std::filesystem::path full = std::filesystem::path(AppFolder()) / aPath;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(full, ec)) return fail("file not found [" + aPath + "]");
  auto size = std::filesystem::file_size(full, ec);
  // A file of exactly 512 MiB is still accepted.
  if (ec || size > MAX_FILE_BYTES) return fail("file too large [" + aPath + "]");
  std::ifstream in(full, std::ios::binary);
  auto buf = std::make_shared<std::vector<uint8_t>>(size_t(size));
  // An empty file skips the read and gives an empty but non-null buffer, which callers can tell
  // from a failure.
  if (size && !in.read(reinterpret_cast<char*>(buf->data()), std::streamsize(size)))
    return fail("file unreadable [" + aPath + "]");
  return buf;
}

}  // namespace SDK::LOADER
