/*
 * Runs as a chain of steps, each started by the end of the one before: load the layout of each
 * window marked for stored atlases, load the art, read the stored pages, build what is lacking,
 * save, read again, finish. iState tells the shared steps LoadNext, DecideNext and AfterSaving
 * which phase they serve. iListAtlas holds the windows still undecided; one leaves it when its
 * stored pages prove complete and its descriptor node has been rewritten. Texture creation stays
 * switched off from the constructor until End, which switches it on again before calling the
 * completion callback.
 */
#include "SDK/LOADER/SAtlasGenerate.h"

#include <chrono>
#include <set>
#include <sstream>

#include "SDK/CORE/SApplication.h"
#include "SDK/CORE/SApplicationMobile.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/LOADER/SAtlasBuilder.h"
#include "SDK/LOADER/SLoaderAssets.h"
#include "SDK/LOADER/SLoaderResource.h"
#include "SDK/LOADER/SManagerResource.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/MATH/SMath.h"
#include "SDK/TEXT/SStrings.h"
#include "SDK/UTIL/Md5Hex.h"
#include "SDK/UTIL/SThread.h"

using SDK::DEBUG::SLoger;
using SDK::GAME::ByteArray;
using SDK::GAME::SFileSystem;

namespace SDK::LOADER {

SDK::GAME::SFileSystem* SAtlasGenerate::sFilesForTests = nullptr;

namespace {
const std::string kStorage = SFileSystem::DIR_STORAGE;

std::string Md5Hex(const ByteArray& b) { return UTIL::Md5Hex(b.data(), b.size()); }

std::string DocText(const pugi::xml_document& d) {
  std::ostringstream out;
  d.save(out, "  ");
  return out.str();
}

// The name under which the builder stores an entry of a UI's image list.
std::string StoredName(const std::string& id) {
  if (id.rfind("$mask|", 0) == 0) {
    std::string rest = id.substr(6);
    if (auto bar = rest.find('|'); bar != std::string::npos)
      return "$mask_" + rest.substr(0, bar) + "_" + rest.substr(bar + 1);
  }
  // A whole clip counts as stored when its first frame is.
  if (id.rfind("$movie|", 0) == 0 && id.find('|', 7) == std::string::npos) return id + "|0";
  return id;
}

// The number follows the folder directly, so the folder must end in a slash: "textures/shop/", 0
// and ".png" give "textures/shop/0.png".
std::string PageName(const std::string& folder, int n, const char* ext) { return folder + std::to_string(n) + ext; }
}  // namespace

// ---- QAtlasItem ----

void QAtlasItem::StartLoadingAtlas(SFileSystem* aFiles) {
  listLoadAtlasXml.clear();
  listLoadAtlasText.clear();
  isAtlasExists = false;
  if (!folder.empty() && aFiles) {
    // Pages are numbered from 0 without gaps, and the first one missing or damaged ends the
    // reading. Later pages are then ignored, and the name check below finds their images lacking.
    for (int n = 0;; ++n) {
      auto text = aFiles->GetFile(PageName(folder, n, ".xml"), SFileSystem::FILE_TEXT, kStorage);
      auto* t = std::get_if<std::string>(&text);
      platform::XmlDoc doc = t ? platform::ParseXml(*t) : nullptr;
      if (!doc) break;
      auto pixels = aFiles->GetFile(PageName(folder, n, ".png"), SFileSystem::FILE_BYTE, kStorage);
      auto* px = std::get_if<ByteArray>(&pixels);
      pugi::xml_node root = doc->child("TextureAtlas");
      const std::string format = root.attribute("format").as_string();
      const long long w = root.attribute("width").as_llong(0), h = root.attribute("height").as_llong(0);
      // A page is used only when its pixels are whole and unchanged since they were saved.
      const bool valid = px && root && format == SResource::ATLAS_IMAGE_FORMAT &&
                         (format != SResource::IMAGE_BYTES || (w > 0 && h > 0 && px->size() == size_t(w * h * 4))) &&
                         root.attribute("md5").as_string() == Md5Hex(*px);
      if (!valid) {
        SLoger::WARNING("SAtlasGenerate -> stored page " + PageName(folder, n, ".png") + " is incomplete or damaged");
        break;
      }
      listLoadAtlasXml.push_back(doc);
      listLoadAtlasText.push_back(*t);
    }
  }
  isLoadComplete = true;

  // Collects the image names of the pages made for the current scale, compared to 5 decimals.
  // Pages of another scale add no names, so a window that needs images counts as not stored and is
  // built anew.
  std::set<std::string> names;
  for (auto& doc : listLoadAtlasXml) {
    pugi::xml_node root = doc->child("TextureAtlas");
    if (!SDK::MATH::SMath::CmpNumber(root.attribute("scale").as_double(0), CORE::SApplication::SCALE, 5)) continue;
    for (auto st : root.children("SubTexture"))
      if (*st.attribute("name").as_string()) names.insert(st.attribute("name").as_string());
  }
  // One missing image is enough to reject the whole set. A builder that needs no images leaves the
  // flag true even when no page was read.
  isAtlasExists = true;
  if (builder)
    for (auto& r : builder->listRes())
      if (!names.count(StoredName(r.iResID))) isAtlasExists = false;
}

// iResInfo is a handle into the descriptor document, so the edits show in iResXML. Library and
// picture items give way to one atlas item per page, while items of other types stay.
void QAtlasItem::GenerateNewResourceXML() {
  if (listLoadAtlasXml.empty()) return;
  for (pugi::xml_node it = iResInfo.first_child(); it;) {
    // The next sibling is taken first, because removing a node makes its handle unusable for
    // stepping on.
    pugi::xml_node next = it.next_sibling();
    const std::string type = it.attribute("type").as_string();
    if (std::string(it.name()) == "item" && (type == "bitmapLibrary" || type == "picFile")) iResInfo.remove_child(it);
    it = next;
  }
  for (size_t n = 0; n < listLoadAtlasXml.size(); ++n) {
    pugi::xml_node root = listLoadAtlasXml[n]->child("TextureAtlas");
    pugi::xml_node item = iResInfo.append_child("item");
    item.append_attribute("type") = "atlas";
    item.append_attribute("clear") = "true";
    item.append_attribute("storage") = SResource::STORAGE_SD.c_str();
    item.append_attribute("format") = SResource::ATLAS_IMAGE_FORMAT.c_str();
    item.append_attribute("width") = root.attribute("width").as_string();
    item.append_attribute("height") = root.attribute("height").as_string();
    item.append_attribute("img") = PageName(folder, int(n), ".png").c_str();
    item.append_attribute("xml") = PageName(folder, int(n), ".xml").c_str();
  }
}

// ---- SAtlasGenerate ----

SFileSystem* SAtlasGenerate::FileSystem() {
  if (sFilesForTests) return sFilesForTests;
  if (auto* shell = dynamic_cast<CORE::SApplicationMobile*>(CORE::SApplication::sInstance)) return &shell->fileSystem();
  return nullptr;
}

// The static pointer owns the running pass. The pass must be held by a shared_ptr, since its build
// and save callbacks lock a weak pointer to it and do nothing once it is gone.
void SAtlasGenerate::Install() {
  static std::shared_ptr<SAtlasGenerate> running;  // lives until the next pass replaces it
  SManagerResource::StartupAtlasPass() = [](const platform::XmlDoc& aResXML, std::function<void()> aDone, bool aFlag) {
    running = std::make_shared<SAtlasGenerate>(aResXML, std::move(aDone), aFlag);
    running->StartAnalise();
  };
  if (SLoaderResource::HandOver().readStored) return;  // one given already (tests)
  SLoaderResource::HandOver().readStored = [](const std::string& aPath) -> std::optional<Bytes> {
    SFileSystem* files = FileSystem();
    if (!files) return std::nullopt;  // not the mobile shell: no stored files
    auto data = files->GetFile(aPath, SFileSystem::FILE_BYTE, kStorage);
    if (auto* b = std::get_if<ByteArray>(&data)) return Bytes(std::make_shared<const std::vector<uint8_t>>(std::move(*b)));
    // A null Bytes says that there is a file system but it gave no bytes for this path, unlike the
    // nullopt above, which says that there is none at all.
    return Bytes(nullptr);
  };
}

// An md5 attribute already present is overwritten, so stamping twice leaves one checksum. The
// pixels passed must be the very bytes that get saved, as StartLoadingAtlas hashes the file's
// content and compares. Text that can't be parsed comes back unstamped.
std::string SAtlasGenerate::StampDescription(const std::string& aText, const ByteArray& aPixels) {
  platform::XmlDoc doc = platform::ParseXml(aText);
  if (!doc) return aText;
  pugi::xml_node root = doc->child("TextureAtlas");
  (root.attribute("md5") ? root.attribute("md5") : root.append_attribute("md5")) = Md5Hex(aPixels).c_str();
  return DocText(*doc);
}

ByteArray SAtlasGenerate::PagePixels(const platform::Bitmap& aPage) {
  ByteArray out;
  out.reserve(size_t(aPage.width()) * size_t(aPage.height()) * 4);
  for (int y = 0; y < aPage.height(); ++y)
    for (int x = 0; x < aPage.width(); ++x) {
      // Bytes are written from the highest down, whatever the machine's byte order: 0x80FF0000 is
      // stored as 80 FF 00 00. A page of 128 x 128 gives 65536 bytes, the size StartLoadingAtlas
      // expects from width * height * 4.
      const uint32_t argb = aPage.getPixel32(x, y);
      out.insert(out.end(), {uint8_t(argb >> 24), uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)});
    }
  return out;
}

