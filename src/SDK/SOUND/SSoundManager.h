#pragma once
// The registry of the game's sounds by id: volume groups, variant sets, pause and resume,
// and the focus pause kept apart from the game's own.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SDK/SOUND/SSound.h"

namespace SDK::SOUND {

class SSoundManager {
 public:
  SSoundManager();
  ~SSoundManager();
  SSoundManager(const SSoundManager&) = delete;
  SSoundManager& operator=(const SSoundManager&) = delete;

  static SSoundManager& instance();
  static bool isInit() { return sInstance != nullptr; }

  void AddSound(platform::SRef<platform::AudioSound> aSound, const std::string& aID, const std::string& aGroup,
                double aMaxVolume);
  void PlayTrack(const std::string& aID, int aLoop = 1, double aPosition = 0, bool aEffect = false,
                 bool aRestart = false);
  // One play of a press's sound, heard at once and to its end: the game's pause holds the
  // sounds that were playing, not the presses made in the windows over the paused game, and a
  // group's stop (the game screen closing) leaves it. A lost focus holds it.
  void PlayClick(const std::string& aID);
  void PauseTrack(const std::string& aID, bool aEffect = false);
  void ResumeTrack(const std::string& aID, bool aEffect = false);
  void StopTrack(const std::string& aID, bool aEffect = false);
  // Every sound of the group but the presses' (PlayClick).
  void StopGroup(const std::string& group, bool aEffect = false);
  void StopAll(bool aEffect = false);
  bool isPlayingTrack(const std::string& aID) const;
  // The game's pause (its pause menu).
  void Pause();
  void Resume();
  platform::SRef<SSound> GetSound(const std::string& aID) const;
  void SetVolumeTrack(const std::string& aID, double aVolume);
  void SetVolumeGroup(const std::string& aGroup, double aVolume);
  void SetVolumeAll(double aVolume);
  // The application's focus.
  void Activate();
  void Deactivate();

  bool paused() const { return iPause; }
  bool active() const { return iActive; }

  // Drops the registry; for tests only.
  static void ResetForTests();

 private:
  struct Variants {
    std::vector<platform::SRef<SSound>> list;
    int last = -1;
  };
  template <class F>
  void ForEachVariant(const std::string& aID, F&& f) const;
  // The sound that plays for the id: its one sound, or the next pick of its variant set.
  platform::SRef<SSound> PickSound(const std::string& aID);
  // Pauses or resumes every sound so that they are paused exactly while the game's pause or
  // the loss of focus holds.
  void ApplyPause();

  static SSoundManager* sInstance;
  static std::unique_ptr<SSoundManager> sOwned;

  bool iPause = false;        // the game's pause
  bool iActive = true;
  bool iSoundsPaused = false;
  std::vector<platform::SRef<SSound>> iListSound;
  std::map<std::string, platform::SRef<SSound>> iHashSound;
  std::map<std::string, Variants> iListDublicate;
};

}  // namespace SDK::SOUND
