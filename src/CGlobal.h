#pragma once
// State the whole game shares: the level and difficulty of the next game, typeface ids, the
// text colours and the switches of the online services.
#include <cstdint>
#include <string>

#include "SDK/API/SSettings.h"
#include "SDK/GAME/SManagerProfile.h"

class CGlobal {
 public:
  CGlobal() = delete;

  static inline const std::string FONT = "InternationalPlayboy";
  static inline const std::string FONT_GPU_SHADOW = "InternationalPlayboyShadow";
  static inline const std::string FONT_GPU_DEFAULT = "arial";

  // The profile store ("GameApp", profiles of class CProfile), set once at start.
  static inline platform::SRef<SDK::GAME::SManagerProfile> iGameProfile;
  static inline std::int32_t iCurLevel = 0;
  static inline std::int32_t iDifficult = 0;

  static constexpr double VOLUME_DEFAULT_MUSIC = 0.75;
  static constexpr double VOLUME_DEFAULT_SOUND = 1;

  static inline bool STATISTIC_ENABLED = true;
  static inline const std::string STATISTIC_WEB = "tolvar-web";
  static inline const std::string STATISTIC_BLACKBERRY = "tolvar-bb";
  static inline const std::string STATISTIC_AMAZON = "tolvar-am";
  static inline const std::string STATISTIC_GOOGLE = "tolvar-gp";
  static inline std::string RATING_ID = "tolvar";
  static inline bool RATING_ENABLED = true;

  static constexpr std::uint32_t COLOR_TEXT = 0xFFD361;
  static constexpr std::uint32_t COLOR_GLOW = 0x3B2616;

  // The games-service leaderboard that the total score goes to and the leaderboard buttons
  // open: a setting of the build (config/settings.xml).
  static std::string LEADERBOARD_GOOGLE() { return SDK::API::SSettings::Get(SDK::API::SSettings::LEADERBOARD_ID); }

  static void ResetForTests() {
    iGameProfile.reset();
    iCurLevel = 0;
    iDifficult = 0;
    STATISTIC_ENABLED = true;
    RATING_ID = "tolvar";
    RATING_ENABLED = true;
  }
};
