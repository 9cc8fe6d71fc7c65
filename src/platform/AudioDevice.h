#pragma once
// What the sound registry needs of the platform's sound playback: decoded sounds that know
// their length and start channels, and channels with a position, a volume that may change at
// any time, and one completion notice on the main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Object.h"

namespace platform {

class AudioChannel {
 public:
  virtual ~AudioChannel() = default;
  // Milliseconds of the playhead within the current play; starts again at 0 with each play.
  virtual double position() const = 0;
  // Ends the channel; no completion notice follows.
  virtual void Stop() = 0;
  // 0 (silent) to 1.
  virtual void SetVolume(double aVolume) = 0;
  virtual void Pause(bool aPause) = 0;
  // Called once, on the main thread, when the last play has completed.
  virtual void SetOnComplete(std::function<void()> fn) = 0;
};

class AudioSound {
 public:
  virtual ~AudioSound() = default;
  virtual double length() const = 0;  // milliseconds
  // Plays from aStartMs for aPlays plays (later plays start at 0); null when no channel is free.
  virtual SRef<AudioChannel> Play(double aStartMs, int aPlays, double aVolume) = 0;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Decodes a WAV or OGG file held in memory; null, with the reason in `aError`, when it cannot
  // be decoded, is too long, holds no sample, or no device is open.
  virtual SRef<AudioSound> Decode(const std::vector<std::uint8_t>& aBytes, const std::string& aName,
                                  std::string* aError = nullptr) = 0;

  // The device of the running application; null when there is none.
  static AudioDevice* Current() { return sCurrent; }
  static void SetCurrent(AudioDevice* d) { sCurrent = d; }

 private:
  inline static AudioDevice* sCurrent = nullptr;
};

}  // namespace platform
