/*
 * Opens the audio output through SDL_mixer and hooks a callback that has the inherited mixer fill
 * each buffer with float stereo. Open acquires SDL audio, then the mixer, then the device; the
 * destructor releases them in reverse order.
 */
#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace platform::sdl {

std::shared_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why + ": " + SDL_GetError();
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("SDL audio");
  Mix_Init(MIX_INIT_OGG);
  // No changes allowed: SDL converts to the float stereo the mixer writes.
  if (Mix_OpenAudioDevice(kRate, AUDIO_F32SYS, 2, 1024, nullptr, 0) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail("audio device");
  }
  auto dev = std::make_shared<SdlAudioDevice>();
  // Set only after the device has opened; without it the destructor releases nothing and Decode
  // refuses.
  dev->iOpen = true;
  Mix_AllocateChannels(0);
  Mix_HookMusic(&SdlAudioDevice::Callback, dev.get());
  return dev;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (!iOpen) return;
  // The hook holds a raw pointer to this object, so it goes first.
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (AudioDevice::Current() == this) AudioDevice::SetCurrent(nullptr);
}

void SdlAudioDevice::Callback(void* self, unsigned char* stream, int len) {
  auto* dev = static_cast<SdlAudioDevice*>(self);
  // len is in bytes and a stereo frame takes 8, so 8192 bytes ask for 1024 frames.
  dev->mixer().Mix(reinterpret_cast<float*>(stream), len / int(2 * sizeof(float)));
}

SRef<AudioSound> SdlAudioDevice::Decode(const std::vector<std::uint8_t>& aBytes, const std::string& aName,
                                        std::string* aError) {
  if (!iOpen) {
    if (aError) *aError = "no audio device";
    return nullptr;
  }
  return MixerDevice::Decode(aBytes, aName, aError);
}

}  // namespace platform::sdl
