// The packaged content: libraries hold the catalogue, masks and faces match their images,
// every id a layout or a screen names exists once, sound links resolve, strings exist and
// use only the glyphs the bitmap fonts are generated with.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content_paths.h"

namespace {

using content::sourcePath;

// The file member holds the path including the library's folder, ready to be opened.
struct Entry {
  std::string kind, file;
};
using Library = std::map<std::string, Entry>;

// The folders are relative to the source folder. Their closing slash is needed, since file names
// are appended directly.
const std::map<std::string, std::string> kLibraries = {
    {"LoaderLib", "assets/locale/en/LoaderLib/"},
    {"ArtLib", "assets/files/ArtLib/"},
    {"TxtLib", "assets/locale/en/TxtLib/"},
    {"SndLib", "assets/files/SndLib/"},
};

// The checks here are EXPECT because ASSERT can only be used in a function that returns void. A
// library that does not load comes back empty and then fails the entry count as well.
Library readLibrary(const std::string& name) {
  Library lib;
  pugi::xml_document doc;
  const std::string dir = sourcePath(kLibraries.at(name));
  EXPECT_TRUE(doc.load_file((dir + "library.xml").c_str())) << name;
  for (auto e : doc.document_element().children("entry")) {
    const std::string id = e.attribute("id").value();
    // This must come before the assignment below, which would silently replace the earlier entry.
    EXPECT_FALSE(lib.count(id)) << name << " lists " << id << " twice";
    lib[id] = {e.attribute("kind").value(), dir + e.attribute("file").value()};
  }
  return lib;
}

// The libraries are read on first use and then shared, so a failure inside readLibrary is reported
// by whichever test asks first.
const std::map<std::string, Library>& libraries() {
  static const std::map<std::string, Library> libs = [] {
    std::map<std::string, Library> m;
    for (auto& [name, dir] : kLibraries) m[name] = readLibrary(name);
    return m;
  }();
  return libs;
}

bool endsWith(const std::string& s, const std::string& tail) {
  // The length is compared first because the subtraction is unsigned and would wrap around for a
  // tail longer than s.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Pixel size at SCALE 1: the design size of a drawing, the header size of a PNG.
std::pair<double, double> designSize(const Entry& e) {
  if (e.kind == "drawing") {
    pugi::xml_document doc;
    // A drawing that does not load, or lacks a size attribute, gives -1, which the check for a
    // size above 0 catches.
    if (!doc.load_file(e.file.c_str())) return {-1, -1};
    auto root = doc.document_element();
    return {root.attribute("width").as_double(-1), root.attribute("height").as_double(-1)};
  }
  std::ifstream in(e.file, std::ios::binary);
  // The zeros matter: a file that cannot be opened leaves them in place and so gets the size 0 by
  // 0.
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  // A PNG header stores the width at byte 16 and the height at byte 20, highest byte first. The
  // bytes 00 00 03 20 give 3 * 256 + 32 = 800.
  auto be = [&](int o) { return double((h[o] << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3]); };
  return {be(16), be(20)};
}

// Callers use the count, which tells a missing id (0) from one held twice (2). The returned name
// is that of the last library holding the id. Sounds are not searched.
std::string imageLibraryOf(const std::string& id, int* count) {
  std::string found;
  *count = 0;
  for (const char* name : {"LoaderLib", "ArtLib", "TxtLib"})
    if (libraries().at(name).count(id)) {
      found = name;
      ++*count;
    }
  return found;
}

TEST(Content, LibrariesHoldTheirEntriesAndEveryFileReads) {
  // These counts are exact, so adding or removing an entry means changing the number here.
  const std::map<std::string, size_t> expected = {
      {"LoaderLib", 8}, {"ArtLib", 93}, {"TxtLib", 143}, {"SndLib", 19}};
  for (auto& [name, lib] : libraries()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(lib.size(), expected.at(name));
    for (auto& [id, e] : lib) {
      SCOPED_TRACE(id);
      // Ids use lower case letters, digits and underscores. rfind with position 0 tests for a
      // prefix and lets the wnd_howToPlay ids keep their capitals.
      for (char c : id)
        EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                    id.rfind("wnd_howToPlay", 0) == 0);
      // A sound has no pixel size, so its checks end here.
      if (name == "SndLib") {
        EXPECT_EQ(e.kind, "sound");
        continue;
      }
      ASSERT_TRUE(e.kind == "drawing" || e.kind == "bitmap") << e.kind;
      auto [w, h] = designSize(e);
      EXPECT_GT(w, 0) << e.file << " does not read or has no size";
      EXPECT_GT(h, 0);
    }
  }
  // the native splash shows the loader art's background picture
  EXPECT_EQ(designSize({"bitmap", sourcePath("data/game_background.png")}),
            designSize(libraries().at("LoaderLib").at("game_background")));
  int n = 0;
  for (const char* name : {"LoaderLib", "ArtLib", "TxtLib"})
    for (auto& [id, e] : libraries().at(name)) {
      // The counter is set to 0 inside the call, so n can be reused for the next id.
      imageLibraryOf(id, &n);
      EXPECT_EQ(n, 1) << id << " is in " << n << " image libraries";
    }
}

TEST(Content, MasksMatchTheirImages) {
  for (const char* name : {"LoaderLib", "ArtLib", "TxtLib"}) {
    const Library& lib = libraries().at(name);
    for (auto& [id, e] : lib) {
      if (!endsWith(id, "_m")) continue;
      SCOPED_TRACE(id);
      // the level sheet's edge mask has no image of its own: it masks the menu background
      const std::string image = id == "slider_mask_big_m" ? "bg_main_menu" : id.substr(0, id.size() - 2);
      // The image must be in the same library as its mask. Without this check, lib.at below would
      // throw.
      ASSERT_TRUE(lib.count(image)) << "mask without its image in " << name;
      EXPECT_EQ(designSize(e), designSize(lib.at(image)));
    }
  }
}

TEST(Content, ButtonsHaveAllTheirFacesOfOneSize) {
  // the buttons that lack faces by design; every other face family has all four
  const std::map<std::string, std::set<std::string>> fewer = {
      {"btn_rate", {"out", "over", "down"}}, {"btn_remind", {"out", "over", "down"}},
      {"btn_no_thank", {"out", "over", "down"}}, {"point", {"out", "over", "disable"}},
      {"slider", {"out", "over"}}, {"hg_up", {"out", "over"}},
      {"hg_down", {"out", "over"}}, {"hg_line", {"out", "over"}}};
  const std::set<std::string> all = {"out", "over", "down", "disable"};
  for (const char* name : {"ArtLib", "TxtLib"}) {
    const Library& lib = libraries().at(name);
    // Maps a stem to its faces and their sizes: "btn_rate_out" has 12 characters, less 3 for "out"
    // and 1 for the underscore, which leaves "btn_rate".
    std::map<std::string, std::map<std::string, std::pair<double, double>>> families;
    for (auto& [id, e] : lib)
      for (const std::string& f : all)
        if (endsWith(id, "_" + f)) families[id.substr(0, id.size() - f.size() - 1)][f] = designSize(e);
    for (auto& [stem, faces] : families) {
      SCOPED_TRACE(stem);
      std::set<std::string> have;
      for (auto& [f, size] : faces) {
        have.insert(f);
        // Comparing with the first face is enough, since faces equal to it are equal to one
        // another.
        EXPECT_EQ(size, faces.begin()->second) << "face " << f << " differs in size";
      }
      // The sets must match exactly: a missing face fails, and so does an extra face on a stem
      // listed in fewer, whose entry must then change.
      EXPECT_EQ(have, fewer.count(stem) ? fewer.at(stem) : all);
    }
  }
}

// Every image id the layouts name, and those the screens take by code.
std::set<std::string> namedImageIds() {
  std::set<std::string> ids;
  std::vector<std::string> layouts = {"loader", "intro", "menu", "options", "changeplayer",
                                      "newplayer", "highscores", "howtoplay", "levels",
                                      "difficulty", "game", "menugame", "result", "rate"};
  for (auto& l : layouts) {
    pugi::xml_document doc;
    const std::string path = sourcePath("data/config/ui/" + l + ".xml");
    EXPECT_TRUE(doc.load_file(path.c_str())) << path;
    // The query finds items with res or mask and elements of whatever name with image. The loop
    // below then takes whichever of the three attributes a node has.
    for (auto n : doc.select_nodes("//item[@res] | //item[@mask] | //*[@image]")) {
      for (const char* a : {"res", "mask", "image"})
        if (auto v = n.node().attribute(a)) ids.insert(v.value());
    }
  }
  // taken by the windows' code: the rate button the menu adds, the loading bar, podium
  // places, the transition overlay's and the tutorial's background
  for (const char* id : {"btn_rate_out", "btn_rate_over", "btn_rate_down", "border_loader",
                         "fill_left", "fill_middle", "fill_right", "hg_place1", "hg_place2",
                         "hg_place3", "bg_main_menu", "icon_play"})
    ids.insert(id);
  return ids;
}

TEST(Content, EveryNamedImageExistsInExactlyOneLibrary) {
  // A count of 0 means no library holds the image, and 2 or more means the id is ambiguous.
  for (const std::string& id : namedImageIds()) {
    int n = 0;
    imageLibraryOf(id, &n);
    EXPECT_EQ(n, 1) << id;
  }
}

TEST(Content, DescriptorNamesLayoutsAndLibrariesThatExist) {
  const std::string path = sourcePath("data/config/resource.xml");
  pugi::xml_document doc;
  if (!doc.load_file(path.c_str())) GTEST_SKIP() << "no descriptor yet";
  size_t layouts = 0;
  for (auto res : doc.select_nodes("//res")) {
    const std::string ui = res.node().attribute("ui").value();
    // pugixml gives an empty text for a missing attribute, so entries without a layout are passed
    // over and not counted.
    if (ui.empty()) continue;
    ++layouts;
    pugi::xml_document layout;
    // The ui paths start below data/, unlike the bare layout names in namedImageIds.
    EXPECT_TRUE(layout.load_file(sourcePath("data/" + ui).c_str())) << ui;
  }
  EXPECT_EQ(layouts, 14u);
}

TEST(Content, SoundLinksNameMembersThatDecode) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(sourcePath("data/config/audio.xml").c_str()));
  const Library& snd = libraries().at("SndLib");
  std::set<std::string> ids, linked;
  for (auto s : doc.document_element().children("sound")) {
    const std::string id = s.attribute("id").value(), link = s.attribute("link").value();
    ids.insert(id);
    linked.insert(link);
    // Asserted because the last loop looks the link up with at, which throws for an unknown name.
    ASSERT_TRUE(snd.count(link)) << id << " links to " << link;
    const std::string group = s.attribute("group").value();
    EXPECT_TRUE(group == "music" || group == "sound") << id;
    // A missing volume reads as -1 and so fails the range check.
    const double v = s.attribute("maxVolume").as_double(-1);
    EXPECT_TRUE(v >= 0 && v <= 1) << id;
  }
  // A repeated id would make this set smaller than 23. Several ids may share a link, as the
  // library has 19 members.
  EXPECT_EQ(ids.size(), 23u);
  // Each link was found in the library above, so equal sizes mean the two sets are the same.
  EXPECT_EQ(linked.size(), snd.size()) << "a member no sound id plays";
  for (auto& link : linked) EXPECT_GT(content::decodedSamples(snd.at(link).file), 0) << link;
}

