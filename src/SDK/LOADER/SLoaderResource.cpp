/*
 * Loads one resource set described by an XML node and publishes its contents. The optional UI
 * layout comes first, then the node's items become tasks that run one after another, and
 * ReadAllFiles hands the results to the resource, sound and string managers. Atlas pages follow in
 * thread steps, then fonts, then the completion callback. If the node asks for an in-memory atlas,
 * a builder packs the layout's pictures into pages, the node is rewritten to point at them and the
 * load starts over. Static maps carry load-once keys, layouts and page paths from one load to the
 * next.
 */
#include "SDK/LOADER/SLoaderResource.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <sstream>

#include "SDK/CORE/SApplication.h"
#include "SDK/CORE/SApplicationMobile.h"
#include "SDK/GAME/SFileSystem.h"
#include "SDK/CORE/SBitmap.h"
#include "SDK/CORE/SBitmapBase.h"
#include "SDK/CORE/SWindow.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/LOADER/SAtlasBuilder.h"
#include "SDK/LOADER/SBuilderUI.h"
#include "SDK/LOADER/SLoaderAssets.h"
#include "SDK/LOADER/SLocalizeUI.h"
#include "SDK/UTIL/SThread.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/SOUND/SSoundManager.h"
#include "SDK/TEXT/SFontManager.h"
#include "SDK/TEXT/SLanguage.h"
#include "SDK/TEXT/SStrings.h"
#include "SDK/UTIL/Md5Hex.h"
#include "SDK/UTIL/SObjectUtils.h"
#include "platform/AudioDevice.h"
#include "platform/Platform.h"
#include "platform/gpu/TextureAtlas.h"
#include "SDK/TEXT/DynamicAtlas.h"

