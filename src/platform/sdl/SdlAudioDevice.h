#pragma once
// The audio device: SDL2_mixer opens it and our voice mixer runs in its audio callback; sounds
// are decoded by the mixer device.
#include <memory>
#include <string>

#include "platform/audio/MixerDevice.h"

namespace platform::sdl {

class SdlAudioDevice : public audio::MixerDevice {
 public:
  static constexpr int kRate = 44100;
  // Opens the default output; null when there is none, with the reason in `error`.
  static std::shared_ptr<SdlAudioDevice> Open(std::string* error = nullptr);
  ~SdlAudioDevice() override;

  SRef<AudioSound> Decode(const std::vector<std::uint8_t>& aBytes, const std::string& aName,
                          std::string* aError = nullptr) override;

  SdlAudioDevice() : MixerDevice(kRate) {}

 private:
  static void Callback(void* self, unsigned char* stream, int len);
  bool iOpen = false;
};

}  // namespace platform::sdl
