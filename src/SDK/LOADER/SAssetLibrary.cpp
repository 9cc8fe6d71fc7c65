/*
 * Opens an asset library from a zip archive held in memory, or wraps a single picture as one.
 * FromZip works in two passes: it first copies the archive's members into a map by name, checking
 * names and sizes, then walks library.xml and builds a Member for each entry from that map. Most
 * faults end the load with null and a reason; only a bitmap over the pixel budget is skipped. Find
 * then looks ids up through iIndex, which holds positions in iMembers.
 */
#include "SDK/LOADER/SAssetLibrary.h"

#include <zip.h>

#include <algorithm>

#include "SDK/DEBUG/SLoger.h"
#include "platform/PictureHeader.h"
#include "platform/Xml.h"

namespace SDK::LOADER {

namespace {

struct ZipArchive {
  zip_t* z = nullptr;
  // Discarding closes the archive without writing, on every return path of FromZip.
  ~ZipArchive() {
    if (z) zip_discard(z);
  }
};

// The reason is optional: a null pointer drops it.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool SAssetLibrary::IsSafeName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
      name.find(':') != std::string::npos || name.find('\0') != std::string::npos)
    return false;
  // Compares whole segments between slashes, so "a/../b" is refused while "a..b" passes.
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

platform::SRef<SAssetLibrary> SAssetLibrary::FromZip(const Bytes& data, std::string* error, uint64_t aPixelBudget) {
  if (!data || data->empty()) {
    Fail(error, "empty archive");
    return nullptr;
  }
  zip_error_t zerr;
  zip_error_init(&zerr);
  // The zero means libzip does not take over the buffer, so data has to outlive the archive.
  zip_source_t* src = zip_source_buffer_create(data->data(), data->size(), 0, &zerr);
  if (!src) {
    zip_error_fini(&zerr);
    Fail(error, "cannot read archive");
    return nullptr;
  }
  ZipArchive arc;
  arc.z = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
  if (!arc.z) {
    // An open archive owns its source; after a failed open the source is still ours to free.
    zip_source_free(src);
    // The text has to be built before zip_error_fini releases the error.
    std::string why = std::string("not a zip archive (") + zip_error_strerror(&zerr) + ")";
    zip_error_fini(&zerr);
    Fail(error, why);
    return nullptr;
  }
  zip_error_fini(&zerr);

  zip_int64_t count = zip_get_num_entries(arc.z, 0);
  // The extra one leaves room for library.xml beside 4096 members. Folder entries count here too.
  if (count < 0 || uint64_t(count) > MAX_MEMBERS + 1) {
    Fail(error, "too many members");
    return nullptr;
  }
  // Every member is read whole, with its stored size checked first.
  std::map<std::string, Bytes> files;
  uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(arc.z, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
        !(st.valid & ZIP_STAT_SIZE)) {
      Fail(error, "unreadable member " + std::to_string(i));
      return nullptr;
    }
    std::string name = st.name;
    if (!name.empty() && name.back() == '/') continue;  // folder entry
    if (!IsSafeName(name)) {
      Fail(error, "unsafe member name [" + name + "]");
      return nullptr;
    }
    // The single size is tested first, so the sum cannot overflow. With 500 MB read, a member of
    // 13 MB is refused, as 513 is over 512.
    if (st.size > MAX_MEMBER_BYTES || total + st.size > MAX_TOTAL_BYTES) {
      Fail(error, "member too large [" + name + "]");
      return nullptr;
    }
    total += st.size;
    zip_file_t* f = zip_fopen_index(arc.z, zip_uint64_t(i), 0);
    if (!f) {
      Fail(error, "cannot open member [" + name + "]");
      return nullptr;
    }
    auto buf = std::make_shared<std::vector<uint8_t>>(size_t(st.size));
    zip_int64_t got = buf->empty() ? 0 : zip_fread(f, buf->data(), st.size);
    // A second read must find the end: a member longer than the size its header gives is damaged.
    uint8_t extra;
    zip_int64_t more = zip_fread(f, &extra, 1);
    zip_fclose(f);
    // The sign is tested before the cast, which would turn -1 into a huge number. For the second
    // read, a failure is refused just like an extra byte.
    if (got < 0 || uint64_t(got) != st.size || more != 0) {
      Fail(error, "damaged member [" + name + "]");
      return nullptr;
    }
    files[name] = std::move(buf);
  }