// The characters the bitmap fonts are generated with, plus space and line break.
std::string glyphs() {
  // The first element with a chars attribute supplies the set; the fixed list stands in when there
  // is none or the descriptor does not load.
  pugi::xml_document doc;
  if (doc.load_file(sourcePath("data/config/resource.xml").c_str()))
    if (auto n = doc.select_node("//*[@chars]")) return n.node().attribute("chars").value();
  return "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM1234567890!@#$%^*()-_+=.,/:;?";
}

TEST(Content, StringsExistAndUseOnlyGeneratedGlyphs) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(sourcePath("data/locale/en/strings.xml").c_str()));
  std::map<std::string, std::string> texts;
  // A string may carry its text in an attribute or as the element's content; the attribute wins.
  for (auto s : doc.document_element().children("string"))
    texts[s.attribute("id").value()] = s.attribute("text") ? s.attribute("text").value() : s.text().get();
  // These ids are listed by hand; the loop below adds those that the two layouts name.
  std::set<std::string> used = {"msgWelcome", "msgRaiting", "strLevelNum", "strLevelComplete",
                                "strLevelFailed", "strTrainLeft", "strGainedScore", "strLevelTime",
                                "strYourRating", "strMusic", "strSound", "strRateTitle",
                                "strRateMessage", "strRulesPage1", "strRulesPage2",
                                "strNumberCharacters", "strAlreadyUse"};
  for (auto l : {"rate", "menu"}) {
    pugi::xml_document layout;
    layout.load_file(sourcePath(std::string("data/config/ui/") + l + ".xml").c_str());
    for (auto n : layout.select_nodes("//*[@textId]")) used.insert(n.node().attribute("textId").value());
  }
  const std::string allowed = glyphs() + " ";
  for (auto& id : used) {
    SCOPED_TRACE(id);
    // Checked first because the index operator would add an empty text for an unknown id.
    ASSERT_TRUE(texts.count(id));
    std::string t = texts[id];
    // Placeholders go before the glyph check, as brackets are not in the fixed glyph list. "\\n"
    // is a backslash and an n, not a line break. "Train: [NUM]/[TOTAL]" becomes "Train: /".
    for (const char* ph : {"[PLAYER]", "[SCORE]", "[NUM]", "[TOTAL]", "\\n"})
      for (size_t p; (p = t.find(ph)) != std::string::npos;) t.erase(p, std::string(ph).size());
    // A text made up of nothing but placeholders fails here.
    EXPECT_FALSE(t.empty());
    for (char c : t) EXPECT_NE(allowed.find(c), std::string::npos) << "'" << c << "' has no glyph";
  }
  EXPECT_EQ(texts["msgRaiting"], "Your Rating is [SCORE]");
  EXPECT_EQ(texts["strTrainLeft"], "Train: [NUM]/[TOTAL]");
}