namespace SDK::LOADER {

using SDK::CORE::SApplication;
using SDK::DEBUG::SLoger;
using SDK::UTIL::SObjectUtils;

// ItemKey hashes of load-once items, shared by the sets: an identical item in a second set is not
// loaded again.
std::set<std::string> SLoaderResource::sListResLoaded;
// The node as first seen for a set id, kept so CheckRestoreResXML can undo the rewriting done
// after atlas generation.
std::map<std::string, platform::XmlDoc> SLoaderResource::sListNodeXML;
// The layout a set's atlas was last generated from, by set id. StartLoading prefers it to the
// file, and CheckRestoreResXML compares against it.
std::map<std::string, platform::XmlDoc> SLoaderResource::sListUiXML;
// Embed paths of the pages kept in SAVE_RAM mode, by set id, so they can be removed once the
// layout no longer fits them.
std::map<std::string, std::vector<std::string>> SLoaderResource::sListEmbedXML, SLoaderResource::sListEmbedPic;
// Ids of sets whose atlas was dropped because a window changed the layout; they are compared again
// even when a later window changes nothing.
std::set<std::string> SLoaderResource::sListModifyRes;

namespace {

// The "@" prefix makes the property lookup address an attribute.
std::string Attr(const pugi::xml_node& n, const char* name, const std::string& def = "") {
  return SObjectUtils::GetProperty(n, std::string("@") + name, def);
}
bool BoolAttr(const pugi::xml_node& n, const char* name, bool def) {
  return SObjectUtils::GetProperty(n, std::string("@") + name, def);
}
double NumAttr(const pugi::xml_node& n, const char* name, double def) {
  double v = SObjectUtils::GetProperty(n, std::string("@") + name, def);
  // Infinity or NaN in the file falls back to the default, so callers get a finite number as long
  // as their default is finite.
  return std::isfinite(v) ? v : def;
}
int IntAttr(const pugi::xml_node& n, const char* name, int def) { return SObjectUtils::GetInt(n, std::string("@") + name, def); }

std::string Lower(std::string s) {
  // The character is taken as unsigned because tolower is undefined for negative values other than
  // EOF.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// A generated font's glyph cells grow with its pixel size and with the reach of its filters'
// blur and shadow distance: each stays within a normal page side, whatever the renderer
// allows, so a descriptor cannot make the generator allocate more than a page per glyph.
bool FontSizesUsable(const pugi::xml_node& aItem, int aFontSize) {
  const double page = SDK::TEXT::DynamicAtlas::BASE_PAGE_SIDE, scale = SApplication::SCALE;
  // Rounds to the nearest whole pixel: size 15 at scale 1.5 is 22.5 and becomes 23.
  const double px = std::floor(aFontSize * scale + 0.5);
  // Written as a negated range so that NaN is refused too.
  if (!(px >= 1 && px <= page)) return false;
  auto within = [](const pugi::xml_node& f, const char* name, double max) {
    std::optional<double> v = platform::NumberAttribute(f, name);
    // An absent attribute passes. The absolute value is tested, so a large negative distance is
    // refused like a large positive one.
    return !v || (std::isfinite(*v) && std::abs(*v) <= max);
  };
  for (pugi::xml_node f : aItem.children("filter"))
    if (!within(f, "blurX", 255) || !within(f, "blurY", 255) || !within(f, "quality", 15) ||
        !within(f, "distance", page / scale))
      return false;
  return true;
}

// A deep copy, so edits to the result leave a shared or cached document untouched. Null stays
// null.
platform::XmlDoc CopyDoc(const platform::XmlDoc& d) {
  if (!d) return nullptr;
  auto c = std::make_shared<pugi::xml_document>();
  c->reset(*d);
  return c;
}

}  // namespace

// Connects the loader to the application's singletons. Apart from these hooks, results go straight
// to SResource, and the callers test a hook before using it, so one may be left empty.
SResourceHandOver SResourceHandOver::Defaults() {
  SResourceHandOver h;
  h.strings = [](const platform::XmlDoc& aXML, const std::string& aLanguage) {
    SDK::TEXT::SStrings::AddStringsFromXML(aXML, aLanguage);
  };
  h.language = [] {
    const std::string& code = SDK::TEXT::SLanguage::instance().language();
    // With no language set yet, strings and paths use English.
    return code.empty() ? std::string("en") : code;
  };
  h.sound = [](const std::shared_ptr<SSoundFile>& aSound, const std::string& aID, const std::string& aGroup,
               double aMaxVolume) {
    platform::SRef<platform::AudioSound> sound;
    // Without bytes, without an audio device or after a failed decode the sound stays null, yet
    // AddSound below is still called with the id.
    if (aSound && aSound->bytes)
      if (auto* device = platform::AudioDevice::Current()) {
        std::string why;
        sound = device->Decode(*aSound->bytes, aSound->path, &why);
        if (!sound) SLoger::ERROR("SLoaderResource -> sound [" + aID + "] (" + aSound->path + ") not decoded: " + why);
      }
    SDK::SOUND::SSoundManager::instance().AddSound(sound, aID, aGroup, aMaxVolume);
  };
  h.generateFont = [](const SResourceHandOver::GeneratedFont& f) {
    std::optional<std::string> margins;
    // An empty text means the item gave no margins and is passed on as no value, not as an empty
    // string.
    if (!f.marginsX.empty()) margins = f.marginsX;
    if (f.fromTextField) {
      // No kind of library member carries a text field, so the font manager is handed none.
      SDK::TEXT::SFontManager::instance().GenerateFontFromTextField(nullptr, f.chars, f.fontSize, f.charMarginX,
                                                                    f.fontCustomID, f.xoffset, f.yoffset,
                                                                    f.lineHeight, f.item, margins);
      return;
    }
    SDK::TEXT::SFontManager::instance().GenerateFontFromString(f.chars, f.name, f.fontSize, f.bold, f.italic,
                                                               f.charMarginX, f.fontCustomID, f.xoffset, f.yoffset,
                                                               f.lineHeight, f.item, margins);
  };
  h.addFonts = [](const std::string& aName, const platform::SRef<platform::Bitmap>& aPic, const platform::XmlDoc& aXML) {
    SDK::TEXT::SFontManager::instance().AddFonts(aName, aPic, aXML);
  };
  h.unionFonts = [] {
    auto& fonts = SDK::TEXT::SFontManager::instance();
    fonts.UnionBitmapFonts();
    // A loaded set's pages are final: their kept pixels wait packed for their upload.
    fonts.PackPages();
  };
  // The answer has three forms: nullopt when the application is not the mobile one and has no such
  // storage, a null pointer when the file yields no bytes, and otherwise a copy of the bytes.
  // LoadStep treats the first two differently.
  h.readStored = [](const std::string& aPath) -> std::optional<Bytes> {
    auto* mobile = dynamic_cast<SDK::CORE::SApplicationMobile*>(SDK::CORE::SApplication::sInstance);
    if (!mobile) return std::nullopt;
    auto data = mobile->fileSystem().GetFile(aPath, "bytes", "storage");
    if (auto* b = std::get_if<SDK::GAME::ByteArray>(&data)) return std::make_shared<const std::vector<uint8_t>>(*b);
    return nullptr;
  };
  return h;
}

// One hook table for all loaders, built on first use and returned by reference, so a changed hook
// affects loads already under way.
SResourceHandOver& SLoaderResource::HandOver() {
  static SResourceHandOver h = SResourceHandOver::Defaults();
  return h;
}

// Clears the embed lists as well, because generated pages live there under paths that the maps
// above refer to. The hooks in HandOver are left as they are.
void SLoaderResource::ResetSharedForTests() {
  sListResLoaded.clear();
  sListNodeXML.clear();
  sListUiXML.clear();
  sListEmbedXML.clear();
  sListEmbedPic.clear();
  sListModifyRes.clear();
  SLoaderAssets::LIST_EMBED_MOVIE.clear();
  SLoaderAssets::LIST_EMBED_XML.clear();
  SLoaderAssets::LIST_EMBED_SOUND.clear();
  SLoaderAssets::LIST_EMBED_BYTES.clear();
}

// Hashes the item's whole markup, children included. Raw format adds no indentation, so depth in
// the document does not matter, but a changed attribute value or attribute order gives a new key.
std::string SLoaderResource::ItemKey(const pugi::xml_node& aItem) {
  std::ostringstream text;
  aItem.print(text, "", pugi::format_raw);
  return UTIL::Md5Hex(text.str());
}

// Options that steer loading are read from the item once here; the node itself is kept because
// ReadAllFiles and ReadFonts read further attributes from it later.
QTaskLoader::QTaskLoader(pugi::xml_node aNodeXML, std::string aPath, std::string aTypeFile, std::string aTaskType,
                         std::string aMarker, bool aClear)
    : iNodeXML(aNodeXML),
      iPath(std::move(aPath)),
      iTypeFile(std::move(aTypeFile)),
      iTaskType(std::move(aTaskType)),
      iMarker(std::move(aMarker)),
      clear(aClear),
      skipError(BoolAttr(aNodeXML, "skipError", false)),
      id(Attr(aNodeXML, "id")),
      iStorageSD(Attr(aNodeXML, "storage") == SResource::STORAGE_SD),
      iImageFormat(Attr(aNodeXML, "format", SResource::IMAGE_PNG)) {}

// The object has to be owned by a shared_ptr, since the loading steps call shared_from_this and
// weak_from_this.
std::shared_ptr<SLoaderResource> SLoaderResource::Make(platform::XmlDoc aOwner, pugi::xml_node aNodeXML,
                                                       std::function<void()> aFuncComplete,
                                                       std::function<void()> aFuncError, SDK::CORE::SWindow* aWndUI) {
  return std::shared_ptr<SLoaderResource>(
      new SLoaderResource(std::move(aOwner), aNodeXML, std::move(aFuncComplete), std::move(aFuncError), aWndUI));
}

SLoaderResource::SLoaderResource(platform::XmlDoc aOwner, pugi::xml_node aNodeXML, std::function<void()> aFuncComplete,
                                 std::function<void()> aFuncError, SDK::CORE::SWindow* aWndUI)
    : iOwner(std::move(aOwner)),
      iNodeXML(aNodeXML),
      iResID(aNodeXML.attribute("id").value()),
      iFuncComplete(std::move(aFuncComplete)),
      iFuncError(std::move(aFuncError)) {
  // Held weakly: the window may go away while files load, and ModifyUI then leaves the layout
  // alone.
  if (aWndUI) iWndUI = aWndUI->WeakSelf<SDK::CORE::SWindow>();
  // Only the first node seen for an id is copied. A later one may already have been rewritten by
  // OnCreateAtlasFiles and would be no use for restoring.
  if (!sListNodeXML.count(iResID)) {
    auto copy = std::make_shared<pugi::xml_document>();
    copy->append_copy(aNodeXML);
    sListNodeXML[iResID] = copy;
  }
  // The callbacks capture a raw this, which is sound as long as the loader belongs to this object
  // and is freed in the destructor.
  iLoader = std::make_unique<SLoaderAssets>([this] { OnQueueComplete(); }, [this] { OnQueueError(); });
}

SLoaderResource::~SLoaderResource() {
  if (iLoader) iLoader->Free();
}

// Drops the callbacks without stopping the load: steps under way carry on and still publish their
// results, but nobody is told of the end.
void SLoaderResource::Free() {
  iFuncComplete = nullptr;
  iFuncError = nullptr;
}

// Puts the current language code in place of each "[language]": with "en", "ui/[language]/a.xml"
// becomes "ui/en/a.xml".
std::string SLoaderResource::Lang(const std::string& aText) const {
  static const std::string key = "[language]";
  std::string lang = HandOver().language ? HandOver().language() : "en";
  std::string out = aText;
  // The search resumes behind the inserted code, so the replacement is not scanned again. In the
  // example the match is at 3 and the search goes on at 5.
  for (size_t pos = 0; (pos = out.find(key, pos)) != std::string::npos; pos += lang.size())
    out.replace(pos, key.size(), lang);
  return out;
}

std::string SLoaderResource::Mode() const { return Attr(iNodeXML, "build_atlas", SResource::ATLAS_GENERATE_NONE); }

// The share of tasks passed, for instance 3 of 4 gives 0.75. An empty list counts as done, which
// also avoids dividing by zero.
double SLoaderResource::procLoaded() const {
  if (iListTask.empty()) return 1;
  return std::min(1.0, double(iCurItem) / double(iListTask.size()));
}

// Finds the layout in order of preference: the one the atlas was generated from, a document
// already registered, then the file. It also serves as the restart after generation, when the
// first of these is present.
void SLoaderResource::StartLoading() {
  iState = STATE_UI;
  std::string ui = Attr(iNodeXML, "ui");
  if (ui.empty()) {
    LoadingResource(nullptr);
    return;
  }
  if (auto it = sListUiXML.find(iResID); it != sListUiXML.end()) {
    LoadingResource(it->second);
    return;
  }
  if (auto doc = SResource::instance()->GetXMLFile(ui)) {
    LoadingResource(doc);
    return;
  }
  // The answer arrives in OnQueueComplete or OnQueueError, which recognise this phase by STATE_UI.
  iLoader->Load(SLoaderAssets::FILE_XML, ui, ui, true, false);
}

// Second phase, with a null layout if the set has none or its file failed to load.
void SLoaderResource::LoadingResource(platform::XmlDoc aLayout) {
  iState = STATE_RESOURCE;
  // The window's edits below change the document in place, so they are made on a copy and not on
  // the cached original.
  iUI = CopyDoc(aLayout);
  // Must come before InitTaskLoading: it may put the original node back, and the task list has to
  // be built from that node.
  ModifyUI();
  SLocalizeUI::LocalizeUI(iUI);
  InitTaskLoading();
  iCurItem = 0;
  LoadingNextFile();
}

// Applies the window's deletions and replacements to the layout, then checks whether a previously
// generated atlas still suits the result.
void SLoaderResource::ModifyUI() {
  auto wnd = iWndUI.lock();
  if (!wnd) return;
  const auto* deletes = wnd->listUiDelete();
  const auto* edits = wnd->listUiEdit();
  bool changed = false;
  if ((deletes || edits) && !iUI) {
    // Edits need a root to be added to, even if the set has no layout of its own.
    iUI = std::make_shared<pugi::xml_document>();
    iUI->append_child("root");
  }
  auto findItem = [&](const std::string& id) -> pugi::xml_node {
    for (pugi::xml_node it : iUI->document_element().children("item"))
      if (id == it.attribute("id").value()) return it;
    return {};
  };
  if (deletes) {
    for (auto& id : *deletes) {
      if (pugi::xml_node n = findItem(id)) {
        iUI->document_element().remove_child(n);
        changed = true;
      }
    }
  }
  if (edits) {
    for (auto& [id, doc] : *edits) {
      if (!doc || !doc->document_element()) continue;
      pugi::xml_node root = iUI->document_element();
      if (pugi::xml_node n = findItem(id)) {
        // Inserting in front of the old item before removing it keeps the item's position among
        // its siblings.
        root.insert_copy_before(doc->document_element(), n);
        root.remove_child(n);
      } else {
        root.append_copy(doc->document_element());
      }
      changed = true;
    }
  }
  // An unedited layout is compared too once the set is listed, because its current pages may have
  // been built for another window's edits.
  if (!changed && !sListModifyRes.count(iResID)) return;
  if (CheckRestoreResXML()) sListModifyRes.insert(iResID);
}

// Tells whether the generated atlas is out of date and, if so, takes the set back to its original
// node. It can act only after a generation, as only OnCreateAtlasFiles fills sListUiXML.
bool SLoaderResource::CheckRestoreResXML() {
  auto ui = sListUiXML.find(iResID);
  if (!iUI || !sListNodeXML.count(iResID) || ui == sListUiXML.end()) {
    SLoger::LOG("SLoaderResource.CheckRestoreResXML -> skiped");
    return false;
  }
  SLoger::LOG("SLoaderResource.CheckRestoreResXML -> started");
  auto listOf = [](const platform::XmlDoc& d) {
    std::vector<std::string> out;
    for (pugi::xml_node it : d->document_element().children("item"))
      for (auto& r : SBuilderUI::CollectResource(it)) {
        std::string key = r.toString();
        if (std::find(out.begin(), out.end(), key) == out.end()) out.push_back(key);
      }
    // Duplicates are dropped and the rest sorted, so order and repetition do not count: b, a, b
    // equals a, b. Only a change in the resources used forces a rebuild.
    std::sort(out.begin(), out.end());
    return out;
  };
  if (listOf(iUI) == listOf(ui->second)) {
    SLoger::LOG("Resource -> UI.xml is compare true");
    return false;
  }
  SLoger::LOG("Resource -> UI.xml is changed");
  // The original node still has its build_atlas mode and picture items, so this load reads the
  // pictures again and generates new pages. The old pages are removed from the embed lists below.
  ReplaceNode(sListNodeXML[iResID]->first_child());
  for (auto& p : sListEmbedXML[iResID]) SLoaderAssets::RemoveEmbedData(SLoaderAssets::FILE_XML, p);
  for (auto& p : sListEmbedPic[iResID]) SLoaderAssets::RemoveEmbedData(SLoaderAssets::FILE_PICTURE, p);
  return true;
}

// The copy is finished before iOwner changes, which matters because aSource may be iNodeXML
// itself, living in the document iOwner holds. Nodes are mere handles, so iOwner must keep their
// document alive.
void SLoaderResource::ReplaceNode(const pugi::xml_node& aSource) {
  auto doc = std::make_shared<pugi::xml_document>();
  iNodeXML = doc->append_copy(aSource);
  iOwner = doc;
}

// Translates the node's items into file tasks. Files that belong together share a marker built
// from the item's index, by which the reading steps pair them up again.
void SLoaderResource::InitTaskLoading() {
  const bool setClear = BoolAttr(iNodeXML, "clear", false);
  iListTask.clear();
  iKeysAdded.clear();
  const bool gpu = Lower(SApplication::RENDER) == "gpu";
  int j = -1;
  for (pugi::xml_node item : iNodeXML.children("item")) {
    // Counts skipped items too, so the number is the item's place in the node: the third item
    // gives markers such as "atlas2".
    ++j;
    std::string render = Attr(item, "render");
    if (!render.empty() && Lower(render) != Lower(SApplication::RENDER)) continue;
    std::string type = Attr(item, "type");
    bool clear = BoolAttr(item, "clear", setClear);
    if (type == ITEM_BITMAP_FONT || type == ITEM_ATLAS_FILES) {
      if (!gpu) continue;
      // Fonts are load-once whatever the item or the set says about clearing.
      if (type == ITEM_BITMAP_FONT) clear = false;
    }
    if (!clear) {
      std::string key = ItemKey(item);
      if (sListResLoaded.count(key)) continue;
      // The key is recorded before the files are read; iKeysAdded remembers it so Fail can
      // withdraw it.
      sListResLoaded.insert(key);
      iKeysAdded.push_back(key);
    }
    std::string js = std::to_string(j);
    auto add = [&](const char* attr, const std::string& fileType, const std::string& marker = "") {
      iListTask.emplace_back(item, Lang(Attr(item, attr)), fileType, type, marker, clear);
    };
    if (type == ITEM_BITMAP_LIBRARY) add("path", SLoaderAssets::FILE_MOVIE);
    else if (type == ITEM_SOUND_LIBRARY) {
      add("path", SLoaderAssets::FILE_MOVIE, "soundLibrary" + js);
      add("config", SLoaderAssets::FILE_XML, "soundLibrary" + js);
    } else if (type == ITEM_SOUND_FILES) add("path", SLoaderAssets::FILE_SOUND);
    else if (type == ITEM_LOCALIZED || type == ITEM_XML_FILES) add("path", SLoaderAssets::FILE_XML);
    else if (type == ITEM_IMAGE_FILES) add("path", SLoaderAssets::FILE_PICTURE);
    else if (type == ITEM_MOVIE_FILES) add("path", SLoaderAssets::FILE_MOVIE);
    else if (type == ITEM_RAW_FILES) add("path", SLoaderAssets::FILE_BYTES);
    else if (type == ITEM_ATLAS_FILES) {
      // Pages are not read again when the resource manager already has a library for this set.
      if (SResource::instance()->IsExistLibrary(iResID, true)) continue;
      add("img", SLoaderAssets::FILE_PICTURE, "atlas" + js);
      add("xml", SLoaderAssets::FILE_XML, "atlas" + js);
    } else if (type == ITEM_BITMAP_FONT) {
      if (BoolAttr(item, "generate", false)) {
        std::string name = Attr(item, "name");
        // The custom id defaults to the font's name, so an item with a name and characters is
        // enough. Without an id or without characters no task is made.
        if (!Attr(item, "fontCustomID", name).empty() && !Attr(item, "chars").empty()) {
          iListTask.emplace_back(item, "", SLoaderAssets::FILE_XML, type, "bitmapFont" + js, false);
          // There is no file to read. The task exists so that ReadFonts finds the item, and
          // LoadStep passes over it.
          iListTask.back().needLoaded = false;
        }
      } else if (item.child("list")) {
        int k = 0;
        for (pugi::xml_node l : item.children("list")) {
          // The entry number joins the marker, so several pages of one font stay separate pairs:
          // "bitmapFont4_0", "bitmapFont4_1".
          std::string m = "bitmapFont" + js + "_" + std::to_string(k++);
          iListTask.emplace_back(item, Lang(Attr(l, "info")), SLoaderAssets::FILE_XML, type, m, false);
          iListTask.emplace_back(item, Lang(Attr(l, "image")), SLoaderAssets::FILE_PICTURE, type, m, false);
        }
      } else {
        add("info", SLoaderAssets::FILE_XML, "bitmapFont" + js);
        add("image", SLoaderAssets::FILE_PICTURE, "bitmapFont" + js);
      }
    }
  }
  // Fonts loaded before an in-memory atlas restart come along, already loaded.
  for (auto& t : iCarriedFonts) {
    iListTask.push_back(t);
    iListTask.back().needLoaded = false;
  }
  iCarriedFonts.clear();
}

void SLoaderResource::LoadingNextFile() {
  // Served-from-memory tasks report inside Load: loop instead of nesting.
  if (iInNext) {
    iAgain = true;
    return;
  }
  // Callbacks reached from the loop may release the last outside reference; this one keeps the
  // object alive until the flags have been reset.
  auto self = shared_from_this();
  iInNext = true;
  do {
    iAgain = false;
    LoadStep();
  } while (iAgain && !iEnded);
  iInNext = false;
}

// Handles one task. Paths that get no answer from the loader set iAgain themselves, while the
// others continue through OnQueueComplete or OnQueueError.
void SLoaderResource::LoadStep() {
  if (iCurItem >= iListTask.size()) {
    ReadAllFiles();
    return;
  }
  QTaskLoader& task = iListTask[iCurItem];
  if (!task.needLoaded) {
    ++iCurItem;
    iAgain = true;
    return;
  }
  auto& hand = HandOver();
  std::optional<Bytes> stored;
  if (task.iStorageSD && hand.readStored) stored = hand.readStored(task.iPath);
  // Reached with null bytes as well, when the storage exists but the file does not: a raw picture
  // then fails, and other types are still requested from the loader.
  if (stored) {
    Bytes bytes = *stored;
    if (task.iTypeFile == SLoaderAssets::FILE_PICTURE && task.iImageFormat == SResource::IMAGE_BYTES) {
      int w = IntAttr(task.iNodeXML, "width", 0), h = IntAttr(task.iNodeXML, "height", 0);
      // The sides are limited before they are multiplied, so the size check cannot overflow. A 2
      // by 3 picture must have exactly 24 bytes.
      bool sized = w >= 1 && h >= 1 && w <= platform::Bitmap::MAX_SIDE && h <= platform::Bitmap::MAX_SIDE;
      if (!bytes || !sized || bytes->size() != size_t(w) * size_t(h) * 4) {
        OnQueueError();
        return;
      }
      auto pic = platform::Bitmap::Make(w, h, true, 0);
      // Stored as A, R, G, B per pixel with straight alpha.
      const uint8_t* b = bytes->data();
      // Bytes 128, 255, 0, 0 are joined to 0x80FF0000, a half-transparent red, and then
      // premultiplied as the bitmap expects.
      for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i, b += 4)
        pic->data()[i] = platform::Bitmap::Premultiply(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]);
      pic->touch();
      task.iData = pic;
      ++iCurItem;
      // The picture was made here without the loader, so no callback will ask for the next task.
      iAgain = true;
      return;
    }
    // Stored bytes pass through the embed list, so the loader decodes them just like a packaged
    // file of that type.
    if (bytes) SLoaderAssets::AddEmbedFiles(task.iTypeFile, task.iPath, bytes);
    iLoader->Load(task.iTypeFile, task.id, task.iPath, false, true);
    SLoaderAssets::RemoveEmbedData(task.iTypeFile, task.iPath);
    return;
  }
  iLoader->Load(task.iTypeFile, task.id, task.iPath, false, true);
}

