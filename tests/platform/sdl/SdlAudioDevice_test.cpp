/*
 * Plays a sound through a real SDL audio device and waits for the sound registry to learn that it
 * ended. Fixture bytes are decoded by the device, registered with SSoundManager and played as a
 * track, while the platform loop is turned by hand. The registry is a shared instance, so the test
 * resets it before and after.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "SDK/SOUND/SSoundManager.h"
#include "ShellFixture.h"
#include "platform/FakePlatform.h"
#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>

using platform::sdl::SdlAudioDevice;
using SDK::DEBUG::SLoger;
using SDK::SOUND::SSoundManager;

namespace {

// A file that cannot be opened reads as an empty vector, not as an error.
std::vector<std::uint8_t> Fixture(const std::string& name) {
  const char* root = std::getenv("TOLVARAN_SOURCE_DIR");
  std::ifstream f(std::string(root ? root : ".") + "/tests/fixtures/sound/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(SdlAudioDevice, PlaysADecodedFileToItsCompletionNotice) {
  SSoundManager::ResetForTests();
  testing_support::LogRecorder log;
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);  // headless unless a driver is chosen
  platform::FakePlatform fp;
  std::string error;
  auto dev = SdlAudioDevice::Open(&error);
  ASSERT_TRUE(dev) << error;

  auto tone = dev->Decode(Fixture("tone.ogg"), "tone");
  ASSERT_TRUE(tone);
  EXPECT_NEAR(tone->length(), 300, 1);
  auto click = dev->Decode(Fixture("click.wav"), "click");  // 22.05 kHz, converted
  ASSERT_TRUE(click);
  EXPECT_NEAR(click->length(), 50, 1);

  // Corrupt or missing files give no sound, which the registry reports.
  std::vector<std::uint8_t> corrupt = Fixture("tone.ogg");
  // The first 40 bytes stay as they were, so the data still starts like an OGG file and goes wrong
  // only further in.
  corrupt.resize(200);
  for (size_t i = 40; i < corrupt.size(); ++i) corrupt[i] = std::uint8_t(i * 37);
  auto& reg = SSoundManager::instance();
  reg.AddSound(dev->Decode(corrupt, "bad"), "bad", "sound", 1);
  reg.AddSound(dev->Decode({}, "none"), "none", "sound", 1);
  EXPECT_TRUE(log.Has(SLoger::Channel::Warning, "SSoundManager.AddSound -> [bad] is null"));
  EXPECT_TRUE(log.Has(SLoger::Channel::Warning, "SSoundManager.AddSound -> [none] is null"));

  fp.AddLoopService(dev);
  reg.AddSound(tone, "tone", "sound", 1);
  reg.PlayTrack("tone", 2);
  auto began = std::chrono::steady_clock::now();
  // Waits in real time because the device plays in real time; the five second limit keeps a lost
  // completion notice from hanging the test.
  while (reg.isPlayingTrack("tone") && std::chrono::steady_clock::now() - began < std::chrono::seconds(5)) {
    fp.Turn(platform::Platform::FrameMode::Skip);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
  EXPECT_FALSE(reg.isPlayingTrack("tone"));
  // Two plays last 2 * 300 = 600 ms, and 50 ms are allowed for the lead.
  EXPECT_GE(took, 550);  // two plays of 300 ms, less the device's lead
  EXPECT_EQ(dev->mixer().busyVoices(), 0);
  SSoundManager::ResetForTests();
}
