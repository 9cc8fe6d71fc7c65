// The game's profile store started on arbitrary file contents, as every start reads it: it
// always starts, and what it leaves in the folder is a file it reads back as a record.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "CProfile.h"
#include "SDK/GAME/SFileSystem.h"
#include "SDK/GAME/SManagerProfile.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own in memory when there is one: every start syncs the file it writes.
const fs::path& Folder() {
  static const fs::path dir = [] {
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / ("tolvaran-profile-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(d);
    SDK::GAME::SFileSystem::SetFolderOverrides({d.string(), d.string(), d.string()});
    std::atexit([] { std::error_code ec; fs::remove_all(Folder(), ec); });
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = Folder();
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
  std::ofstream(dir / "GameApp.dat", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

  SDK::GAME::SFileSystem files;
  auto store = CProfile::MakeStore(&files);
  if (!store || store->GetCountStart() < 1) std::abort();
  for (auto& p : store->profiles()) {
    auto* game = dynamic_cast<CProfile*>(p.get());
    if (!game) std::abort();
    (void)game->score();
    (void)game->GetStar(0);
  }
  const SDK::GAME::SFileData written = files.GetFile("GameApp.dat", SDK::GAME::SFileSystem::FILE_OBJECT, "storage");
  const auto* j = std::get_if<nlohmann::json>(&written);
  if (!j || !SDK::GAME::QProfileRecord::FromJson(*j)) std::abort();
  return 0;
}