// One handler for both phases. In the task phase the result is stored with its task and nothing is
// published until the list is finished.
void SLoaderResource::OnQueueComplete() {
  if (iState == STATE_UI) {
    LoadingResource(iLoader->GetXMLFile());
    return;
  }
  if (iCurItem < iListTask.size()) iListTask[iCurItem].iData = iLoader->_data();
  ++iCurItem;
  LoadingNextFile();
}

void SLoaderResource::OnQueueError() {
  if (iState == STATE_UI) {
    // A missing layout is not fatal: the set's own items are loaded without it.
    LoadingResource(nullptr);
    return;
  }
  if (iCurItem < iListTask.size() && iListTask[iCurItem].skipError) {
    // Erasing moves the next task into this index, so iCurItem stays put: with B of A, B, C
    // erased, index 1 is now C. If B was half of a pair, its partner is ignored later because the
    // pair is incomplete.
    iListTask.erase(iListTask.begin() + long(iCurItem));
    LoadingNextFile();
    return;
  }
  Fail();
}

void SLoaderResource::Fail() {
  auto self = shared_from_this();
  // Set before the callback runs, so that neither the task loop nor waiting atlas steps go on
  // afterwards.
  iEnded = true;
  // A later load of the set tries its load-once items again.
  for (auto& k : iKeysAdded) sListResLoaded.erase(k);
  iKeysAdded.clear();
  if (auto f = iFuncError) f();
}

