#pragma once
// The audio device: SDL2_mixer opens it and decodes WAV and OGG into our sample format, and
// our voice mixer runs in its audio callback.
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

  SRef<AudioSound> Decode(const std::vector<std::uint8_t>& aBytes, const std::string& aName) override;

  SdlAudioDevice() : MixerDevice(kRate) {}

 private:
  static void Callback(void* self, unsigned char* stream, int len);
  bool iOpen = false;
};

}  // namespace platform::sdl