SAtlasGenerate::SAtlasGenerate(platform::XmlDoc aResXML, std::function<void()> aComplete, bool aBuildFlag)
    : iResXML(std::move(aResXML)), iComplete(std::move(aComplete)) {
  (void)aBuildFlag;  // the pass decides by itself
  // While this is off, SBitmapAssets makes textures without a GPU part and marks their entries
  // temporary; the art loaded here only has to be drawn into pages.
  SResource::IS_NEED_CREATE_TEXTURE = false;
  iLoader = std::make_unique<SLoaderAssets>([this] { OnFileLoaded(true); }, [this] { OnFileLoaded(false); });
}

// Defined here because the header only declares SLoaderAssets, and unique_ptr needs the complete
// type to delete it.
SAtlasGenerate::~SAtlasGenerate() = default;

void SAtlasGenerate::StartAnalise() {
  if (iResXML)
    for (auto res : iResXML->first_child().children("res")) {
      const std::string ui = res.attribute("ui").as_string();
      if (std::string(res.attribute("build_atlas").as_string("none")) != SResource::ATLAS_GENERATE_SAVE_SD || ui.empty())
        continue;
      QAtlasItem item;
      item.iResInfo = res;
      item.iUI = ui;
      // The id becomes a folder name with colons replaced: "win:shop" gives "textures/win.shop/".
      // Without an id the folder stays empty and no stored pages are read.
      if (std::string id = res.attribute("id").as_string(); !id.empty())
        item.folder = "textures/" + SDK::TEXT::SStrings::replace(id, ":", ".") + "/";
      iListAtlas.push_back(std::move(item));
      iListFiles.push_back({ui, ui, SLoaderAssets::FILE_XML, "xmlFile"});
    }
  iState = STATE_UI;
  LoadNext();
}

