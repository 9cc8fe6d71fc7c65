// Packs one asset library folder into its zip archive:
//   asset_packer <folder with library.xml> <out.zip>
// library.xml lists every member: <entry id="..." kind="bitmap|drawing|sound" file="..."/>.
// The archive holds library.xml and the listed files, nothing else; entries are written in
// the index's order with a fixed time stamp, so the same folder always gives the same bytes.
#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& what) {
  std::fprintf(stderr, "asset_packer: %s\n", what.c_str());
  return 1;
}

// Accepts only relative names with forward slashes and no ".." component. Whole components are
// compared, so "a..b" passes, while "art/../x" fails at its second component, the characters from
// 4 to 6. The <= lets the loop also look at an empty last component.
bool SafeName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos || name.find(':') != std::string::npos)
    return false;
  for (size_t start = 0; start <= name.size();) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

// Other extensions are stored as they are, since formats such as PNG and Ogg are already
// compressed. The match is case-sensitive, so ".SVG" is stored too.
bool Compressible(const std::string& file) {
  auto ext = fs::path(file).extension().string();
  return ext == ".svg" || ext == ".xml" || ext == ".wav";
}

}  // namespace

// Checks every entry before creating the output folder or the temporary archive, so a rejected
// library writes nothing. Each failure prints one message and exits with 1.
int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: asset_packer <library folder> <out.zip>");
  fs::path dir = argv[1], out = argv[2];
  pugi::xml_document doc;
  if (!doc.load_file((dir / "library.xml").c_str())) return Fail((dir / "library.xml").string() + " does not parse");
  // The index goes in first, ahead of the files it lists. Ids must be unique but files need not
  // be: two ids naming one file pack it once, at the place of its first entry.
  std::vector<std::string> files{"library.xml"};
  std::set<std::string> ids;
  for (pugi::xml_node item : doc.document_element().children("entry")) {
    std::string id = item.attribute("id").value(), kind = item.attribute("kind").value(),
                file = item.attribute("file").value();
    if (id.empty() || file.empty()) return Fail("an entry without id or file in " + dir.string());
    if (!ids.insert(id).second) return Fail("duplicate id " + id);
    if (kind != "bitmap" && kind != "drawing" && kind != "sound") return Fail("unknown kind [" + kind + "] of " + id);
    if (!SafeName(file)) return Fail("unsafe file name " + file);
    if (!fs::is_regular_file(dir / file)) return Fail("missing file " + (dir / file).string());
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  }
  fs::create_directories(out.parent_path());
  fs::path tmp = out;
  // Written beside the target and renamed only after a successful close, so a failed run leaves an
  // earlier archive at that path as it was.
  tmp += ".part";
  int err = 0;
  zip_t* z = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) return Fail("cannot write " + tmp.string());
  for (auto& f : files) {
    zip_source_t* src = zip_source_file(z, (dir / f).c_str(), 0, -1);
    zip_int64_t at = src ? zip_file_add(z, f.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
    if (at < 0) {
      // zip_file_add takes over the source only when it succeeds; after a failure it still has to
      // be freed here.
      if (src) zip_source_free(src);
      zip_discard(z);
      return Fail("cannot add " + f);
    }
    zip_set_file_compression(z, zip_uint64_t(at), Compressible(f) ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    zip_file_set_mtime(z, zip_uint64_t(at), 315532800, 0);
  }
  // The listed files are read and written out here, so a read or disk error can first show at this
  // point. A failed close leaves the handle open, hence the discard.
  if (zip_close(z) != 0) {
    zip_discard(z);
    return Fail("cannot finish " + tmp.string());
  }
  fs::rename(tmp, out);
  return 0;
}
