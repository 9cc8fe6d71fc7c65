// Sound decoding on arbitrary bytes: never crashes, never decodes past the length cap, and
// every sample it gives is a number within full scale.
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
  for (float s : pcm->samples)
    if (!(s >= -1.f && s <= 1.f)) std::abort();
  return 0;
}
