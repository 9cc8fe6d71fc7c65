#pragma once
// Sound files become our samples: 16-bit, mono or stereo, at the mixer's rate. Only the
// formats the game ships are read, told by their first bytes: OGG Vorbis and WAV (integer PCM
// of 8 to 32 bits or 32-bit float). Decoding stops at MAX_SECONDS, so that a small file of
// silence cannot fill the memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/Mixer.h"

namespace platform::audio {

enum class SoundFormat { Unknown, Ogg, Wav };

// Longest sound accepted, in seconds (the longest the game ships lasts half a minute): two
// minutes of stereo samples are 21 MB.
inline constexpr double MAX_SOUND_SECONDS = 120;

SoundFormat SniffSound(const std::uint8_t* data, size_t size);

// Null, with the reason in `error`, for another format, a damaged file, a sound longer than
// MAX_SOUND_SECONDS and one that holds no sample.
std::shared_ptr<Pcm> DecodeSound(const std::uint8_t* data, size_t size, int aRate, std::string* error = nullptr);

}  // namespace platform::audio
