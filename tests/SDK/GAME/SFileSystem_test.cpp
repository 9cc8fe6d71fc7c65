/*
 * Exercises SFileSystem on real temporary folders by saving, reading and deleting files chosen by
 * name, kind and folder id. Results are checked from three sides: the returned value, the bytes on
 * disk read without SFileSystem, and the recorded log lines. Expected failures are not exceptions:
 * a save returns false, a read gives the empty variant alternative, and an error line gives the
 * reason. The later tests cover replacement through a temporary file and names that would lead out
 * of their folder.
 */
#include "SDK/GAME/SFileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ShellFixture.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using SDK::DEBUG::SLoger;
using SDK::GAME::ByteArray;
using SDK::GAME::SFileData;
using SDK::GAME::SFileSystem;
using testing_support::LogRecorder;
using testing_support::TempFileSystemFolders;
using testing_support::TempFolder;

// Member order matters: dirs and log are built before files, so the folders and the recorder are
// in place when SFileSystem is constructed, and they outlive it.
class FileSystemTest : public ::testing::Test {
 protected:
  TempFileSystemFolders dirs;
  LogRecorder log;
  SFileSystem files;

  bool SaveText(const std::string& name, const std::string& text, bool asNew = true, const std::string& dir = "storage") {
    return files.SaveToFile(name, "text", text, asNew, dir);
  }
  // Reads the disk directly, so that a mistake made the same way in saving and loading cannot
  // cancel itself out.
  std::string Stored(const std::string& name) { return TempFolder::Read(dirs.storage() + "/" + name); }
  // Counts error lines since the log was last cleared; each comparison adds 1 or 0.
  size_t Errors() const {
    size_t n = 0;
    for (auto& l : log.lines) n += l.channel == SLoger::Channel::Error;
    return n;
  }
};

TEST_F(FileSystemTest, FolderIdsChooseTheFolderAndUnknownIdsMeanStorage) {
  EXPECT_EQ(files.applicationPath(), dirs.app());
  EXPECT_EQ(files.storagePath(), dirs.storage());
  EXPECT_EQ(files.documentsPath(), dirs.doc());
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "SFileSystem -> storagePath: " + dirs.storage()));

  // "sd" and the empty id match no folder and fall back to storage. The id is also part of the
  // file name, as in f_sd.txt or f_.txt, so the three cases that end in storage do not overwrite
  // each other.
  const struct {
    std::string id, folder;
  } cases[] = {{"app", dirs.app()}, {"storage", dirs.storage()}, {"doc", dirs.doc()},
               {"sd", dirs.storage()}, {"", dirs.storage()}};
  for (auto& c : cases) {
    SCOPED_TRACE("id \"" + c.id + "\"");
    ASSERT_TRUE(SaveText("f_" + c.id + ".txt", c.id, true, c.id));
    EXPECT_EQ(TempFolder::Read(c.folder + "/f_" + c.id + ".txt"), c.id);
    EXPECT_EQ(std::get<std::string>(files.GetFile("f_" + c.id + ".txt", "text", c.id)), c.id);
  }
}

TEST_F(FileSystemTest, AppendsToAnExistingFileAndReplacesOnNewFile) {
  // With asNew false the text is appended: "ab" and then "c" give "abc". With asNew true the old
  // content goes, leaving "z".
  ASSERT_TRUE(SaveText("log.txt", "ab", false));  // missing file: created
  ASSERT_TRUE(SaveText("log.txt", "c", false));
  EXPECT_EQ(Stored("log.txt"), "abc");
  ASSERT_TRUE(SaveText("log.txt", "z", true));
  EXPECT_EQ(Stored("log.txt"), "z");
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "--- SaveToFile [log.txt] ---"));
  EXPECT_TRUE(log.Has(SLoger::Channel::Log, "Save to -> " + dirs.storage() + "/log.txt"));
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(FileSystemTest, TextIsWrittenAsBareUtf8) {
  ASSERT_TRUE(SaveText("e.txt", "\xC3\xA9"));
  EXPECT_EQ(Stored("e.txt"), "\xC3\xA9");
  EXPECT_EQ(std::get<std::string>(files.GetFile("e.txt", "text", "storage")), "\xC3\xA9");
  // Reading the same file as bytes gives exactly two, so neither a byte order mark nor a length
  // prefix was written.
  EXPECT_EQ(std::get<ByteArray>(files.GetFile("e.txt", "bytes", "storage")), (ByteArray{0xC3, 0xA9}));
}

