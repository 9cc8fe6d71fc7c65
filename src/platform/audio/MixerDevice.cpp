/*
 * Plays decoded sounds through the voice mixer and converts between milliseconds and frames at the
 * mixer's rate. The device owns the core; sounds and channels hold it weakly, so once it is gone
 * they return zero or null, or do nothing. Play starts a voice and lists its channel under the
 * voice's slot, where Poll finds it again to report completion.
 */
#include "platform/audio/MixerDevice.h"

#include "platform/audio/SoundDecoder.h"

namespace platform::audio {

namespace {

class MixerSound : public AudioSound {
 public:
  MixerSound(std::weak_ptr<MixerDevice::Core> core, std::shared_ptr<const Pcm> pcm)
      : iCore(std::move(core)), iPcm(std::move(pcm)) {}
  double length() const override {
    auto core = iCore.lock();
    return core ? double(iPcm->frames()) * 1000.0 / core->mixer.rate() : 0;
  }
  SRef<AudioChannel> Play(double aStartMs, int aPlays, double aVolume) override {
    auto core = iCore.lock();
    if (!core) return nullptr;
    // At 44100 Hz, 500 ms becomes frame 22050. A negative start becomes 0, and Mixer::Start limits
    // one past the end.
    auto start = std::int64_t(std::max(0.0, aStartMs) * core->mixer.rate() / 1000.0);
    auto h = core->mixer.Start(iPcm, start, aPlays, float(aVolume));
    if (!h) return nullptr;
    auto ch = std::make_shared<MixerChannel>(core, h);
    // The entry is weak: if the caller drops the channel, the voice plays on but no completion is
    // reported.
    core->channels[size_t(h.slot)] = ch;
    return ch;
  }

 private:
  std::weak_ptr<MixerDevice::Core> iCore;
  std::shared_ptr<const Pcm> iPcm;
};

}  // namespace

MixerDevice::MixerDevice(int aRate) : iCore(std::make_shared<Core>(aRate)) {}
MixerDevice::~MixerDevice() = default;

SRef<AudioSound> MixerDevice::MakeSound(std::shared_ptr<const Pcm> aPcm) {
  if (!aPcm) return nullptr;
  return std::make_shared<MixerSound>(iCore, std::move(aPcm));
}

SRef<AudioSound> MixerDevice::Decode(const std::vector<std::uint8_t>& aBytes, const std::string&, std::string* aError) {
  return MakeSound(DecodeSound(aBytes.data(), aBytes.size(), iCore->mixer.rate(), aError));
}

void MixerDevice::Poll() {
  auto core = iCore;  // a notice may release the last outside reference
  core->mixer.Poll([&](Mixer::Handle h) {
    auto ch = core->channels[size_t(h.slot)].lock();
    // A voice started directly through mixer() leaves the slot's earlier channel listed; comparing
    // generations keeps the new voice's notice from reaching it.
    if (ch && ch->handle().gen == h.gen) ch->Completed();
  });
}

double MixerChannel::position() const {
  auto core = iCore.lock();
  return core ? double(core->mixer.Position(iHandle)) * 1000.0 / core->mixer.rate() : 0;
}

void MixerChannel::Stop() {
  iOnComplete = nullptr;
  if (auto core = iCore.lock()) core->mixer.Stop(iHandle);
}

void MixerChannel::SetVolume(double aVolume) {
  if (auto core = iCore.lock()) core->mixer.SetVolume(iHandle, float(aVolume));
}

void MixerChannel::Pause(bool aPause) {
  if (auto core = iCore.lock()) core->mixer.Pause(iHandle, aPause);
}

void MixerChannel::Completed() {
  // Moved out before the call, so the callback runs at most once and may set a new one on this
  // channel without destroying itself while running.
  auto fn = std::move(iOnComplete);
  iOnComplete = nullptr;
  if (fn) fn();
}

}  // namespace platform::audio
