#pragma once
#include <map>
#include <string>

namespace SDK::GAME {
class SFileSystem;
}

namespace SDK::API {

// The build's settings from "config/settings.xml" of the app folder: server addresses,
// store package ids, the leaderboard id. An id that is not set reads as the empty text,
// which switches the service it names off.
class SSettings {
 public:
  inline static const std::string FILE = "config/settings.xml";
  inline static const std::string STATISTICS_URL = "statistics_url";
  inline static const std::string RATING_URL = "rating_url";
  inline static const std::string STORE_PACKAGE = "store_package";
  inline static const std::string STORE_PACKAGE_MORE_GAMES = "store_package_more_games";
  inline static const std::string LEADERBOARD_ID = "leaderboard_id";
  // The address a store package id is appended to.
  inline static const std::string STORE_LINK = "store_link";

  // Replaces the settings with those of the file; false (and none kept) when it cannot be read.
  static bool Load(SDK::GAME::SFileSystem& aFiles);
  static bool LoadText(const std::string& aXml);
  // A value; the first read without an earlier load reads the packaged file.
  static std::string Get(const std::string& aId);
  static void Set(const std::string& aId, const std::string& aValue) {
    sLoaded = true;
    sValues[aId] = aValue;
  }
  static void ResetForTests() {
    sValues.clear();
    sLoaded = false;
  }

 private:
  static std::map<std::string, std::string> sValues;
  static bool sLoaded;
};

}  // namespace SDK::API