TEST(Content, GeneratedArtIsUpToDate) {
  const std::string cmd = "/usr/bin/python3 " + sourcePath("tools/art_gen/art_gen.py") + " --check";
  FILE* p = popen(cmd.c_str(), "r");
  // popen fails only if the shell cannot be started; a missing script shows up later as a non-zero
  // exit status.
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  // The output is read to its end before the pipe is closed, so the script can finish writing and
  // its message is there to print.
  EXPECT_EQ(pclose(p), 0) << "run tools/art_gen/art_gen.py:\n" << out;
}

}  // namespace

namespace {

// Levels: sixty in five packs, each its own layout, with every semaphore and switch where a
// finger reaches it: inside the field and clear of the corners the counter and menu cover.
TEST(Content, LevelsAreDistinctAndTheirControlsReachable) {
  pugi::xml_document index;
  ASSERT_TRUE(index.load_file(sourcePath("data/config/levels/levels.xml").c_str()));
  std::set<std::string> layouts;
  size_t levels = 0, packs = 0;
  // The point (100, 440) becomes (125, 550): inside the field, but left of 215 and below 516, so
  // the counter covers it. (320, 240) becomes (400, 300) and is reachable. The 15 widens both
  // covered corners.
  auto reachable = [](double x, double y) {
    const double lx = x * 1.25, ly = y * 1.25;  // level units to design units
    const bool field = lx >= 20 && lx <= 780 && ly >= 20 && ly <= 580;
    const bool counter = lx < 200 + 15 && ly > 531 - 15;
    const bool menu = lx > 646 - 15 && ly > 531 - 15;
    return field && !counter && !menu;
  };
  for (auto pack : index.document_element().children("pack")) {
    ++packs;
    pugi::xml_document doc;
    const std::string path = sourcePath(std::string("data/config/levels/") + pack.attribute("path").value());
    ASSERT_TRUE(doc.load_file(path.c_str())) << path;
    size_t inPack = 0;
    for (auto level : doc.document_element().children("level")) {
      ++inPack;
      ++levels;
      SCOPED_TRACE("level " + std::to_string(levels));
      std::string layout;
      // Lines are kept by id so that a fork can find the line it begins from.
      std::map<std::string, pugi::xml_node> lines;
      for (auto line : level.children("line")) {
        lines[line.attribute("id").value()] = line;
        // The layout is the list of the curves' p4 points in order. Levels that differ only in
        // other attributes count as the same.
        for (auto c : line.children("curve")) layout += std::string(c.attribute("p4").value()) + ";";
        for (auto s : line.children("simafor")) {
          double x = 0, y = 0;
          // Both numbers must be read; otherwise x or y would still be 0 and the check below would
          // test the wrong point.
          ASSERT_EQ(std::sscanf(s.text().get(), "%lf,%lf", &x, &y), 2);
          EXPECT_TRUE(reachable(x, y)) << "semaphore at " << s.text().get();
        }
      }
      for (auto fork : level.children("fork")) {
        // A fork with fewer than two lines offers no choice, so it has no switch to reach.
        if (std::distance(fork.children("line").begin(), fork.children("line").end()) < 2) continue;
        auto begin = lines[fork.child("line").attribute("begin").value()];
        // An unknown id makes the map add an empty node, which is caught here.
        ASSERT_TRUE(begin);
        pugi::xml_node last;
        // The switch lies at the end of the line's last curve. With no curve the text is empty,
        // sscanf does not return 2, and the test fails.
        for (auto c : begin.children("curve")) last = c;
        double x = 0, y = 0;
        ASSERT_EQ(std::sscanf(last.attribute("p4").value(), "%lf,%lf", &x, &y), 2);
        EXPECT_TRUE(reachable(x, y)) << "switch at " << x << "," << y;
      }
      // insert reports false when an earlier level, in whichever pack, already has this layout.
      EXPECT_TRUE(layouts.insert(layout).second) << "layout repeats an earlier level";
    }
    EXPECT_EQ(inPack, 12u) << path;
  }
  EXPECT_EQ(packs, 5u);
  EXPECT_EQ(levels, 60u);
}

// Each pack asks more of the player than the one before: more taps in its hard solutions and
// more trains to see through.
TEST(Content, PacksRiseInTapsAndTrains) {
  pugi::xml_document index;
  ASSERT_TRUE(index.load_file(sourcePath("data/config/levels/levels.xml").c_str()));
  std::vector<std::pair<double, double>> means;  // hard taps, trains
  for (auto pack : index.document_element().children("pack")) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(sourcePath(std::string("data/config/levels/") + pack.attribute("path").value()).c_str()));
    double taps = 0, trains = 0, n = 0;
    for (auto level : doc.document_element().children("level")) {
      ++n;
      std::string rec = level.child("record").text().get();
      // Taps are separated by semicolons, so "a;b;c" has two of them and counts as 3. An empty
      // record adds 0, not 1.
      if (!rec.empty()) taps += 1 + double(std::count(rec.begin(), rec.end(), ';'));
      for (auto line : level.children("line")) trains += line.attribute("train").as_int(0);
    }
    // Guards the division by n below against a pack without levels.
    ASSERT_GT(n, 0) << pack.attribute("path").value();
    means.push_back({taps / n, trains / n});
  }
  ASSERT_EQ(means.size(), 5u);
  // Each mean must be strictly above that of the pack before, in the order of the index, so equal
  // means fail.
  for (size_t p = 1; p < means.size(); ++p) {
    EXPECT_GT(means[p].first, means[p - 1].first) << "taps of pack " << p + 1;
    EXPECT_GT(means[p].second, means[p - 1].second) << "trains of pack " << p + 1;
  }
}

}  // namespace
