#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "platform/audio/Mixer.h"
#include "platform/audio/MixerDevice.h"

using platform::audio::Mixer;
using platform::audio::MixerDevice;
using platform::audio::Pcm;

namespace {

// Counts allocations made while a mix call runs on this thread.
thread_local bool tCounting = false;
std::atomic<int> gAllocations{0};

std::shared_ptr<const Pcm> Constant(std::int64_t frames, float value = 0.5f) {
  auto p = std::make_shared<Pcm>();
  p->samples.assign(size_t(frames) * 2, Pcm::Quantize(value));
  return p;
}

struct Out {
  std::vector<float> buf;
  const std::vector<float>& Mix(Mixer& m, int frames) {
    buf.assign(size_t(frames) * 2, 0.f);
    tCounting = true;
    m.Mix(buf.data(), frames);
    tCounting = false;
    return buf;
  }
};

int Completions(Mixer& m) {
  int n = 0;
  m.Poll([&](Mixer::Handle) { ++n; });
  return n;
}

}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
  if (tCounting) ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

TEST(Mixer, CompletesExactlyAtTheEndOfTheLastPlay) {
  // Buffer sizes that do and do not divide the sound's length.
  for (int chunk : {1, 37, 100, 512}) {
    Mixer m(1000);
    Out out;
    auto h = m.Start(Constant(100), 0, 3, 1.f);
    int mixed = 0;
    while (mixed + chunk < 300) {
      out.Mix(m, chunk);
      mixed += chunk;
    }
    out.Mix(m, 299 - mixed);
    EXPECT_EQ(Completions(m), 0) << "chunk " << chunk;
    EXPECT_TRUE(m.Active(h));
    out.Mix(m, 1);
    EXPECT_EQ(Completions(m), 1) << "chunk " << chunk;
    out.Mix(m, 500);
    EXPECT_EQ(Completions(m), 0);
    EXPECT_EQ(m.busyVoices(), 0);
  }
}

TEST(Mixer, PositionCountsFromTheStartOffsetAndRestartsEachPlay) {
  Mixer m(1000);  // one frame per millisecond
  Out out;
  auto h = m.Start(Constant(1000), 250, 2, 1.f);
  EXPECT_EQ(m.Position(h), 250);  // before the audio thread has taken the start
  out.Mix(m, 100);
  EXPECT_EQ(m.Position(h), 350);
  out.Mix(m, 700);
  EXPECT_EQ(m.Position(h), 50);  // second play, from 0
  out.Mix(m, 949);
  EXPECT_EQ(Completions(m), 0);
  out.Mix(m, 1);
  EXPECT_EQ(Completions(m), 1);
  // An offset past the end finishes the play at once; a play count below 1 is one play.
  m.Start(Constant(10), 50, 0, 1.f);
  out.Mix(m, 1);
  EXPECT_EQ(Completions(m), 1);
}

TEST(Mixer, StoppedOrStaleVoicesGiveNoNotice) {
  Mixer m(1000);
  Out out;
  auto a = m.Start(Constant(10), 0, 1, 1.f);
  out.Mix(m, 10);  // a has completed on the audio side, not yet seen
  m.Stop(a);
  auto b = m.Start(Constant(10), 0, 1, 1.f);
  EXPECT_NE(b.slot, a.slot);  // a's voice is not free until its notice is taken
  std::vector<Mixer::Handle> done;
  m.Poll([&](Mixer::Handle h) { done.push_back(h); });
  EXPECT_TRUE(done.empty());
  // The freed voice is reused with a new generation; only its own play is reported.
  out.Mix(m, 10);
  auto c = m.Start(Constant(10), 0, 1, 1.f);
  EXPECT_EQ(c.slot, a.slot);
  EXPECT_NE(c.gen, a.gen);
  m.Stop(a);  // a stale handle changes nothing
  out.Mix(m, 10);
  m.Poll([&](Mixer::Handle h) { done.push_back(h); });
  ASSERT_EQ(done.size(), 2u);
  for (auto& h : done) EXPECT_TRUE((h.slot == b.slot && h.gen == b.gen) || (h.slot == c.slot && h.gen == c.gen));
}