// Returns pointers into iListTask in list order. They become invalid when the list is rebuilt, so
// they must not be used across a restart.
std::vector<QTaskLoader*> SLoaderResource::TasksOf(const std::string& aType) {
  std::vector<QTaskLoader*> out;
  for (auto& t : iListTask)
    if (t.iTaskType == aType) out.push_back(&t);
  return out;
}

// Publishes the results type by type, in an order independent of the order in the node. Apart from
// sound files, a task whose data is empty or of an unexpected type is passed over silently.
void SLoaderResource::ReadAllFiles() {
  SLoger::LOG("SLoaderResource.ReadAllFiles -> " + std::to_string(platform::Platform::Now()));
  auto* res = SResource::instance();
  auto& hand = HandOver();
  for (auto* t : TasksOf(ITEM_BITMAP_LIBRARY))
    if (auto* lib = std::get_if<platform::SRef<SAssetLibrary>>(&t->iData); lib && *lib)
      res->AddBitmapLibrary(*lib, iResID, t->iPath, t->clear);
  auto sounds = TasksOf(ITEM_SOUND_LIBRARY);
  for (auto* t : sounds) {
    // Only the library half starts a pair, so each pair is handled once.
    if (t->iTypeFile != SLoaderAssets::FILE_MOVIE) continue;
    std::vector<QTaskLoader*> pair;
    for (auto* o : sounds)
      if (o->iMarker == t->iMarker) pair.push_back(o);
    if (pair.size() != 2) continue;
    QTaskLoader* xml = pair[0] == t ? pair[1] : pair[0];
    auto* lib = std::get_if<platform::SRef<SAssetLibrary>>(&t->iData);
    auto* doc = std::get_if<platform::XmlDoc>(&xml->iData);
    if (lib && *lib && doc && *doc) AddSoundLibrary(*lib, *doc);
  }
  for (auto* t : TasksOf(ITEM_SOUND_FILES)) {
    auto* s = std::get_if<std::shared_ptr<SSoundFile>>(&t->iData);
    // Called even without a sound, so the hook learns of the id in either case.
    if (hand.sound)
      hand.sound(s ? *s : nullptr, t->id, Attr(t->iNodeXML, "group"), NumAttr(t->iNodeXML, "maxVolume", 0));
  }
  for (auto* t : TasksOf(ITEM_LOCALIZED)) {
    auto* doc = std::get_if<platform::XmlDoc>(&t->iData);
    if (doc && *doc && hand.strings) hand.strings(*doc, t->iNodeXML.child("lang").text().get());
  }
  for (auto* t : TasksOf(ITEM_XML_FILES))
    if (auto* doc = std::get_if<platform::XmlDoc>(&t->iData); doc && *doc) res->AddXMLFile(t->id, *doc, t->clear);
  for (auto* t : TasksOf(ITEM_IMAGE_FILES))
    if (auto* pic = std::get_if<platform::SRef<platform::Bitmap>>(&t->iData); pic && *pic)
      res->AddPictureFile(t->id, *pic, false, t->clear, t->iPath);
  for (auto* t : TasksOf(ITEM_MOVIE_FILES))
    if (auto* lib = std::get_if<platform::SRef<SAssetLibrary>>(&t->iData); lib && *lib)
      res->AddMovieFile(t->id, *lib, t->clear);
  for (auto* t : TasksOf(ITEM_RAW_FILES))
    if (auto* b = std::get_if<Bytes>(&t->iData); b && *b) res->AddRawFile(t->id, *b, t->clear);
  ReadAtlas();
}