void SAtlasGenerate::LoadNext() {
  // A load served from memory completes inside Load: the loop takes the next file instead
  // of nesting.
  if (iInLoad) {
    iAgain = true;
    return;
  }
  iInLoad = true;
  do {
    iAgain = false;
    if (iListFiles.empty()) {
      // Cleared before going on, because CollectUI can reach LoadNext again through LoadAllArt
      // with a fresh list, and that call must enter the loop rather than just set iAgain.
      iInLoad = false;
      if (iState == STATE_UI) {
        CollectUI();
      } else if (iState == STATE_RES) {
        iState = STATE_LOAD_TEXTURES_FIRST;
        ReadStoredPages();
      }
      return;
    }
    const QPath& f = iListFiles.front();
    iLoader->Load(f.iTypeFile, f.iID, f.iPath, true, true);
  } while (iAgain);
  iInLoad = false;
}

// Takes the finished file off the front of the queue, so files must be loaded one at a time and in
// order. A failed file is dropped the same way and the pass goes on without it.
void SAtlasGenerate::OnFileLoaded(bool ok) {
  if (iListFiles.empty()) return;
  QPath f = iListFiles.front();
  iListFiles.erase(iListFiles.begin());
  if (ok && f.iTypeRes == "bitmapLibrary")
    if (auto lib = iLoader->GetMovieFile()) SResource::instance()->AddBitmapLibrary(lib, TEMP_RES_ID, f.iPath, true);
  LoadNext();
}

