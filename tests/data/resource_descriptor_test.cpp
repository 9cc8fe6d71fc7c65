/*
 * Checks the resource descriptor in the source tree by parsing its XML directly, without running
 * the resource loader over it. The tests share one document, parsed on first use and only read
 * afterwards, so they can run in any order. They compare the window sets in file order, then the
 * items of the two asset sets with their generated fonts, and last the form of each path
 * attribute. Expected tables are matched by position, so reordering the descriptor fails a test
 * even when its content is the same.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "SDK/UTIL/SObjectUtils.h"
#include "platform/Xml.h"

namespace {

pugi::xml_document& Descriptor() {
  static pugi::xml_document doc;
  // The static initializer parses once and keeps the outcome. After a failed load, each test that
  // calls this reports the failure itself and works on an empty document, whose loops run zero
  // times.
  static bool loaded = [] {
    const char* root = std::getenv("TOLVARAN_SOURCE_DIR");
    std::string path = std::string(root ? root : ".") + "/data/config/resource.xml";
    return bool(doc.load_file(path.c_str()));
  }();
  EXPECT_TRUE(loaded);
  return doc;
}

TEST(ResourceDescriptor, HoldsEveryWindowSetInFileOrder) {
  // Each row holds the class name, the ui path and the build_atlas value. An empty path also
  // matches a missing ui attribute, and "none" also matches a missing build_atlas.
  const std::vector<std::tuple<std::string, std::string, std::string>> expected = {
      {"CWndAssets1", "", "none"},
      {"CWndLoader", "config/ui/loader.xml", "load_ram"},
      {"CWndAssets2", "", "none"},
      {"CWndIntro", "config/ui/intro.xml", "save_ram"},
      {"CWndMenu", "config/ui/menu.xml", "save_ram"},
      {"CWndOptions", "config/ui/options.xml", "save_ram"},
      {"CWndChangePlayer", "config/ui/changeplayer.xml", "save_ram"},
      {"CWndNewPlayer", "config/ui/newplayer.xml", "save_ram"},
      {"CWndHighScores", "config/ui/highscores.xml", "save_ram"},
      {"CWndHowToPlay", "config/ui/howtoplay.xml", "save_ram"},
      {"CWndLevels", "config/ui/levels.xml", "save_ram"},
      {"CWndDifficulty", "config/ui/difficulty.xml", "save_ram"},
      {"CWndGame", "config/ui/game.xml", "save_ram"},
      {"CWndMenuGame", "config/ui/menugame.xml", "save_ram"},
      {"CWndResult", "config/ui/result.xml", "save_ram"},
      {"CWndRateApp", "config/ui/rate.xml", "save_ram"},
  };
  size_t i = 0;
  for (pugi::xml_node res : Descriptor().document_element().children("res")) {
    // Guards the table access below: a surplus set stops the test here, while a missing one shows
    // up in the final count.
    ASSERT_LT(i, expected.size());
    auto& [cls, ui, atlas] = expected[i++];
    EXPECT_EQ(std::string(res.attribute("id").value()), "APPLICATION.WINDOW::" + cls);
    EXPECT_EQ(res.attribute("ui").value(), ui) << cls;
    EXPECT_EQ(std::string(res.attribute("build_atlas").as_string("none")), atlas) << cls;
    // A prefix test: rfind from position 0 can only match at the start, so "CWndAssets1" gives 0
    // and "CWndLoader" gives npos.
    bool assets = cls.rfind("CWndAssets", 0) == 0;
    // The clear attribute must be present on the asset sets and absent elsewhere. Here empty()
    // means that the attribute does not exist, so its value is not checked.
    EXPECT_EQ(res.attribute("clear").empty(), !assets) << cls;
    if (!assets) EXPECT_FALSE(res.child("item")) << cls;
  }
  EXPECT_EQ(i, expected.size());
}

TEST(ResourceDescriptor, TheAssetSetsNameTheirLibrariesAndFiles) {
  auto assets2 = Descriptor().document_element().find_child_by_attribute("res", "id", "APPLICATION.WINDOW::CWndAssets2");
  std::vector<std::string> items;
  // Id and config are joined with no space between them, and missing attributes read as empty
  // text. An item with neither therefore keeps a trailing space, as the bitmapLibrary rows below
  // do.
  for (pugi::xml_node it : assets2.children("item"))
    items.push_back(std::string(it.attribute("type").value()) + " " + it.attribute("path").value() + " " +
                    it.attribute("id").value() + it.attribute("config").value());
  std::vector<std::string> want = {"bitmapLibrary files/ArtLib.zip ",
                                   "bitmapLibrary locale/[language]/TxtLib.zip ",
                                   "soundLibrary files/SndLib.zip config/audio.xml",
                                   "strings locale/[language]/strings.xml ",
                                   "xmlFile config/tutorial.xml tutorial.xml",
                                   "xmlFile config/levels/levels.xml levels.xml"};
  for (int p = 1; p <= 5; ++p)
    want.push_back("xmlFile config/levels/pack" + std::to_string(p) + ".xml pack" + std::to_string(p) + ".xml");
  EXPECT_EQ(items, want);
  EXPECT_EQ(std::string(assets2.find_child_by_attribute("item", "type", "strings").child("lang").text().get()), "en");
}

TEST(ResourceDescriptor, FourGeneratedFontsWithTheirFilters) {
  using SDK::UTIL::SObjectUtils;
  auto assets1 = Descriptor().document_element().find_child_by_attribute("res", "id", "APPLICATION.WINDOW::CWndAssets1");
  // child("item") returns the first item, so the loader's bitmap library has to stand ahead of the
  // fonts.
  EXPECT_EQ(std::string(assets1.child("item").attribute("type").value()), "bitmapLibrary");
  EXPECT_EQ(std::string(assets1.child("item").attribute("path").value()), "locale/[language]/LoaderLib.zip");
  struct Font {
    std::string id;
    int size, margin;
    std::string filters;
  };
  std::vector<Font> want = {
      {"InternationalPlayboy", 50, -4, "glow 0x000000 2 2 3 1;"},
      {"InternationalPlayboyShadow", 50, -8, "glow 0x000000 2 2 2 1;shadow 0x000000 5 5 1 0.75 5;"},
      {"InternationalPlayboyShadow", 70, -8, "glow 0x000000 2.5 2.5 2.5 1;shadow 0x000000 6 6 1 0.75 6;"},
      {"InternationalPlayboyShadow", 90, -8, "glow 0x000000 3 3 3 1;shadow 0x000000 7 7 1 0.75 7;"},
  };
  size_t i = 0;
  for (pugi::xml_node it : assets1.children("item")) {
    // Other item types are passed over without advancing i, so the table lines up with the fonts
    // alone.
    if (std::string(it.attribute("type").value()) != "bitmapFont") continue;
    ASSERT_LT(i, want.size());
    const Font& f = want[i++];
    // The fallback is the opposite of the expected value, here and for @bold, so leaving the
    // attribute out fails the test.
    EXPECT_TRUE(SObjectUtils::GetProperty(it, "@generate", false));
    EXPECT_EQ(std::string(it.attribute("name").value()), "InternationalPlayboy");
    // The custom id falls back to the font's name, so the first font may omit it, but the three
    // shadow fonts must set it.
    EXPECT_EQ(SObjectUtils::GetProperty(it, "@fontCustomID", std::string(it.attribute("name").value())), f.id);
    EXPECT_EQ(SObjectUtils::GetInt(it, "@fontSize", 12), f.size);
    EXPECT_EQ(SObjectUtils::GetInt(it, "@charMarginX", 0), f.margin);  // "-8.3" is cut toward zero
    EXPECT_FALSE(SObjectUtils::GetProperty(it, "@bold", true));
    EXPECT_EQ(std::string(it.attribute("chars").value()),
              "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM1234567890!@#$%^*()-_+=.,/:;?");
    // Filters are flattened in file order and compared as text, so "2.0" would not match "2". A
    // missing alpha reads as 1, and distance is added only when present: the glow entries end
    // after alpha, the shadow ones carry a seventh field such as 5.
    std::string filters;
    for (pugi::xml_node fl : it.children("filter")) {
      filters += std::string(fl.attribute("type").value()) + " " + fl.attribute("color").value() + " " +
                 fl.attribute("blurX").value() + " " + fl.attribute("blurY").value() + " " +
                 fl.attribute("strength").value() + " " + fl.attribute("alpha").as_string("1");
      if (!fl.attribute("distance").empty()) filters += std::string(" ") + fl.attribute("distance").value();
      filters += ";";
    }
    EXPECT_EQ(filters, f.filters) << i;
  }
  EXPECT_EQ(i, want.size());
}

TEST(ResourceDescriptor, PackagedPathsStayInsideTheDataFolder) {
  for (pugi::xpath_node n : Descriptor().select_nodes("//@path | //@ui | //@config | //@img | //@xml | //@info | //@image")) {
    std::string p = n.attribute().value();
    // An attribute that is present but empty fails too, so a set without a layout must leave ui
    // out altogether. The colon rule excludes drive letters and URL schemes, while placeholders
    // such as [language] pass.
    EXPECT_FALSE(p.empty() || p[0] == '/' || p.find("..") != std::string::npos || p.find(':') != std::string::npos) << p;
  }
}

}  // namespace
