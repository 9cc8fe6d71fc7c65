/*
 * Saves, reads, deletes and sets aside files below three base folders that are chosen when the
 * object is made. Each operation picks a folder with FolderOf and passes the name through Resolve,
 * which gives a real path inside that folder or a reason for refusal. Saving turns the value into
 * bytes first, then either appends to the existing file or replaces it through a synced temporary
 * file. Failures are logged and returned as false or an empty value, and a failed save also leaves
 * its reason in iLastError.
 */
#include "SDK/GAME/SFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "SDK/DEBUG/SLoger.h"
#include "SDK/LOADER/SPackagedFiles.h"
#include "SDK/UTIL/SObjectUtils.h"
#include "platform/Platform.h"

namespace fs = std::filesystem;
using SDK::DEBUG::SLoger;

namespace SDK::GAME {

SFileSystem::Folders SFileSystem::sOverrides;

namespace {

// An unset variable and an empty one look the same to the callers, which then move on to the next
// source.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// A lone "/" is kept, so the root folder does not turn into an empty path.
std::string StripSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

// The packaged files are the loader's: one place decides where they lie.
std::string PlatformAppFolder() { return StripSlash(SDK::LOADER::SPackagedFiles::AppFolder()); }

std::string PlatformStorageFolder() {
  auto* system = platform::Platform::Current();
  std::string s = system ? system->UserStorageFolder("Tolvaran") : std::string();
  if (!s.empty()) return s;
  return StripSlash(Env("HOME")) + "/.local/share/Tolvaran";
}

// The XDG documents folder: $XDG_DOCUMENTS_DIR, then user-dirs.dirs, then ~/Documents.
std::string PlatformDocumentsFolder() {
  std::string home = StripSlash(Env("HOME"));
  if (auto d = Env("XDG_DOCUMENTS_DIR"); !d.empty()) return StripSlash(d);
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty()) config = home + "/.config";
  std::ifstream in(config + "/user-dirs.dirs");
  for (std::string line; std::getline(in, line);) {
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    // The key must start the line, so a commented-out or indented entry is passed over.
    if (line.rfind(key, 0) != 0) continue;
    std::string v = line.substr(key.size());
    if (auto q = v.find('"'); q != std::string::npos) v.resize(q);
    // With home "/home/u", the value "$HOME/Docs" loses its first five characters and becomes
    // "/home/u/Docs".
    if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
    // A relative or empty value is ignored and the search goes on with the next line.
    if (!v.empty() && v[0] == '/') return StripSlash(v);
  }
  return home + "/Documents";
}

// The first non-empty source wins: the override, then the environment variable, then the platform
// function, which is not called unless it is needed. A null env means the folder has no variable.
std::string Pick(const std::string& override, const char* env, std::string (*platform)()) {
  if (!override.empty()) return StripSlash(override);
  if (auto e = env ? Env(env) : std::string(); !e.empty()) return StripSlash(e);
  return platform();
}

// Compares whole path components, not characters: "/data/ab" is not inside "/data/a", although the
// text begins the same. The root itself counts as inside.
bool IsInside(const fs::path& p, const fs::path& root) {
  auto r = root.begin(), i = p.begin();
  for (; r != root.end(); ++r, ++i)
    if (i == p.end() || *i != *r) return false;
  return true;
}

// Reads errno, so call it directly after the failing call, before anything else can change the
// value.
std::string Errno(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// Owns a file descriptor.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  // Clears fd first so that the destructor does not close the same number again, by when it could
  // belong to another file. The result matters because close may be the first call to report a
  // write error.
  bool Close() {
    int f = fd;
    fd = -1;
    return ::close(f) == 0;
  }
};

// A write may take fewer bytes than asked: if 4 of 10 are taken, the loop goes on with the
// remaining 6. An interrupted call is simply repeated.
bool WriteAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += w;
    n -= size_t(w);
  }
  return true;
}

// A rename changes the folder, so the folder is synced too for the new name to survive a power
// loss. Failure is ignored, as the file's own content is already synced.
void SyncFolder(const fs::path& dir) {
  int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d >= 0) {
    ::fsync(d);
    ::close(d);
  }
}

