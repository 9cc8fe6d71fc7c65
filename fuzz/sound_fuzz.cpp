// Sound decoding on arbitrary bytes: never crashes, never decodes past the length cap, and
// every sound it gives is whole frames of one or two channels.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/audio/SoundDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace platform::audio;
  constexpr int kRate = 44100;
  std::string error;
  auto pcm = DecodeSound(data, size, kRate, &error);
  if (!pcm) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (pcm->frames() < 1 || double(pcm->frames()) > MAX_SOUND_SECONDS * kRate + 1) std::abort();
  if ((pcm->channels != 1 && pcm->channels != 2) || pcm->samples.size() % size_t(pcm->channels)) std::abort();
  return 0;
}
