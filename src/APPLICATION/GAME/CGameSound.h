#pragma once
// The one way the track simulation plays its sounds. The sound system installs the two
// hooks; until it does, sounds are silent. Nothing plays while `MUTED` is on, which the
// tutorial window keeps on while it is open so that its demo boards are silent.
#include <functional>
#include <initializer_list>
#include <string>

namespace APPLICATION::GAME {

class CGameSound {
 public:
  CGameSound() = delete;

  static inline bool MUTED = false;
  // id, loop count, fade-in.
  static inline std::function<void(const std::string&, int, bool)> sPlay;
  static inline std::function<bool(const std::string&)> sIsPlaying;

  static bool IsPlaying(const std::string& aID) { return sIsPlaying && sIsPlaying(aID); }
  static void Play(const std::string& aID, int aLoop = 1, bool aFadeIn = false) {
    if (!MUTED && sPlay) sPlay(aID, aLoop, aFadeIn);
  }
  // Plays `aID` once with fade-in unless it is already playing.
  static void PlayOnce(const std::string& aID) {
    if (!MUTED && !IsPlaying(aID)) Play(aID, 1, true);
  }
  // One of the ids at random, unless any of them is playing.
  static void PlayOneOf(std::initializer_list<const char*> aIDs);

  static void ResetForTests() {
    MUTED = false;
    sPlay = nullptr;
    sIsPlaying = nullptr;
  }
};

}  // namespace APPLICATION::GAME