// The list maps sound ids to library members through "link". A missing member, or one that is not
// a sound, is handed on as null together with its id, group and volume.
void SLoaderResource::AddSoundLibrary(const platform::SRef<SAssetLibrary>& aLib, const platform::XmlDoc& aList) {
  auto& hand = HandOver();
  for (pugi::xml_node s : aList->document_element().children("sound")) {
    std::shared_ptr<SSoundFile> sound;
    const SAssetLibrary::Member* m = aLib->Find(Attr(s, "link"));
    if (m && m->kind == SAssetLibrary::Kind::Sound) sound = std::make_shared<SSoundFile>(SSoundFile{m->file, m->bytes});
    if (hand.sound) hand.sound(sound, Attr(s, "id"), Attr(s, "group"), NumAttr(s, "maxVolume", 0));
  }
}

// Spreads the atlas pages over thread steps. The load continues from the end callback alone; with
// no atlas tasks the range runs from 0 to -1.
void SLoaderResource::ReadAtlas() {
  iAtlasTasks = TasksOf(ITEM_ATLAS_FILES);
  // Clips can gather frames from several pages but are saved once, so the first atlas task decides
  // their clear flag.
  iClipsClear = iAtlasTasks.empty() ? true : iAtlasTasks[0]->clear;
  iClips.clear();
  iAtlasLibrary.reset();
  // The steps hold the loader weakly, so pending work does not prolong its life, and an ended load
  // is left alone.
  std::weak_ptr<SLoaderResource> weak = weak_from_this();
  SDK::UTIL::SThread::Create(
      0, double(iAtlasTasks.size()) - 1, 1, TIME_THREAD_CALC, TIME_THREAD_PAUSE,
      [weak](double j, const platform::SParams&) {
        if (auto self = weak.lock(); self && !self->iEnded) self->ReadAtlasImageByID(size_t(j));
      },
      nullptr,
      [weak](const platform::SParams&) {
        if (auto self = weak.lock(); self && !self->iEnded) self->ReadAtlasImageByEnd();
      });
}