// Writes the bytes to a temporary file beside the target, syncs it, renames it over the
// target and syncs the folder, so the target is always either the old or the new file.
bool ReplaceFile(const fs::path& target, const std::string& bytes, std::string& error) {
  const fs::path dir = target.parent_path();
  // For "save.dat" the prefix is ".save.dat.tmp.", which ties leftover temporaries to this one
  // target.
  const std::string prefix = "." + target.filename().string() + ".tmp.";
  std::error_code ec;
  // Temporaries left by an earlier save that was cut short.
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->path().filename().string().rfind(prefix, 0) == 0) fs::remove(it->path(), ec);

  std::string tmp = (dir / (prefix + "XXXXXX")).string();
  // mkostemp overwrites the six X's in tmp, so the later rename and unlink use the name really
  // created. It makes the file readable by its owner alone, hence the mode change below.
  Fd f(::mkostemp(tmp.data(), O_CLOEXEC));
  if (f.fd < 0) {
    error = Errno("cannot create", tmp);
    return false;
  }
  ::fchmod(f.fd, 0644);
  bool ok = WriteAll(f.fd, bytes.data(), bytes.size());
  if (!ok) error = Errno("cannot write", tmp);
  // The data must be on disk before the rename; otherwise a crash could leave the target's name on
  // an incomplete file.
  if (ok && ::fsync(f.fd) != 0) ok = false, error = Errno("cannot sync", tmp);
  // Close runs even after an earlier failure, and testing ok afterwards keeps the first error
  // instead of replacing it.
  if (!f.Close() && ok) ok = false, error = Errno("cannot close", tmp);
  if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) ok = false, error = Errno("cannot rename to", target.string());
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  SyncFolder(dir);
  return true;
}

