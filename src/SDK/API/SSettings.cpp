/*
 * Keeps the settings in one static map, filled from XML by Load or LoadText, or by the first Get
 * when nothing was loaded before. Loading starts from an empty map, so values put in by Set do not
 * survive it.
 */
#include "SDK/API/SSettings.h"

#include <pugixml.hpp>

#include "SDK/DEBUG/SLoger.h"
#include "SDK/GAME/SFileSystem.h"
#include "SDK/LOADER/SPackagedFiles.h"

using SDK::DEBUG::SLoger;

namespace SDK::API {

std::map<std::string, std::string> SSettings::sValues;
bool SSettings::sLoaded = false;

bool SSettings::Load(SDK::GAME::SFileSystem& aFiles) {
  auto data = aFiles.GetFile(FILE, SDK::GAME::SFileSystem::FILE_TEXT, SDK::GAME::SFileSystem::DIR_APPLICATION);
  if (auto* text = std::get_if<std::string>(&data)) return LoadText(*text);
  sValues.clear();
  sLoaded = true;
  return false;
}

bool SSettings::LoadText(const std::string& aXml) {
  sValues.clear();
  // Set even when parsing fails, so that Get does not read the packaged file over a failed load.
  sLoaded = true;
  pugi::xml_document doc;
  if (!doc.load_buffer(aXml.data(), aXml.size())) {
    SLoger::ERROR("SSettings.Load -> " + FILE + " is no XML document");
    return false;
  }
  // A repeated id keeps its last value, and a document without a "settings" root gives no values
  // yet counts as read.
  for (auto s : doc.child("settings").children("setting"))
    sValues[s.attribute("id").as_string()] = s.attribute("value").as_string();
  return true;
}

std::string SSettings::Get(const std::string& aId) {
  if (!sLoaded) {
    std::string error;
    if (auto bytes = SDK::LOADER::SPackagedFiles::Read(FILE, &error))
      LoadText(std::string(bytes->begin(), bytes->end()));
    else
      SLoger::WARNING("SSettings -> " + error + ": every service stays off");
    sLoaded = true;
  }
  auto it = sValues.find(aId);
  return it == sValues.end() ? std::string() : it->second;
}

}  // namespace SDK::API