void SLoaderResource::ReadAtlasImageByID(size_t j) {
  QTaskLoader* pic = iAtlasTasks[j];
  // The range covers descriptor tasks too. Skipping them means a page is processed once, from its
  // picture.
  if (pic->iTypeFile != SLoaderAssets::FILE_PICTURE) return;
  std::vector<QTaskLoader*> pair;
  for (auto* t : iAtlasTasks)
    if (t->iMarker == pic->iMarker) pair.push_back(t);
  if (pair.size() != 2) return;
  QTaskLoader* desc = pair[0] == pic ? pair[1] : pair[0];
  auto* bmp = std::get_if<platform::SRef<platform::Bitmap>>(&pic->iData);
  auto* xml = std::get_if<platform::XmlDoc>(&desc->iData);
  if (!bmp || !*bmp || !xml || !*xml) return;
  // Created at the first complete pair, so a set without one registers no atlas library. Its path
  // is that of the first descriptor.
  if (!iAtlasLibrary) {
    iAtlasLibrary = std::make_shared<SBitmapAssets>(nullptr, iResID, desc->iPath, true);
    iAtlasLibrary->isAtlasLibrary(true);
  }
  AddAtlas(*bmp, *xml, *iAtlasLibrary, pic->clear, iClips, pic->iPath);
}

// Cuts a page into named textures. Ordinary names are saved in aLib at once, while clip frames are
// collected in aClips, since the rest of a clip may be on another page. Returns false if the page
// offers nothing usable.
bool SLoaderResource::AddAtlas(const platform::SRef<platform::Bitmap>& aPic, const platform::XmlDoc& aXML,
                               SBitmapAssets& aLib, bool aClear, ClipMap& aClips, const std::string& aPath) {
  if (!aPic || !aXML || !aXML->document_element()) return false;
  pugi::xml_node root = aXML->document_element();
  double pageScale = platform::NumberAttribute(root, "scale").value_or(1);
  // Zero, negative and NaN scales become 1, which keeps the divisions by the scale below valid.
  if (!(pageScale > 0)) pageScale = 1;
  auto pageTex = SDK::CORE::STexture::GpuTexture(aPic);
  std::vector<std::string> errors;
  auto atlas = platform::gpu::TextureAtlas::Make(pageTex, aXML, &errors);
  for (auto& e : errors) SLoger::WARNING("SLoaderResource.AddAtlas -> " + e);
  if (!atlas) {
    SLoger::WARNING("SLoaderResource.AddAtlas -> no usable picture on page [" + aPath + "]");
    return false;
  }
  std::map<std::string, std::string> src;
  std::map<std::string, platform::Point> dp;
  for (pugi::xml_node st : root.children("SubTexture")) {
    std::string name = st.attribute("name").value(), from = st.attribute("src").value();
    if (!name.empty() && !from.empty()) src[name] = from;
    double dx = platform::NumberAttribute(st, "dx").value_or(0), dy = platform::NumberAttribute(st, "dy").value_or(0);
    if (dx != 0 && dy != 0) dp[name] = {dx, dy};
  }
  for (auto& name : atlas->names()) {
    auto s = src.find(name);
    // A texture remembers the picture it came from if the descriptor names it, otherwise the
    // page's path.
    auto tex = std::make_shared<SDK::CORE::STexture>(atlas->getTexture(name), nullptr,
                                                     s != src.end() ? s->second : aPath);
    if (auto d = dp.find(name); d != dp.end()) tex->dp = d->second;
    tex->MemmoryAtlas(name, aPic, aXML);
    // Clip frames are named "$movie|id|frame". In "$movie|walk|3" the prefix takes 7 characters
    // and the second bar is at 11, which gives id "walk" and frame 3.
    if (name.rfind("$movie|", 0) == 0) {
      auto second = name.find('|', 7);
      if (second == std::string::npos || name.find('|', second + 1) != std::string::npos) continue;
      auto frame = platform::ParseNumber(name.substr(second + 1));
      // Frame numbers must be whole and between 0 and 100000. A malformed clip name is dropped and
      // not saved as an ordinary picture either.
      if (!frame || *frame < 0 || *frame != std::floor(*frame) || *frame > 100000) continue;
      Clip& c = aClips[name.substr(7, second - 7)];
      c.frames[int(*frame)] = tex;
      c.scale = pageScale;
      continue;
    }
    aLib.SaveTextures(name, {tex}, aClear);
    // Brings pictures drawn at the page's scale to the application's: with SCALE 2 and a page
    // scale of 4 the rule is 0.5.
    SDK::CORE::SBitmap::AddScaleRules(name, SApplication::SCALE / pageScale);
  }
  // The whole page is saved as well, under a prefixed name that keeps it apart from the names of
  // its pictures.
  aLib.SaveTextures("atlas:" + aPath, {std::make_shared<SDK::CORE::STexture>(atlas->page(), nullptr, aPath)}, aClear);
  return true;
}

