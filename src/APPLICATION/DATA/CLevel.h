#pragma once
// The static list of the game's levels, built once after loading from the level index and
// its packs. Every board of a level shares the same level object and races.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "APPLICATION/DATA/CInfoLevel.h"

namespace APPLICATION::DATA {

class CLevel {
 public:
  CLevel() = delete;

  // Looks up a pack document by the registry id the index names; null when there is none.
  using PackLookup = std::function<const pugi::xml_document*(const std::string& aID)>;

  // Builds the list from the registry's "levels.xml" and the packs it names.
  static void initializeLevels();
  // Builds the list from the index document and the packs it names, each level with
  // extension for the current screen; logs "Initialize Levels = (n)".
  static void initializeLevels(const pugi::xml_document& aIndex, const PackLookup& aPacks);
  // Reads "config/levels/levels.xml" and its packs from a folder (the packaged "app" folder).
  static bool initializeLevelsFromFolder(const std::string& aAppFolder);

  // The level at the index; the last level for an index at or past the count. Null only when
  // the list is empty.
  static std::shared_ptr<const CInfoLevel> getLevel(int aIndex);
  static int getNumLevels();
  static void ChangeLevel(int aIndex, const pugi::xml_node& aLevel);

  static void ResetForTests() { LIST_LEVEL.clear(); }

 private:
  static std::vector<std::shared_ptr<const CInfoLevel>> LIST_LEVEL;
};

}  // namespace APPLICATION::DATA