TEST_F(FileSystemTest, BytesAndObjectsReadBackUnchanged) {
  ByteArray all(256);
  // Covers each value from 0 to 255, so stopping at a zero byte or translating line ends would
  // show up.
  for (int i = 0; i < 256; ++i) all[i] = std::uint8_t(i);
  ASSERT_TRUE(files.SaveToFile("b.bin", "bytes", all, true, "storage"));
  EXPECT_EQ(std::get<ByteArray>(files.GetFile("b.bin", "bytes", "storage")), all);

  // The values are ones a careless round trip would change. 9007199254740993 is 2^53 + 1, which a
  // double cannot hold and would turn into ...992. The quotes and newline need escaping, and the
  // empty key, array and object must not be dropped.
  nlohmann::json tree = {{"name", "Ana \"x\"\n"},
                         {"n", -7},
                         {"big", 9007199254740993LL},
                         {"r", 0.1},
                         {"on", true},
                         {"none", nullptr},
                         {"list", {1, "two", {{"k", false}}, nlohmann::json::array()}},
                         {"", nlohmann::json::object()}};
  ASSERT_TRUE(files.SaveToFile("o.dat", "object", tree, true, "storage"));
  EXPECT_EQ(std::get<nlohmann::json>(files.GetFile("o.dat", "object", "storage")), tree);
}

TEST_F(FileSystemTest, RefusedSavesLeaveTheFileAndLogTheirError) {
  ASSERT_TRUE(SaveText("keep.txt", "old"));
  // The kind has to agree with the type held in data: "bytes" needs a ByteArray and "text" a
  // string. The cases ask for a new file, so the checks must come before the old content is
  // touched, or "old" would be lost.
  const struct {
    std::string name, kind;
    SFileData data;
    std::string error;
  } cases[] = {
      {"", "text", std::string("x"), "SFileStream.SaveToFile -> aFileName = \"\""},
      {"keep.txt", "text", std::monostate{}, "SFileStream.SaveToFile -> data is null"},
      {"keep.txt", "bytes", std::string("x"), "SFileStream.SaveToFile -> data is not ByteArray"},
      {"keep.txt", "text", ByteArray{1}, "SFileStream.SaveToFile -> data is not String"},
      {"keep.txt", "xml", std::string("x"), "SFileStream.SaveToFile -> aTypeFile -> xml, not found"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_FALSE(files.SaveToFile(c.name, c.kind, c.data, true, "storage"));
    EXPECT_TRUE(log.Has(SLoger::Channel::Error, c.error));
  }
  EXPECT_EQ(Stored("keep.txt"), "old");
}

TEST_F(FileSystemTest, FailedReadsGiveNull) {
  EXPECT_TRUE(std::holds_alternative<std::monostate>(files.GetFile("none.txt", "text", "storage")));
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "SFileStream.GetFile -> " + dirs.storage() + "/none.txt -> not found"));

  EXPECT_TRUE(std::holds_alternative<std::monostate>(files.GetFile("", "text", "storage")));
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "SFileStream.GetFile -> aFileName = []"));

  // The array and the object are never closed, so parsing fails and no partial tree is returned.
  ASSERT_TRUE(SaveText("bad.dat", "{\"a\": [1, 2"));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(files.GetFile("bad.dat", "object", "storage")));
  // Past the depth limit an object is refused: copying or writing it would overflow the stack.
  ASSERT_TRUE(SaveText("deep.dat", std::string(100000, '[') + std::string(100000, ']')));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(files.GetFile("deep.dat", "object", "storage")));
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "SFileStream.GetFile -> " + dirs.storage() + "/deep.dat holds no readable object"));
  // The file exists this time, so the unknown kind alone causes the refusal.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(files.GetFile("bad.dat", "xml", "storage")));
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "SFileStream.GetFile -> aTypeFile -> xml, not found"));

  // A folder exists under this name but has no content to read as a file. Both kinds must give
  // null, since an empty string or buffer would look like an empty file.
  fs::create_directories(dirs.storage() + "/adir");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(files.GetFile("adir", "text", "storage")));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(files.GetFile("adir", "bytes", "storage")));  // not a short buffer
  EXPECT_TRUE(log.HasContaining(SLoger::Channel::Error, "SFileStream.GetFile -> cannot read"));
}

