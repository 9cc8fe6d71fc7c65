/*
 * Feeds DecodeSound with fixture files and with WAV files built in memory, and checks the frames
 * that come out or the reason for refusal. Wav and Put lay out a file byte by byte, so a test can
 * choose the sample layout or break one part of it. Output is asked for at 44100 Hz throughout,
 * which turns expected lengths into frame counts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/SoundDecoder.h"

using namespace platform::audio;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Fixture(const std::string& name) {
  const char* root = std::getenv("TOLVARAN_SOURCE_DIR");
  std::ifstream f(std::string(root ? root : ".") + "/tests/fixtures/sound/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Writes the low byte first, as WAV requires: 44100 is 0xAC44, so four bytes of it are 44 AC 00
// 00.
void Put(Bytes& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

// A WAV file: one fmt chunk of `tag` (1 integer, 3 float) and one data chunk.
Bytes Wav(int tag, int channels, int rate, int bits, const Bytes& data) {
  Bytes b = {'R', 'I', 'F', 'F'};
  // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the fmt chunk with its header
  // and 8 for the data header make 36, plus the samples.
  Put(b, std::uint32_t(36 + data.size()), 4);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put(b, 16, 4);
  Put(b, std::uint32_t(tag), 2);
  Put(b, std::uint32_t(channels), 2);
  Put(b, std::uint32_t(rate), 4);
  // Bytes per second, then bytes per frame: 16-bit stereo at 44100 Hz gives 176400 and 4.
  Put(b, std::uint32_t(rate * channels * bits / 8), 4);
  Put(b, std::uint32_t(channels * bits / 8), 2);
  Put(b, std::uint32_t(bits), 2);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put(b, std::uint32_t(data.size()), 4);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

}  // namespace

TEST(SoundDecoder, ShippedFormatsDecodeToStereoAtTheMixerRate) {
  std::string error;
  auto tone = DecodeSound(Fixture("tone.ogg").data(), Fixture("tone.ogg").size(), 44100, &error);
  ASSERT_TRUE(tone) << error;
  // 0.3 s * 44100 = 13230 frames. The click is stored at half that rate, so its 2205 frames also
  // show that it was resampled.
  EXPECT_NEAR(tone->frames(), 13230, 2);  // 300 ms
  Bytes click = Fixture("click.wav");     // 22.05 kHz
  auto wav = DecodeSound(click.data(), click.size(), 44100, &error);
  ASSERT_TRUE(wav) << error;
  EXPECT_NEAR(wav->frames(), 2205, 2);  // 50 ms

  // Each sample layout a WAV may hold reads as the same value, on both sides for mono.
  struct Case {
    const char* what;
    int tag, channels, bits;
    Bytes frame;  // one frame, repeated
    float left, right;
  } cases[] = {
      {"8-bit", 1, 1, 8, {192}, 0.5f, 0.5f},
      {"16-bit stereo", 1, 2, 16, {0x00, 0x40, 0x00, 0xC0}, 0.5f, -0.5f},
      {"24-bit", 1, 1, 24, {0x00, 0x00, 0xC0}, -0.5f, -0.5f},
      {"32-bit", 1, 1, 32, {0x00, 0x00, 0x00, 0x40}, 0.5f, 0.5f},
      {"float", 3, 1, 32, {0x00, 0x00, 0x00, 0x3F}, 0.5f, 0.5f},
      {"float past full scale", 3, 1, 32, {0x00, 0x00, 0x00, 0x40}, 1.f, 1.f},
  };
  // 8-bit samples are unsigned around 128, so 192 gives 64 / 128 = 0.5. The wider integers are
  // signed with the low byte first: 0x4000 is 16384 / 32768 = 0.5 and 0xC00000 is -0.5. The last
  // float is 2.0, which must be held to 1.
  for (const Case& c : cases) {
    Bytes data;
    for (int i = 0; i < 100; ++i) data.insert(data.end(), c.frame.begin(), c.frame.end());
    Bytes file = Wav(c.tag, c.channels, 44100, c.bits, data);
    auto pcm = DecodeSound(file.data(), file.size(), 44100, &error);
    ASSERT_TRUE(pcm) << c.what << ": " << error;
    ASSERT_EQ(pcm->frames(), 100) << c.what;
    // Mono stays one channel in the result, yet reading side 1 below must give the same sample as
    // side 0.
    EXPECT_EQ(pcm->channels, c.channels) << c.what;
    EXPECT_NEAR(pcm->at(10, 0), c.left, 1e-4) << c.what;
    EXPECT_NEAR(pcm->at(10, 1), c.right, 1e-4) << c.what;
  }
}

// What is not ours, damaged, too long or empty gives no sound, with the reason.
TEST(SoundDecoder, OtherFormatsDamageLengthAndEmptinessAreRefused) {
  Bytes tone = Fixture("tone.ogg");
  Bytes cut(tone.begin(), tone.begin() + 200);
  Bytes mp3 = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0, 0xFF, 0xFB, 0x90, 0x64};
  Bytes adpcm = Wav(2, 1, 44100, 4, Bytes(100, 0));
  Bytes noData = Wav(1, 1, 44100, 16, {});
  // The 12 byte file header and the 24 byte fmt chunk end at 36, so even the data header is gone.
  // That differs from a data chunk that is present but holds no samples, which has its own row.
  noData.resize(36);  // the fmt chunk only
  // 121 s of 8-bit mono at 4 kHz: 484 kB that would decode to 42 MB.
  Bytes longWav = Wav(1, 1, 4000, 8, Bytes(4000 * 121, 128));
  struct Case {
    const char* what;
    Bytes bytes;
    const char* reason;
  } cases[] = {
      {"nothing", {}, "neither OGG nor WAV"},
      {"mp3", mp3, "neither OGG nor WAV"},
      {"ogg cut in its headers", cut, "OGG"},
      {"adpcm wav", adpcm, "unsupported"},
      {"wav without data", noData, "without data"},
      {"wav without samples", Wav(1, 1, 44100, 16, {}), "no samples"},
      {"ogg without samples", Fixture("empty.ogg"), "no samples"},
      {"130 s of silence", Fixture("long_silence.ogg"), "longer than 120 s"},
      {"long wav", longWav, "longer than 120 s"},
  };
  // A fixture that failed to load would be empty and refused for another reason, so the test stops
  // here first.
  ASSERT_GT(Fixture("long_silence.ogg").size(), 1000u);
  for (const Case& c : cases) {
    // Fresh for each row, so that a message left from the row before cannot satisfy the search.
    std::string error;
    EXPECT_FALSE(DecodeSound(c.bytes.data(), c.bytes.size(), 44100, &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  EXPECT_EQ(SniffSound(tone.data(), tone.size()), SoundFormat::Ogg);
  EXPECT_EQ(SniffSound(mp3.data(), mp3.size()), SoundFormat::Unknown);
}
