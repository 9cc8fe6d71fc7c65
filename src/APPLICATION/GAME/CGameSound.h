#pragma once
// The one way the track simulation plays its sounds, through the sound registry. Nothing
// plays while `MUTED` is on, which the tutorial window keeps on while it is open so that its
// demo boards are silent.
#include <initializer_list>
#include <string>

namespace APPLICATION::GAME {

class CGameSound {
 public:
  CGameSound() = delete;

  static inline bool MUTED = false;

  static bool IsPlaying(const std::string& aID);
  static void Play(const std::string& aID, int aLoop = 1, bool aFadeIn = false);
  // Plays `aID` once with fade-in unless it is already playing.
  static void PlayOnce(const std::string& aID);
  // One of the ids at random, unless any of them is playing.
  static void PlayOneOf(std::initializer_list<const char*> aIDs);
};

}  // namespace APPLICATION::GAME