  auto index = files.find("library.xml");
  if (index == files.end()) {
    Fail(error, "no library.xml");
    return nullptr;
  }
  auto doc = platform::ParseXml(std::string(index->second->begin(), index->second->end()));
  if (!doc || !doc->document_element()) {
    Fail(error, "library.xml does not parse");
    return nullptr;
  }
  auto lib = platform::Create<SAssetLibrary>();
  std::map<std::string, platform::SRef<platform::Bitmap>> pictures;  // by file: decoded once
  uint64_t pixels = 0;
  for (pugi::xml_node item : doc->document_element().children("entry")) {
    auto m = std::make_shared<Member>();
    m->id = item.attribute("id").value();
    m->file = item.attribute("file").value();
    std::string kind = item.attribute("kind").value();
    if (m->id.empty() || m->file.empty()) {
      Fail(error, "library entry without id or file");
      return nullptr;
    }
    // Ids have to be unique among the loaded members, as each leads to one position.
    if (lib->iIndex.count(m->id)) {
      Fail(error, "duplicate id [" + m->id + "]");
      return nullptr;
    }
    if (!IsSafeName(m->file)) {
      Fail(error, "unsafe file name [" + m->file + "]");
      return nullptr;
    }
    auto f = files.find(m->file);
    if (f == files.end()) {
      Fail(error, "member [" + m->file + "] of [" + m->id + "] missing");
      return nullptr;
    }
    // The bytes are shared with the map, so entries naming the same file hold one copy.
    m->bytes = f->second;
    if (kind == "bitmap") {
      m->kind = Kind::Bitmap;
      if (auto seen = pictures.find(m->file); seen != pictures.end()) {
        m->bitmap = seen->second;
      } else {
        // The size comes from the header, so that a picture past the budget is never decoded.
        platform::PictureHeader h = platform::ReadPictureHeader(m->bytes->data(), m->bytes->size());
        // Negative sides count as zero instead of becoming huge unsigned values, and the product
        // of two ints fits in 64 bits.
        uint64_t cost = uint64_t(std::max(h.width, 0)) * uint64_t(std::max(h.height, 0));
        // The budget may be used up exactly: at 33554432 pixels two pictures of 4096x4096 fit and
        // a third does not.
        if (pixels + cost > aPixelBudget) {
          SDK::DEBUG::SLoger::ERROR("SAssetLibrary.FromZip -> bitmap [" + m->id + "] left out: " +
                                    std::to_string(h.width) + "x" + std::to_string(h.height) +
                                    " pixels would take the library past its budget of " +
                                    std::to_string(aPixelBudget) + " pixels (" + std::to_string(pixels) + " used)");
          // The entry gets no index, so Find returns null for its id. Nothing is added to pixels,
          // so a smaller picture later on can still fit.
          continue;
        }
        m->bitmap = platform::Bitmap::LoadFromMemory(m->bytes->data(), m->bytes->size());
        if (!m->bitmap) {
          Fail(error, "bitmap [" + m->id + "] does not decode");
          return nullptr;
        }
        // Charged once per file: entries that reuse the picture take the branch above and cost
        // nothing.
        pixels += cost;
        pictures[m->file] = m->bitmap;
      }
    } else if (kind == "drawing") {
      m->kind = Kind::Drawing;
      m->drawing = SDK::DISPLAY::SVectorArt::FromData(m->bytes, m->file);
      if (!m->drawing) {
        Fail(error, "drawing [" + m->id + "] does not parse");
        return nullptr;
      }
    } else if (kind == "sound") {
      // Sounds are not decoded here; the member carries just its bytes.
      m->kind = Kind::Sound;
    } else {
      Fail(error, "unknown kind [" + kind + "] of [" + m->id + "]");
      return nullptr;
    }
    // The index is taken before the push, when the size equals the position the member is about to
    // get.
    lib->iIndex[m->id] = lib->iMembers.size();
    lib->iMembers.push_back(std::move(m));
  }
  return lib;
}

platform::SRef<SAssetLibrary> SAssetLibrary::FromPicture(const platform::SRef<platform::Bitmap>& pic,
                                                         const std::string& name) {
  auto lib = platform::Create<SAssetLibrary>();
  // No picture gives an empty library, not null.
  if (!pic) return lib;
  auto m = std::make_shared<Member>();
  m->id = name;
  m->file = name;
  m->kind = Kind::Bitmap;
  // The member's bytes stay null, as there is no file behind it.
  m->bitmap = pic;
  lib->iIndex[m->id] = 0;
  lib->iMembers.push_back(std::move(m));
  return lib;
}

// The library keeps ownership, so the pointer must not be used after the library is gone.
const SAssetLibrary::Member* SAssetLibrary::Find(const std::string& id) const {
  auto it = iIndex.find(id);
  return it == iIndex.end() ? nullptr : iMembers[it->second].get();
}

}  // namespace SDK::LOADER
