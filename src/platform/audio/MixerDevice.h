#pragma once
// Sounds and channels over our voice mixer, apart from the device that runs it: the SDL device
// feeds Mix() from its audio callback; tests call it by hand. Poll() delivers the completion
// notices on the main thread.
#include <array>
#include <memory>

#include "platform/AudioDevice.h"
#include "platform/LoopService.h"
#include "platform/audio/Mixer.h"

namespace platform::audio {

class MixerChannel;

class MixerDevice : public AudioDevice, public LoopService {
 public:
  explicit MixerDevice(int aRate = 44100);
  ~MixerDevice() override;

  Mixer& mixer() { return iCore->mixer; }
  SRef<AudioSound> MakeSound(std::shared_ptr<const Pcm> aPcm);
  // Decodes into the mixer's sample format (SoundDecoder.h).
  SRef<AudioSound> Decode(const std::vector<std::uint8_t>& aBytes, const std::string& aName,
                          std::string* aError = nullptr) override;

  // Main thread: delivers the completions the audio thread has queued.
  void Poll() override;
  // Milliseconds until a notice may wait: at the end of the first play to end, never while
  // no voice plays.
  int NextWakeDelay() const override { return iCore->mixer.NextNoticeDelay(); }

  struct Core {
    explicit Core(int rate) : mixer(rate) {}
    Mixer mixer;
    std::array<std::weak_ptr<MixerChannel>, Mixer::kVoices> channels;
  };

 private:
  std::shared_ptr<Core> iCore;
};

class MixerChannel : public AudioChannel {
 public:
  MixerChannel(std::weak_ptr<MixerDevice::Core> aCore, Mixer::Handle aHandle) : iCore(std::move(aCore)), iHandle(aHandle) {}
  double position() const override;
  void Stop() override;
  void SetVolume(double aVolume) override;
  void Pause(bool aPause) override;
  void SetOnComplete(std::function<void()> fn) override { iOnComplete = std::move(fn); }
  Mixer::Handle handle() const { return iHandle; }
  // From Poll: the voice has played to its end.
  void Completed();

 private:
  std::weak_ptr<MixerDevice::Core> iCore;
  Mixer::Handle iHandle;
  std::function<void()> iOnComplete;
};

}  // namespace platform::audio
