/*
 * Builds and serves the shared list of levels. The registry and folder loaders differ only in
 * where documents come from: both pass a lookup to the same builder, which replaces the whole
 * list. Levels are numbered straight through the packs in index order.
 */
#include "APPLICATION/DATA/CLevel.h"

#include <map>

#include "SDK/DEBUG/SLoger.h"
#include "SDK/LOADER/SResource.h"

namespace APPLICATION::DATA {

using SDK::DEBUG::SLoger;

std::vector<std::shared_ptr<const CInfoLevel>> CLevel::LIST_LEVEL;

void CLevel::initializeLevels(const pugi::xml_document& aIndex, const PackLookup& aPacks) {
  LIST_LEVEL.clear();
  for (auto pack : aIndex.document_element().children("pack")) {
    std::string id = pack.attribute("path").value();
    const pugi::xml_document* doc = aPacks ? aPacks(id) : nullptr;
    if (!doc) {
      SLoger::WARNING("CLevel -> level pack not found -> " + id);
      // A missing pack leaves no gap: the levels of later packs move down to lower indices.
      continue;
    }
    for (auto level : doc->document_element().children("level"))
      LIST_LEVEL.push_back(std::make_shared<const CInfoLevel>(level, true));
  }
  SLoger::LOG("Initialize Levels = (" + std::to_string(LIST_LEVEL.size()) + ")");
}

void CLevel::initializeLevels() {
  auto* res = SDK::LOADER::SResource::instance();
  platform::XmlDoc index = res ? res->GetXMLFile("levels.xml") : nullptr;
  if (!index) {
    LIST_LEVEL.clear();
    SLoger::WARNING("CLevel -> no level index");
    return;
  }
  // The registry reports the ids it does not hold.
  std::map<std::string, platform::XmlDoc> held;
  initializeLevels(*index, [&](const std::string& id) -> const pugi::xml_document* {
    auto& doc = held[id];
    if (!doc) doc = res->GetXMLFile(id);
    return doc.get();
  });
}

// False means only that the index could not be read; a pack that fails is logged by the builder
// and the result is still true.
bool CLevel::initializeLevelsFromFolder(const std::string& aAppFolder) {
  const std::string dir = aAppFolder + "/config/levels/";
  pugi::xml_document index;
  if (!index.load_file((dir + "levels.xml").c_str())) {
    SLoger::WARNING("CLevel -> level index not readable -> " + dir + "levels.xml");
    LIST_LEVEL.clear();
    return false;
  }
  std::map<std::string, pugi::xml_document> packs;
  for (auto pack : index.document_element().children("pack")) {
    std::string id = pack.attribute("path").value();
    // Registry ids are bare file names; anything with a path part is not one of ours.
    if (id.empty() || id.find('/') != std::string::npos || id.find('\\') != std::string::npos) continue;
    if (packs.count(id)) continue;
    // packs[id] creates the entry before loading, so a failure must erase it for the lookup to
    // return null.
    if (!packs[id].load_file((dir + id).c_str())) packs.erase(id);
  }
  initializeLevels(index, [&](const std::string& id) -> const pugi::xml_document* {
    auto it = packs.find(id);
    return it == packs.end() ? nullptr : &it->second;
  });
  return true;
}

std::shared_ptr<const CInfoLevel> CLevel::getLevel(int aIndex) {
  if (LIST_LEVEL.empty()) return nullptr;
  // A negative index gives the first level.
  if (aIndex < 0) aIndex = 0;
  if (aIndex >= int(LIST_LEVEL.size())) aIndex = int(LIST_LEVEL.size()) - 1;
  return LIST_LEVEL[std::size_t(aIndex)];
}

int CLevel::getNumLevels() { return int(LIST_LEVEL.size()); }

// Unlike getLevel, an index out of range is ignored and not clamped. Holders of the old level keep
// it, since the entry is replaced and not modified.
void CLevel::ChangeLevel(int aIndex, const pugi::xml_node& aLevel) {
  if (aIndex < 0 || aIndex >= int(LIST_LEVEL.size())) return;
  LIST_LEVEL[std::size_t(aIndex)] = std::make_shared<const CInfoLevel>(aLevel, true);
}

}  // namespace APPLICATION::DATA