// Writes in place, without a temporary file. There is no O_CREAT, so the target must exist.
// Resolve has already followed permitted links, so O_NOFOLLOW refuses a link that takes the file's
// place afterwards.
bool AppendFile(const fs::path& target, const std::string& bytes, std::string& error) {
  Fd f(::open(target.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
  if (f.fd < 0) {
    error = Errno("cannot open", target.string());
    return false;
  }
  if (!WriteAll(f.fd, bytes.data(), bytes.size())) {
    error = Errno("cannot write", target.string());
    return false;
  }
  if (::fsync(f.fd) != 0 || !f.Close()) {
    error = Errno("cannot close", target.string());
    return false;
  }
  return true;
}

// Reads the whole file; false with the error when opening or reading fails, `out` then
// holding what was read so far.
bool ReadAll(const fs::path& p, std::string& out, std::string& error) {
  Fd f(::open(p.c_str(), O_RDONLY | O_CLOEXEC));
  if (f.fd < 0) {
    error = Errno("cannot open", p.string());
    return false;
  }
  char buf[65536];
  for (;;) {
    ssize_t r = ::read(f.fd, buf, sizeof buf);
    if (r == 0) return true;
    if (r < 0) {
      if (errno == EINTR) continue;
      error = Errno("cannot read", p.string());
      return false;
    }
    out.append(buf, size_t(r));
  }
}

// Gives JSON text for each kind of value. The bytes 1 and 2 become "[1,2]", so reading them back
// as an object gives an array of numbers, not a ByteArray.
std::string Serialise(const SFileData& d) {
  if (auto* j = std::get_if<nlohmann::json>(&d)) return j->dump();
  if (auto* s = std::get_if<std::string>(&d)) return nlohmann::json(*s).dump();
  if (auto* b = std::get_if<ByteArray>(&d)) return nlohmann::json(*b).dump();
  return "null";
}

}  // namespace

// Overrides and environment are read once here, so later changes do not move an existing instance.
// The application folder has no environment variable.
SFileSystem::SFileSystem()
    : iApplicationPath(Pick(sOverrides.app, nullptr, PlatformAppFolder)),
      iStoragePath(Pick(sOverrides.storage, "TOLVARAN_STORAGE_DIR", PlatformStorageFolder)),
      iDocumentsPath(Pick(sOverrides.doc, "TOLVARAN_DOC_DIR", PlatformDocumentsFolder)) {
  SLoger::LOG("SFileSystem -> applicationPath: " + iApplicationPath, true);
  SLoger::LOG("SFileSystem -> storagePath: " + iStoragePath, true);
  SLoger::LOG("SFileSystem -> documentsPath: " + iDocumentsPath, true);
}

// An unknown folder ID is not an error; it means the storage folder.
const std::string& SFileSystem::FolderOf(const std::string& aDirID) const {
  if (aDirID == DIR_APPLICATION) return iApplicationPath;
  if (aDirID == DIR_DOCUMENTS) return iDocumentsPath;
  return iStoragePath;
}

// Walks the name part by part from the folder's real path, checking each link on the way. Callers
// must rule out an empty name first, because front() needs a character. Parts that do not exist
// yet are accepted, so a save can create them.
SFileSystem::Resolved SFileSystem::Resolve(const std::string& folder, const std::string& aFileName) {
  if (aFileName.front() == '/') return {{}, "absolute name refused: " + aFileName};
  if (aFileName.find('\0') != std::string::npos) return {{}, "name with a NUL refused"};
  std::error_code ec;
  // The root has its own links resolved, because link targets found below are real paths and are
  // compared with it.
  fs::path root = fs::weakly_canonical(folder, ec);
  if (ec) root = fs::path(folder).lexically_normal();
  fs::path cur = root;
  size_t start = 0;
  while (start <= aFileName.size()) {
    size_t end = aFileName.find('/', start);
    if (end == std::string::npos) end = aFileName.size();
    std::string part = aFileName.substr(start, end - start);
    start = end + 1;
    // Doubled slashes and "." add nothing: "a//./b" resolves like "a/b".
    if (part.empty() || part == ".") continue;
    if (part == "..") return {{}, "name leaving its folder refused: " + aFileName};
    cur /= part;
    // symlink_status looks at the link itself; a plain status call would follow it and never
    // report a link.
    if (fs::is_symlink(fs::symlink_status(cur, ec))) {
      fs::path real = fs::canonical(cur, ec);
      if (ec) return {{}, "name through a broken link refused: " + aFileName};
      if (!IsInside(real, root)) return {{}, "name linked outside its folder refused: " + aFileName};
      // The walk goes on from the link's target, so the parts that follow are checked where they
      // really lie.
      cur = real;
    }
  }
  // Names such as "." or "./" add no part and end here, as does a link back to the root.
  if (cur == root) return {{}, "name naming the folder itself refused: " + aFileName};
  return {cur.string(), {}};
}

// Checks the name, the data and the type before touching the disk, so a bad argument leaves an
// existing file unchanged.
bool SFileSystem::SaveToFile(const std::string& aFileName, const std::string& aTypeFile, const SFileData& aData,
                             bool asNewFile, const std::string& aDirID) {
  SLoger::LOG("--- SaveToFile [" + aFileName + "] ---");
  iLastError.clear();
  auto fail = [this](const std::string& aWhy) {
    iLastError = aWhy;
    SLoger::ERROR("SFileStream.SaveToFile -> " + aWhy);
    return false;
  };
  const std::string& folder = FolderOf(aDirID);
  if (aFileName.empty()) {
    return fail("aFileName = \"" + aFileName + "\"");
  }
  if (std::holds_alternative<std::monostate>(aData)) {
    return fail("data is null");
  }
  std::string bytes;
  if (aTypeFile == FILE_BYTE) {
    auto* b = std::get_if<ByteArray>(&aData);
    if (!b) {
      return fail("data is not ByteArray");
    }
    bytes.assign(b->begin(), b->end());
  } else if (aTypeFile == FILE_TEXT) {
    auto* s = std::get_if<std::string>(&aData);
    if (!s) {
      return fail("data is not String");
    }
    bytes = *s;
  } else if (aTypeFile == FILE_OBJECT) {
    // Unlike the byte and text types, this one accepts every kind of value that is not null.
    bytes = Serialise(aData);
  } else {
    return fail("aTypeFile -> " + aTypeFile + ", not found");
  }

  SLoger::LOG("Save to -> " + folder + "/" + aFileName);
  Resolved r = Resolve(folder, aFileName);
  if (!r.error.empty()) {
    return fail(r.error);
  }
  const fs::path target = r.path;
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec) {
    return fail("cannot create " + target.parent_path().string() + ": " + ec.message());
  }
  std::string error;
  // Appending needs an existing file. With asNewFile false and no file yet, the save takes the
  // replacing path, which creates it.
  const bool append = !asNewFile && fs::exists(fs::symlink_status(target, ec));
  if (!(append ? AppendFile(target, bytes, error) : ReplaceFile(target, bytes, error))) {
    return fail(error);
  }
  return true;
}