// Windows whose layout did not load are dropped and their nodes stay unchanged. If none is left,
// iListAtlas is empty and ReadStoredPages goes straight to End.
void SAtlasGenerate::CollectUI() {
  for (auto it = iListAtlas.begin(); it != iListAtlas.end();) {
    platform::XmlDoc ui = SResource::instance()->GetXMLFile(it->iUI);
    if (!ui) {
      it = iListAtlas.erase(it);
      continue;
    }
    it->builder = std::make_shared<SAtlasBuilder>(ui, it->folder);
    iBuildFlag = true;
    ++it;
  }
  if (iBuildFlag) {
    LoadAllArt();
  } else {
    iState = STATE_LOAD_TEXTURES_SECOND;
    ReadStoredPages();
  }
}

void SAtlasGenerate::LoadAllArt() {
  iState = STATE_RES;
  const std::string lang = SDK::TEXT::SStrings::language();
  // Walks every res node, not just the windows in iListAtlas. Libraries use their path as id,
  // while pictures are requested under their own id and skipped if they have none.
  for (auto res : iResXML->first_child().children("res"))
    for (auto item : res.children("item")) {
      const std::string type = item.attribute("type").as_string();
      const std::string path = SDK::TEXT::SStrings::replace(item.attribute("path").as_string(), "[language]", lang);
      const std::string id = item.attribute("id").as_string();
      if (type == "bitmapLibrary")
        iListFiles.push_back({path, path, SLoaderAssets::FILE_MOVIE, type});
      else if (type == "picFile" && !id.empty())
        iListFiles.push_back({path, id, SLoaderAssets::FILE_PICTURE, type});
    }
  LoadNext();
}

// Runs once before building and once after saving. The index and both file lists start afresh, as
// the decisions are made anew from what storage holds now.
void SAtlasGenerate::ReadStoredPages() {
  if (iListAtlas.empty()) {
    End();
    return;
  }
  for (auto& item : iListAtlas) item.StartLoadingAtlas(FileSystem());
  // Reading is synchronous: every item has ended its reading here.
  iDecide = 0;
  iSave.clear();
  iDelete.clear();
  DecideNext();
}

// Say A and C are stored and B is not. A is erased, which moves B to index 0; B is built and
// OnBuilt steps to index 1, where C is erased too. The list ends with B alone, SaveFiles writes
// it, and the second reading should find it and empty the list.
void SAtlasGenerate::DecideNext() {
  while (iDecide < iListAtlas.size()) {
    QAtlasItem& item = iListAtlas[iDecide];
    if (item.isAtlasExists) {
      item.GenerateNewResourceXML();
      iListAtlas.erase(iListAtlas.begin() + std::ptrdiff_t(iDecide));
      continue;
    }
    // In the second round nothing is built again, so a window whose pages could not be saved or
    // verified keeps its original items and the pass can't loop.
    if (iState != STATE_LOAD_TEXTURES_FIRST) {
      ++iDecide;  // left as it is
      continue;
    }
    // The callback may come later, so it holds a weak pointer and an index rather than a
    // reference. The index stays right because no item is erased while a build is pending.
    std::weak_ptr<SAtlasGenerate> weak = weak_from_this();
    const size_t index = iDecide;
    item.builder->CreateAtlasFiles([weak, index](SAtlasBuilder& b) {
      if (auto self = weak.lock(); self && index < self->iListAtlas.size()) self->OnBuilt(self->iListAtlas[index], b);
    });
    return;  // the next item is decided when this build calls back
  }
  if (iListAtlas.empty()) {
    End();
    return;
  }
  SaveFiles();
}

