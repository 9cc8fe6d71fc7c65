#include <gtest/gtest.h>

#include "SDK/LOADER/SLoaderAssets.h"
#include "SDK/LOADER/SPackagedFiles.h"
#include "SDK/LOADER/SResource.h"
#include "ShellFixture.h"
#include "ZipFixture.h"

using namespace SDK::LOADER;
using namespace testing_support;
using SDK::DEBUG::SLoger;

namespace {

class LoaderAssetsTest : public FrameworkTest {
 protected:
  void SetUp() override {
    SResource::Initialize(800, 600, 800, 600);
    folder = ::testing::TempDir() + "loader_assets_" + std::to_string(::getpid());
    SPackagedFiles::SetAppFolder(folder);
    WriteFile(folder + "/a.xml", "<a/>");
    WriteFile(folder + "/bad.xml", "<a>");
    WriteFile(folder + "/raw.bin", "xyz");
    queue = std::make_unique<SLoaderAssets>([this] { OnDone(true); }, [this] { OnDone(false); });
  }
  void TearDown() override { SResource::ResetForTests(); }
  void OnDone(bool ok) {
    events.push_back((ok ? "ok " : "fail ") + queue->_id());
    if (onDone) {
      auto f = std::move(onDone);
      onDone = nullptr;
      f();
    }
  }
  std::string folder;
  std::unique_ptr<SLoaderAssets> queue;
  std::vector<std::string> events;
  std::function<void()> onDone;
};

TEST_F(LoaderAssetsTest, FilesAreLoadedInOrderAndRegisteredWhenAsked) {
  queue->Load(SLoaderAssets::FILE_XML, "doc", "a.xml", true, true);
  EXPECT_EQ(events, std::vector<std::string>{"ok doc"});
  EXPECT_TRUE(SResource::instance()->GetXMLFile("doc"));
  queue->Load(SLoaderAssets::FILE_BYTES, "raw", "raw.bin", true, true);  // bytes are never registered
  EXPECT_EQ(ToText(queue->GetByteArray()), "xyz");
  EXPECT_FALSE(SResource::instance()->GetRawFile("raw"));
  EXPECT_EQ(queue->GetXMLFile(), nullptr);
  EXPECT_TRUE(log.Has(SLoger::Channel::Warning, "SLoaderAssets.GetXMLFile -> now loaded type = bytes"));
  EXPECT_FALSE(queue->running());
}

TEST_F(LoaderAssetsTest, FailuresLogTheirLineAndTheQueueGoesOn) {
  struct Case {
    const char* path;
    const char* line;
  };
  for (Case c : {Case{"", "  SLoaderAssets.Error -> id = t, path = "},
                 Case{"missing.xml", "SLoaderXML.OnLoadError -> file not found [missing.xml]"},
                 Case{"bad.xml", "SLoaderXML.OnLoadError -> [bad.xml] is not well-formed XML"},
                 Case{"../a.xml", "SLoaderXML.OnLoadError -> path refused [../a.xml]"},
                 Case{"/etc/passwd", "SLoaderXML.OnLoadError -> path refused [/etc/passwd]"},
                 Case{"http://x/a.xml", "SLoaderXML.OnLoadError -> path refused [http://x/a.xml]"}}) {
    LogRecorder rec;
    events.clear();
    onDone = [this] { queue->Load(SLoaderAssets::FILE_XML, "next", "a.xml", false, false); };
    queue->Load(SLoaderAssets::FILE_XML, "t", c.path, true, true);
    // The next task, added from the error callback, ran before Load returned.
    EXPECT_EQ(events, (std::vector<std::string>{"fail t", "ok next"})) << c.path;
    EXPECT_TRUE(rec.Has(SLoger::Channel::Error, c.line) || rec.HasContaining(SLoger::Channel::Error, c.line)) << c.path;
  }
  EXPECT_FALSE(SResource::instance()->HasXMLFile("t"));
  EXPECT_THROW(queue->Load("video", "v", "a.xml", false, false), std::invalid_argument);
}

TEST_F(LoaderAssetsTest, EmbeddedDataIsFoundByIdBeforePathAndServedAtOnce) {
  auto byId = platform::ParseXml("<byId/>"), byPath = platform::ParseXml("<byPath/>");
  SLoaderAssets::AddEmbedFiles(SLoaderAssets::FILE_XML, "doc", byId);
  SLoaderAssets::AddEmbedFiles(SLoaderAssets::FILE_XML, "a.xml", byPath);
  queue->Load(SLoaderAssets::FILE_XML, "doc", "a.xml", false, false);
  EXPECT_EQ(queue->GetXMLFile(), byId);
  auto pic = platform::Bitmap::Make(3, 2);
  SLoaderAssets::AddEmbedFiles(SLoaderAssets::FILE_PICTURE, "p.png", pic);
  queue->Load(SLoaderAssets::FILE_PICTURE, "p", "p.png", false, false);
  EXPECT_EQ(queue->GetPictureFile(), pic);  // the same bitmap
  EXPECT_EQ(queue->GetMovieFile(), nullptr);
  queue->_data(byPath);
  EXPECT_EQ(std::get<platform::XmlDoc>(queue->_data()), byPath);
  queue->Load(SLoaderAssets::FILE_XML, "doc", "a.xml", false, false);
  EXPECT_EQ(std::get<platform::XmlDoc>(queue->_data()), byId);  // the override lasted one task
  SLoaderAssets::RemoveEmbedData(SLoaderAssets::FILE_XML, "doc");
  SLoaderAssets::RemoveEmbedData(SLoaderAssets::FILE_XML, "a.xml");
  SLoaderAssets::RemoveEmbedData(SLoaderAssets::FILE_PICTURE, "p.png");
}

TEST_F(LoaderAssetsTest, ATaskAddedFromACallbackStartsInsideIt) {
  SLoaderAssets::AddEmbedFiles(SLoaderAssets::FILE_BYTES, "b", std::make_shared<std::vector<uint8_t>>(1, 1));
  std::vector<std::string> seenInCallback;
  onDone = [&] {
    queue->Load(SLoaderAssets::FILE_BYTES, "p1", "b", false, false);
    seenInCallback = events;
  };
  queue->Load(SLoaderAssets::FILE_BYTES, "first", "b", false, false);
  EXPECT_EQ(seenInCallback, (std::vector<std::string>{"ok first", "ok p1"}));
  EXPECT_FALSE(queue->running());
  SLoaderAssets::RemoveEmbedData(SLoaderAssets::FILE_BYTES, "b");
}

TEST_F(LoaderAssetsTest, LibrariesAndPicturesLoadAsLibraryObjects) {
  WriteFile(folder + "/lib.zip",
            ToText(MakeZip({{"library.xml", LibraryXml({{"a", "bitmap", "a.png"}})}, {"a.png", Png(2, 2, 0xFFFFFFFF)}})));
  WriteFile(folder + "/pic.png", Png(5, 4, 0xFF000000));
  WriteFile(folder + "/trunc.zip", ToText(MakeZip({{"library.xml", "<library/>"}})).substr(0, 20));
  queue->Load(SLoaderAssets::FILE_MOVIE, "lib", "lib.zip", true, true);
  ASSERT_TRUE(queue->GetMovieFile());
  EXPECT_TRUE(queue->GetMovieFile()->Find("a"));
  EXPECT_EQ(SResource::instance()->GetMovieFile("lib"), queue->GetMovieFile());
  queue->Load(SLoaderAssets::FILE_PICTURE, "pic", "pic.png", true, true);
  EXPECT_EQ(queue->GetPictureFile()->width(), 5);
  EXPECT_TRUE(SResource::instance()->GetBitmap("pic"));
  queue->Load(SLoaderAssets::FILE_MOVIE, "t", "trunc.zip", false, false);
  EXPECT_EQ(events.back(), "fail t");
  EXPECT_TRUE(log.HasContaining(SLoger::Channel::Error, "SLoaderMovie.OnLoadError -> [trunc.zip] not a zip"));
}

// A complete callback that throws is logged and goes no further, for a file read and for a
// library or picture served from memory alike.
TEST_F(LoaderAssetsTest, AThrowingCompleteCallbackOfAMovieTaskIsLoggedAndSwallowed) {
  WriteFile(folder + "/pic.png", Png(2, 2, 0xFF000000));
  SLoaderAssets::AddEmbedFiles(SLoaderAssets::FILE_PICTURE, "mem.png", platform::Bitmap::Make(2, 2));
  SLoaderAssets::AddEmbedFiles(SLoaderAssets::FILE_MOVIE, "mem.zip",
                               SAssetLibrary::FromZip(MakeZip({{"library.xml", LibraryXml({})}})));
  for (auto [type, path] : {std::pair{SLoaderAssets::FILE_PICTURE, "pic.png"},
                            std::pair{SLoaderAssets::FILE_PICTURE, "mem.png"},
                            std::pair{SLoaderAssets::FILE_MOVIE, "mem.zip"}}) {
    LogRecorder rec;
    onDone = [] { throw std::runtime_error("boom"); };
    EXPECT_NO_THROW(queue->Load(type, "t", path, false, false)) << path;
    EXPECT_TRUE(rec.Has(SLoger::Channel::Error, "SLoaderMovie.OnLoadComplete -> call func is throw error -> boom"))
        << path;
    EXPECT_TRUE(rec.Has(SLoger::Channel::Error, std::string("id = t, path = ") + path)) << path;
  }
  SLoaderAssets::RemoveEmbedData(SLoaderAssets::FILE_PICTURE, "mem.png");
  SLoaderAssets::RemoveEmbedData(SLoaderAssets::FILE_MOVIE, "mem.zip");
}

TEST(SLoaderAssetsStatics, TypeByExtension) {
  struct Case {
    const char* path;
    const char* type;
  };
  for (Case c : {Case{"a.PNG", "pic"}, Case{"a.jpg", "pic"}, Case{"a.jpeg", ""}, Case{"a.xml", "xml"},
                 Case{"a.mp3", "sound"}, Case{"files/ArtLib.zip", "movie"}, Case{"ab", ""}})
    EXPECT_EQ(SLoaderAssets::TypeFileByExt(c.path), c.type) << c.path;
}

}  // namespace