// Every failure gives the empty variant, so callers test for std::monostate. An empty file read as
// text or bytes gives an empty value of that type instead.
SFileData SFileSystem::GetFile(const std::string& aFileName, const std::string& aTypeFile, const std::string& aDirID) {
  SLoger::LOG("--- GetFile [" + aFileName + "] ---");
  const std::string& folder = FolderOf(aDirID);
  if (aFileName.empty()) {
    SLoger::ERROR("SFileStream.GetFile -> aFileName = [" + aFileName + "]");
    return {};
  }
  const std::string shown = folder + "/" + aFileName;
  SLoger::LOG("Read from -> " + shown);
  Resolved r = Resolve(folder, aFileName);
  if (!r.error.empty()) {
    SLoger::ERROR("SFileStream.GetFile -> " + r.error);
    return {};
  }
  std::error_code ec;
  if (!fs::exists(r.path, ec)) {
    SLoger::ERROR("SFileStream.GetFile -> " + shown + " -> not found");
    return {};
  }
  if (aTypeFile != FILE_BYTE && aTypeFile != FILE_OBJECT && aTypeFile != FILE_TEXT) {
    SLoger::ERROR("SFileStream.GetFile -> aTypeFile -> " + aTypeFile + ", not found");
    return {};
  }
  std::string content, error;
  const bool ok = ReadAll(r.path, content, error);
  if (!ok) SLoger::ERROR("SFileStream.GetFile -> " + error);
  // A read that failed half-way gives nothing: a short buffer would pass for the file.
  if (!ok) return {};
  if (aTypeFile == FILE_BYTE) return ByteArray(content.begin(), content.end());
  if (aTypeFile == FILE_TEXT) return content;
  // Nested past the reader's depth limit counts as unreadable: such a tree would overflow
  // the stack when it is copied or written back.
  std::optional<nlohmann::json> j = SDK::UTIL::SObjectUtils::JsonRead(content);
  if (!j) {
    SLoger::ERROR("SFileStream.GetFile -> " + shown + " holds no readable object");
    return {};
  }
  return std::move(*j);
}

void SFileSystem::DeleteFile(const std::string& aFileName, const std::string& aDirID) {
  SLoger::LOG("--- DeleteFile [" + aFileName + "] ---");
  const std::string& folder = FolderOf(aDirID);
  if (aFileName.empty()) {
    SLoger::ERROR("SFileStream.DeleteFile -> aFileName = [" + aFileName + "]");
    return;
  }
  SLoger::LOG("Delete from -> " + folder + "/" + aFileName);
  Resolved r = Resolve(folder, aFileName);
  if (!r.error.empty()) {
    SLoger::ERROR("SFileStream.DeleteFile -> " + r.error);
    return;
  }
  std::error_code ec;
  // A file that is already gone is not an error, so deleting twice is quiet.
  if (!fs::exists(fs::symlink_status(r.path, ec))) return;
  if (!fs::remove(r.path, ec) || ec)
    SLoger::ERROR("SFileStream.DeleteFile -> cannot delete " + r.path + ": " + ec.message());
}

std::string SFileSystem::KeepAside(const std::string& aFileName, const std::string& aDirID) {
  if (aFileName.empty()) return {};
  Resolved r = Resolve(FolderOf(aDirID), aFileName);
  if (!r.error.empty()) {
    SLoger::ERROR("SFileStream.KeepAside -> " + r.error);
    return {};
  }
  // Tries the suffixes 1 to 999 in turn: if "save.bad-1" is taken, "save" becomes "save.bad-2".
  for (int n = 1; n < 1000; ++n) {
    const std::string suffix = ".bad-" + std::to_string(n);
    const std::string to = r.path + suffix;
    // RENAME_NOREPLACE makes the check and the move one step, so a file created in between is not
    // overwritten. EEXIST leads to the next number; any other error ends the attempt.
    if (::renameat2(AT_FDCWD, r.path.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
      SyncFolder(fs::path(r.path).parent_path());
      // This is the caller's name with the suffix added, not the absolute path.
      return aFileName + suffix;
    }
    if (errno != EEXIST) {
      SLoger::ERROR("SFileStream.KeepAside -> " + Errno("cannot rename", r.path));
      return {};
    }
  }
  SLoger::ERROR("SFileStream.KeepAside -> no free name beside " + r.path);
  return {};
}

// A refused name counts as absent and, unlike in the other operations, is not logged.
bool SFileSystem::Exists(const std::string& aFileName, const std::string& aDirID) const {
  if (aFileName.empty()) return false;
  Resolved r = Resolve(FolderOf(aDirID), aFileName);
  std::error_code ec;
  return r.error.empty() && fs::exists(fs::symlink_status(r.path, ec));
}

}  // namespace SDK::GAME