TEST_F(FileSystemTest, SaveCreatesSubFoldersAndReportsPlatformFailures) {
  ASSERT_TRUE(SaveText("textures/a.b/0.xml", "<x/>"));
  EXPECT_TRUE(fs::is_directory(dirs.storage() + "/textures/a.b"));
  EXPECT_EQ(Stored("textures/a.b/0.xml"), "<x/>");

  // A folder where the file should be: the platform refuses, nothing is thrown.
  EXPECT_FALSE(SaveText("textures", "x"));
  EXPECT_TRUE(log.HasContaining(SLoger::Channel::Error, "SFileStream.SaveToFile -> cannot rename"));
  // Here a regular file stands where a parent folder is needed, so the sub-folder cannot be made
  // and that file stays as it was.
  EXPECT_FALSE(SaveText("textures/a.b/0.xml/deeper", "x"));
  EXPECT_EQ(Stored("textures/a.b/0.xml"), "<x/>");
}

TEST_F(FileSystemTest, DeleteRemovesAndIgnoresMissingFiles) {
  ASSERT_TRUE(SaveText("d.txt", "x"));
  files.DeleteFile("d.txt", "storage");
  EXPECT_FALSE(fs::exists(dirs.storage() + "/d.txt"));
  // Deleting twice, or in a folder that never existed, already has the wanted result and logs no
  // error. An empty name is an error, because it names no file.
  files.DeleteFile("d.txt", "storage");
  files.DeleteFile("never/was.txt", "storage");
  EXPECT_EQ(Errors(), 0u);
  files.DeleteFile("", "storage");
  EXPECT_TRUE(log.Has(SLoger::Channel::Error, "SFileStream.DeleteFile -> aFileName = []"));
}

TEST_F(FileSystemTest, ReplacingSaveLeavesNoTemporaryFiles) {
  // The planted name has the form of a temporary file for p.dat, and the next save of p.dat must
  // clear it away.
  TempFolder::Write(dirs.storage() + "/.p.dat.tmp.abc123", "left by a killed save");
  // The sizes shrink from 3000 to 2000 to 1000, so bytes left over from a longer version would
  // make the final size wrong.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(SaveText("p.dat", std::string(1000 * (3 - i), 'x')));
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dirs.storage())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"p.dat"});
  EXPECT_EQ(Stored("p.dat").size(), 1000u);
}

// Names must stay inside their folder, whatever links lie in the way.
TEST_F(FileSystemTest, NamesLeavingTheFolderAreRefused) {
  TempFolder outside;
  TempFolder::Write(outside / "secret.txt", "outside");
  fs::create_directories(dirs.storage() + "/in");
  fs::create_symlink(outside.path(), dirs.storage() + "/out");
  fs::create_symlink(outside / "secret.txt", dirs.storage() + "/secret.txt");
  fs::create_symlink(outside / "ghost.txt", dirs.storage() + "/ghost.txt");  // broken link
  fs::create_symlink(dirs.storage() + "/in", dirs.storage() + "/inner");    // stays inside

  // The names try different ways out: an absolute path, ".." at the start or after a folder, a
  // linked folder and a linked file. Writing through the broken link would create ghost.txt
  // outside. "in/../../x.txt" enters in, returns to storage and then climbs above it. "./" names
  // the folder itself and no file.
  const std::string refused[] = {outside / "secret.txt", "../x.txt", "in/../../x.txt", "out/secret.txt",
                                 "secret.txt",           "ghost.txt", "inner/../../x.txt", "./"};
  for (auto& name : refused) {
    SCOPED_TRACE(name);
    log.lines.clear();
    EXPECT_FALSE(SaveText(name, "overwritten"));
    EXPECT_FALSE(SaveText(name, "appended", false));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(files.GetFile(name, "text", "storage")));
    files.DeleteFile(name, "storage");
    // One error for each of the four calls: replace, append, read and delete. The log was cleared
    // for this name, so earlier rounds do not count.
    EXPECT_EQ(Errors(), 4u);
    EXPECT_TRUE(log.HasContaining(SLoger::Channel::Error, "refused"));
  }
  EXPECT_EQ(TempFolder::Read(outside / "secret.txt"), "outside");
  EXPECT_FALSE(fs::exists(outside / "ghost.txt"));
  EXPECT_FALSE(fs::exists(outside / "x.txt"));

  // Links are not refused as such: inner leads to a folder within storage, so the file arrives in
  // in/ok.txt.
  ASSERT_TRUE(SaveText("inner/ok.txt", "fine"));
  EXPECT_EQ(Stored("in/ok.txt"), "fine");
}

}  // namespace