TEST(Mixer, GainChangesGlideWithoutSteps) {
  Mixer m(44100);
  Out out;
  const float step = float(1000.0 / (Mixer::kRampMs * 44100));
  auto h = m.Start(Constant(44100, 1.f), 0, 1, 1.f);
  out.Mix(m, 64);
  m.SetVolume(h, 0.f);
  auto& b = out.Mix(m, 512);
  float prev = 1.f;
  for (int i = 0; i < 512; ++i) {
    EXPECT_LE(std::fabs(b[size_t(2 * i)] - prev), step * 1.01f) << i;
    prev = b[size_t(2 * i)];
  }
  EXPECT_EQ(b[1022], 0.f);  // silent within the ramp time
  m.SetVolume(h, 0.3f);
  auto& c = out.Mix(m, 512);
  EXPECT_GT(c[0], 0.f);
  EXPECT_LT(c[0], 0.01f);
  const float full = float(Pcm::Quantize(1.f)) / 32768.f;  // the loudest 16-bit sample
  EXPECT_FLOAT_EQ(c[1022], 0.3f * full);
  // Pause glides out and holds its place; resume goes on from there.
  m.Pause(h, true);
  out.Mix(m, 512);
  auto held = m.Position(h);
  EXPECT_EQ(out.Mix(m, 256)[510], 0.f);
  EXPECT_EQ(m.Position(h), held);
  m.Pause(h, false);
  out.Mix(m, 256);
  EXPECT_EQ(m.Position(h), held + 256);
  // A stop glides out too, and the voice is freed without a completion.
  m.Stop(h);
  auto& d = out.Mix(m, 512);
  EXPECT_GT(d[0], 0.f);
  EXPECT_EQ(d[1022], 0.f);
  EXPECT_EQ(Completions(m), 0);
  EXPECT_EQ(m.busyVoices(), 0);
  // A play resumed in the middle of the sound glides in as well.
  m.Start(Constant(44100, 1.f), 1000, 1, 1.f);
  auto& e = out.Mix(m, 512);
  EXPECT_LE(e[0], step * 1.01f);
  EXPECT_FLOAT_EQ(e[1022], full);
}

TEST(Mixer, VoicesSumAndClip) {
  Mixer m(1000);
  Out out;
  m.Start(Constant(100, 0.25f), 0, 1, 1.f);
  m.Start(Constant(100, 0.25f), 0, 1, 0.5f);
  EXPECT_FLOAT_EQ(out.Mix(m, 10)[4], 0.375f);
  for (int i = 0; i < 8; ++i) m.Start(Constant(100, 0.5f), 0, 1, 1.f);
  EXPECT_EQ(out.Mix(m, 10)[4], 1.f);
}

// A mono sound plays its one channel on both sides, at a steady gain and while gliding.
TEST(Mixer, MonoSoundsPlayOnBothSides) {
  Mixer m(1000);
  Out out;
  auto mono = std::make_shared<Pcm>();
  mono->channels = 1;
  for (int i = 0; i < 100; ++i) mono->samples.push_back(Pcm::Quantize(i % 2 ? 0.5f : -0.25f));
  ASSERT_EQ(mono->frames(), 100);
  auto h = m.Start(mono, 0, 1, 1.f);
  auto& a = out.Mix(m, 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_FLOAT_EQ(a[size_t(2 * i)], i % 2 ? 0.5f : -0.25f) << i;
    EXPECT_EQ(a[size_t(2 * i)], a[size_t(2 * i + 1)]) << i;
  }
  m.SetVolume(h, 0.f);
  auto& b = out.Mix(m, 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(b[size_t(2 * i)], b[size_t(2 * i + 1)]) << i;
  EXPECT_EQ(m.Position(h), 20);
}

TEST(Mixer, AllVoicesBusyGivesNoChannelAndMixingAllocatesNothing) {
  Mixer m(1000);
  Out out;
  for (int i = 0; i < Mixer::kVoices; ++i) ASSERT_TRUE(m.Start(Constant(20), 0, 1, 1.f));
  EXPECT_FALSE(m.Start(Constant(20), 0, 1, 1.f));
  gAllocations = 0;
  out.buf.assign(2 * 30, 0.f);
  tCounting = true;
  m.Mix(out.buf.data(), 30);
  tCounting = false;
  EXPECT_EQ(gAllocations.load(), 0);
  EXPECT_EQ(Completions(m), Mixer::kVoices);
  EXPECT_TRUE(m.Start(Constant(20), 0, 1, 1.f));
}

TEST(MixerDevice, ChannelsReportCompletionOnceAndNotAfterStop) {
  MixerDevice dev(1000);
  auto sound = dev.MakeSound(Constant(40));
  EXPECT_DOUBLE_EQ(sound->length(), 40);
  int doneA = 0, doneB = 0;
  auto a = sound->Play(0, 1, 1);
  auto b = sound->Play(10, 1, 1);
  a->SetOnComplete([&] { ++doneA; });
  b->SetOnComplete([&] { ++doneB; });
  std::vector<float> buf(2 * 20);
  dev.mixer().Mix(buf.data(), 20);
  EXPECT_DOUBLE_EQ(b->position(), 30);
  b->Stop();
  dev.mixer().Mix(buf.data(), 20);
  dev.Poll();
  dev.Poll();
  EXPECT_EQ(doneA, 1);
  EXPECT_EQ(doneB, 0);
  EXPECT_EQ(dev.NextWakeDelay(), -1);
  // An empty sound completes on the next mix.
  auto empty = dev.MakeSound(std::make_shared<Pcm>());
  EXPECT_DOUBLE_EQ(empty->length(), 0);
  auto e = empty->Play(0, 5, 1);
  e->SetOnComplete([&] { ++doneA; });
  dev.mixer().Mix(buf.data(), 1);
  dev.Poll();
  EXPECT_EQ(doneA, 2);
}