void SAtlasGenerate::OnBuilt(QAtlasItem& aItem, SAtlasBuilder& aBuilder) {
  SResource::IS_NEED_CREATE_TEXTURE = false;
  const int pages = int(aBuilder.listImage().size());
  for (int n = 0; n < pages && n < int(aBuilder.listXML().size()); ++n) {
    const auto t0 = std::chrono::steady_clock::now();
    ByteArray pixels = PagePixels(*aBuilder.listImage()[size_t(n)]);
    std::string text = StampDescription(DocText(*aBuilder.listXML()[size_t(n)]), pixels);
    SLoger::LOG("SAtlasGenerate -> page " + PageName(aItem.folder, n, "") + " converted in " +
                std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count()) +
                " ms");
    // Description and pixels are queued as separate files, so three pages make six entries in
    // iSave.
    iSave.push_back({SFileSystem::FILE_TEXT, PageName(aItem.folder, n, ".xml"), std::move(text)});
    iSave.push_back({SFileSystem::FILE_BYTE, PageName(aItem.folder, n, ".png"), std::move(pixels)});
  }
  // Pages of an earlier, larger build would read as part of the new set: they go.
  if (SFileSystem* files = FileSystem(); files && !aItem.folder.empty())
    for (int n = pages;; ++n) {
      bool any = false;
      for (const char* ext : {".xml", ".png"})
        if (files->Exists(PageName(aItem.folder, n, ext), kStorage)) {
          iDelete.push_back(PageName(aItem.folder, n, ext));
          any = true;
        }
      if (!any) break;
    }
  // The built item stays in the list, so that the second reading can verify it and rewrite its
  // node.
  ++iDecide;
  DecideNext();
}

void SAtlasGenerate::SaveFiles() {
  SFileSystem* files = FileSystem();
  if (!files || (iSave.empty() && iDelete.empty())) {
    AfterSaving();
    return;
  }
  for (auto& name : iDelete) files->DeleteFile(name, kStorage);
  iDelete.clear();
  // Must return before the thread is created: size() - 1 is unsigned and would wrap to a huge end
  // value for an empty list.
  if (iSave.empty()) {
    AfterSaving();
    return;
  }
  std::weak_ptr<SAtlasGenerate> weak = weak_from_this();
  // Writes one file per step, with the step value as index into iSave. The list must stay
  // unchanged until the completion call, where AfterSaving clears it.
  SDK::UTIL::SThread::Create(
      0, double(iSave.size() - 1), 1, 100, 5,
      [weak](double i, const platform::SParams&) {
        auto self = weak.lock();
        SFileSystem* fs = FileSystem();
        if (!self || !fs || size_t(i) >= self->iSave.size()) return;
        const QFile& f = self->iSave[size_t(i)];
        fs->SaveToFile(f.path, f.type, f.data, true, kStorage);
      },
      nullptr,
      [weak](const platform::SParams&) {
        if (auto self = weak.lock()) self->AfterSaving();
      });
}

void SAtlasGenerate::AfterSaving() {
  iSave.clear();
  // After the first round the saved pages are read back, so a descriptor node points at them only
  // if they pass the checksum test.
  if (iState == STATE_LOAD_TEXTURES_FIRST) {
    iState = STATE_LOAD_TEXTURES_SECOND;
    ReadStoredPages();
  } else {
    End();
  }
}

void SAtlasGenerate::End() {
  if (iEnded) return;
  iEnded = true;
  if (auto* res = SResource::instance()) res->ClearResource();
  // Switched on before the callback, so that textures made from then on get their GPU part.
  SResource::IS_NEED_CREATE_TEXTURE = true;
  SLoger::LOG("--- modify res xml ---");
  SLoger::LOG(iResXML ? DocText(*iResXML) : std::string());
  SLoger::LOG("----------------------");
  // Moving the callback into a local empties the member and keeps the function alive during the
  // call, even if that call starts a new pass which replaces this object.
  if (auto done = std::move(iComplete)) done();
}

}  // namespace SDK::LOADER