// Saves the collected clips, which has to wait until the last page has been read.
void SLoaderResource::SaveClips(SBitmapAssets& aLib, const ClipMap& aClips, bool aClear) {
  for (auto& [id, clip] : aClips) {
    std::vector<std::shared_ptr<SDK::CORE::STexture>> frames;
    for (int i = 0;; ++i) {
      auto f = clip.frames.find(i);
      // Frames are taken from 0 up to the first gap: of 0, 1 and 3 only 0 and 1 are saved, and a
      // clip lacking frame 0 is left out.
      if (f == clip.frames.end()) break;
      frames.push_back(f->second);
    }
    if (frames.empty()) continue;
    aLib.SaveTextures(id, frames, aClear);
    SDK::CORE::SBitmap::AddScaleRules(id, SApplication::SCALE / clip.scale);
  }
}

void SLoaderResource::ReadAtlasImageByEnd() {
  auto self = shared_from_this();
  if (iAtlasLibrary) {
    SaveClips(*iAtlasLibrary, iClips, iClipsClear);
    // Registered after the clips are in, so the library is complete when others can see it.
    SResource::instance()->AddResource(iAtlasLibrary);
  }
  iAtlasLibrary.reset();
  iClips.clear();
  SLoger::LOG("ReadAtlasImageByEnd -> " + std::to_string(platform::Platform::Now()));
  AnaliseAtlasGenerate();
}

// Decides between going straight to the fonts and generating an atlas first. Generation needs a
// layout and one of the two RAM modes; after the restart the mode is "none", so the second pass
// goes to the fonts.
void SLoaderResource::AnaliseAtlasGenerate() {
  iTimeStart = platform::Platform::Now();
  if (!iUI) {
    SLoger::LOG("SLoaderResource.AnaliseAtlasGenerate (ui is null) -> 0");
    ReadFonts();
    return;
  }
  std::string mode = Mode();
  if (mode != SResource::ATLAS_GENERATE_SAVE_RAM && mode != SResource::ATLAS_GENERATE_LOAD_RAM) {
    SLoger::LOG("AnaliseAtlasGenerate (exit) -> 0");
    ReadFonts();
    return;
  }
  SLoger::LOG("SLoaderResource.AnaliseAtlasGenerate -> " + mode);
  // OnCreateAtlasFiles rewrites the node. LOAD_RAM lets it work on a private copy, so the caller's
  // node keeps its mode and the next load generates again; SAVE_RAM changes the current node
  // itself.
  if (mode == SResource::ATLAS_GENERATE_LOAD_RAM) ReplaceNode(iNodeXML);
  // The texture switch is left alone here: the builder turns it off only around each image
  // it gathers, so images looked up by others meanwhile keep their textures.
  iBuilder = std::make_shared<SAtlasBuilder>(iUI, "generate/" + iResID + "/");
  iBuilder->needSave = mode == SResource::ATLAS_GENERATE_SAVE_RAM;
  SLoger::LOG("=== CreateAtlasFiles (start) -> " + std::to_string(platform::Platform::Now()) + " ===");
  std::weak_ptr<SLoaderResource> weak = weak_from_this();
  // The loader owns the builder, so the callback refers back to the loader weakly.
  iBuilder->CreateAtlasFiles([weak](SAtlasBuilder& b) {
    if (auto self = weak.lock()) self->OnCreateAtlasFiles(b);
  });
}

// Replaces the set's pictures by the generated pages and starts the load over. Pages, layout and
// node must all be in place before StartLoading, which reads them.
void SLoaderResource::OnCreateAtlasFiles(SAtlasBuilder& aBuilder) {
  auto self = shared_from_this();
  // iBuilder is reset further down while the builder is still calling this function and aBuilder
  // refers to it; this copy keeps it alive until the return.
  auto keepBuilder = iBuilder;
  SResource::IS_NEED_CREATE_TEXTURE = true;
  SLoger::LOG("=== CreateAtlasFiles (end) -> " + std::to_string(platform::Platform::Now()) + " ===");
  // Must be read before build_atlas is overwritten below.
  const bool saveRam = Mode() == SResource::ATLAS_GENERATE_SAVE_RAM;
  // StartLoading picks this copy up for the restart, so the second pass starts from the layout the
  // pages were made for.
  sListUiXML[iResID] = CopyDoc(iUI);
  // Without this the restarted load would generate an atlas again, and so on without end.
  iNodeXML.attribute("build_atlas") ? (void)iNodeXML.attribute("build_atlas").set_value("none")
                                    : (void)iNodeXML.append_attribute("build_atlas").set_value("none");
  for (pugi::xml_node it = iNodeXML.first_child(); it;) {
    // The sibling is fetched first, because removing the item invalidates its handle.
    pugi::xml_node next = it.next_sibling();
    std::string type = it.attribute("type").value();
    if (std::string(it.name()) == "item" && (type == ITEM_BITMAP_LIBRARY || type == ITEM_IMAGE_FILES))
      iNodeXML.remove_child(it);
    it = next;
  }
  std::vector<std::string> xmlPaths, picPaths;
  const std::string& base = aBuilder.baseURL();
  for (size_t n = 0; n < aBuilder.listImage().size(); ++n) {
    // The page is final: it waits packed for its upload, and stays packed while kept.
    aBuilder.listImage()[n]->pack();
    // With the base "generate/hud/" page 0 becomes "generate/hud/0.xml" and "generate/hud/0.png".
    // These are keys in the embed lists, not files on disk.
    std::string xmlPath = base + std::to_string(n) + ".xml", picPath = base + std::to_string(n) + ".png";
    SLoaderAssets::AddEmbedFiles(SLoaderAssets::FILE_XML, xmlPath, aBuilder.listXML()[n]);
    SLoaderAssets::AddEmbedFiles(SLoaderAssets::FILE_PICTURE, picPath, aBuilder.listImage()[n]);
    xmlPaths.push_back(xmlPath);
    picPaths.push_back(picPath);
    pugi::xml_node item = iNodeXML.append_child("item");
    item.append_attribute("type") = ITEM_ATLAS_FILES.c_str();
    // Clearing keeps the item out of the load-once keys, so later loads of the set do not skip it.
    item.append_attribute("clear") = "true";
    item.append_attribute("storage") = SResource::STORAGE_NET.c_str();
    item.append_attribute("format") = SResource::ATLAS_IMAGE_FORMAT.c_str();
    item.append_attribute("width") = aBuilder.listImage()[n]->width();
    item.append_attribute("height") = aBuilder.listImage()[n]->height();
    item.append_attribute("img") = picPath.c_str();
    item.append_attribute("xml") = xmlPath.c_str();
  }
  SResource::instance()->ClearTemporary();
  SLoger::LOG("AnaliseAtlasGenerate (generate is success) -> " + std::to_string(platform::Platform::Now()));
  // This pass's fonts are loaded already; the restart would skip them as load-once items.
  for (auto* t : TasksOf(ITEM_BITMAP_FONT)) iCarriedFonts.push_back(*t);
  iBuilder.reset();
  StartLoading();
  // SAVE_RAM leaves the pages embedded and notes their paths for CheckRestoreResXML. LOAD_RAM
  // takes them out of the embed lists again.
  if (saveRam) {
    sListEmbedXML[iResID] = xmlPaths;
    sListEmbedPic[iResID] = picPaths;
  } else {
    for (auto& p : xmlPaths) SLoaderAssets::RemoveEmbedData(SLoaderAssets::FILE_XML, p);
    for (auto& p : picPaths) SLoaderAssets::RemoveEmbedData(SLoaderAssets::FILE_PICTURE, p);
  }
}

// Last stage before completion. Generated fonts are requested at once; fonts from files are set
// aside and joined from their descriptor and picture afterwards.
void SLoaderResource::ReadFonts() {
  int start = platform::Platform::Now();
  auto& hand = HandOver();
  std::vector<QTaskLoader*> fonts = TasksOf(ITEM_BITMAP_FONT);
  std::vector<QTaskLoader*> loaded;
  for (auto* t : fonts) {
    pugi::xml_node item = t->iNodeXML;
    if (!BoolAttr(item, "generate", false)) {
      loaded.push_back(t);
      continue;
    }
    SResourceHandOver::GeneratedFont f;
    f.name = Attr(item, "name");
    f.chars = Attr(item, "chars");
    f.fontSize = IntAttr(item, "fontSize", 12);
    f.bold = BoolAttr(item, "bold", false);
    f.italic = BoolAttr(item, "italic", false);
    f.charMarginX = IntAttr(item, "charMarginX", 0);
    f.fontCustomID = Attr(item, "fontCustomID", f.name);
    f.xoffset = NumAttr(item, "xoffset", 0);
    f.yoffset = NumAttr(item, "yoffset", 0);
    f.lineHeight = NumAttr(item, "lineHeight", 0);
    f.item = item;
    f.marginsX = item.child("marginsX").text().get();
    std::string src = Attr(item, "src");
    if (!FontSizesUsable(item, f.fontSize)) {
      SLoger::ERROR("SLoaderResource.ReadFonts -> font [" + f.fontCustomID + "] size " + std::to_string(f.fontSize) +
                    " or a filter is out of range");
      // An unusable font is logged and left out; the set still completes.
      continue;
    }
    // An item with a source, an id and characters takes the text field route. Otherwise a name and
    // characters are required, and items with neither combination are ignored.
    if (!f.fontCustomID.empty() && !f.chars.empty() && !src.empty()) {
      f.fromTextField = true;
      f.textField = SResource::instance()->GetRawFromLibrary(src, Attr(item, "path"));
      if (hand.generateFont) hand.generateFont(f);
    } else if (!f.name.empty() && !f.chars.empty()) {
      if (hand.generateFont) hand.generateFont(f);
    }
  }
  // Each round takes the first task's marker, gathers its two parts and erases every task with
  // that marker, so the list shrinks and the loop ends. A font missing a part is not added.
  while (!loaded.empty()) {
    std::string marker = loaded[0]->iMarker, name = Attr(loaded[0]->iNodeXML, "name");
    platform::XmlDoc desc;
    platform::SRef<platform::Bitmap> pic;
    for (auto* t : loaded) {
      if (t->iMarker != marker) continue;
      if (auto* d = std::get_if<platform::XmlDoc>(&t->iData); d && *d) desc = *d;
      if (auto* p = std::get_if<platform::SRef<platform::Bitmap>>(&t->iData); p && *p) pic = *p;
    }
    if (desc && pic && hand.addFonts) hand.addFonts(name, pic, desc);
    std::erase_if(loaded, [&](QTaskLoader* t) { return t->iMarker == marker; });
  }
  // Runs once after the fonts have been handed over, and also when there were none.
  if (hand.unionFonts) hand.unionFonts();
  SLoger::LOG("ReadFonts -> " + std::to_string(platform::Platform::Now() - start));
  Complete();
}

void SLoaderResource::Complete() {
  auto self = shared_from_this();
  iEnded = true;
  // The copy lets the callback run Free, and self lets it release the loader, without pulling
  // either away while it is running.
  if (auto f = iFuncComplete) f();
}

}  // namespace SDK::LOADER
