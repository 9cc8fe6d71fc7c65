#pragma once
// A voice mixer for the audio thread. The main thread starts, stops and changes voices
// through a command queue; the audio thread mixes and hands back one release notice per
// voice (completed or stopped) through an event queue. Neither side locks, and mixing
// allocates nothing. Sounds are 16-bit samples at the mixer's rate, mono or stereo; the mix is
// interleaved stereo floats.
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace platform::audio {

// A sound's samples. Sixteen bits and the source's own channel count keep a loaded sound at a
// quarter (mono) or half (stereo) of what float stereo would take.
struct Pcm {
  std::vector<std::int16_t> samples;  // `channels` per frame, interleaved
  int channels = 2;                    // 1 (played on both sides) or 2

  std::int64_t frames() const { return std::int64_t(samples.size() / size_t(channels)); }
  // Channel 0 is the left, 1 the right; a mono sound gives its one channel for both.
  float at(std::int64_t frame, int channel) const {
    return float(samples[size_t(frame) * size_t(channels) + size_t(channels > 1 ? channel : 0)]) * (1.f / 32768.f);
  }
  // -1..1 to a sample; what is not a number is silence.
  static std::int16_t Quantize(float v) {
    if (!(v == v)) return 0;
    v = v < -1.f ? -1.f : v > 1.f ? 1.f : v;
    float s = v * 32767.f;
    return std::int16_t(s < 0 ? s - 0.5f : s + 0.5f);
  }
};

// A fixed-size queue for one producer thread and one consumer thread.
template <class T, size_t N>
class SpscQueue {
 public:
  bool Push(const T& v) {
    size_t h = iHead.load(std::memory_order_relaxed);
    size_t next = (h + 1) % N;
    if (next == iTail.load(std::memory_order_acquire)) return false;
    iItems[h] = v;
    iHead.store(next, std::memory_order_release);
    return true;
  }
  bool Pop(T& out) {
    size_t t = iTail.load(std::memory_order_relaxed);
    if (t == iHead.load(std::memory_order_acquire)) return false;
    out = iItems[t];
    iTail.store((t + 1) % N, std::memory_order_release);
    return true;
  }

 private:
  std::array<T, N> iItems{};
  std::atomic<size_t> iHead{0}, iTail{0};
};

class Mixer {
 public:
  static constexpr int kVoices = 64;
  static constexpr double kRampMs = 5;  // gain changes glide over this long

  struct Handle {
    int slot = -1;
    std::uint32_t gen = 0;
    explicit operator bool() const { return slot >= 0; }
  };

  explicit Mixer(int aRate = 44100);
  int rate() const { return iRate; }

  // Main thread. Start gives an empty handle when every voice is busy.
  Handle Start(std::shared_ptr<const Pcm> aPcm, std::int64_t aStartFrame, int aPlays, float aVolume);
  void Stop(Handle h);
  void SetVolume(Handle h, float aVolume);
  void Pause(Handle h, bool aPause);
  // Frames of the playhead within the current play.
  std::int64_t Position(Handle h) const;
  bool Active(Handle h) const;
  // Takes the release notices the audio thread has queued; calls aCompleted for each voice
  // that played to its end and was not stopped. Frees the voices for reuse.
  void Poll(const std::function<void(Handle)>& aCompleted);
  int busyVoices() const;
  // Main thread: milliseconds until a notice may next wait for Poll (the first end of a play
  // among the busy voices, or soon for a stopped voice or commands still to send); -1 with
  // no voice busy.
  int NextNoticeDelay() const;

  // Audio thread: writes aFrames stereo frames to aOut.
  void Mix(float* aOut, int aFrames);

 private:
  enum class Op : std::uint8_t { Start, Stop, Volume, Pause, Resume };
  struct Command {
    Op op;
    int slot;
    std::uint32_t gen;
    const Pcm* pcm;
    std::int64_t start;
    int plays;
    float volume;
  };
  struct Event {
    int slot;
    std::uint32_t gen;
    bool completed;
  };
  // Audio-thread state of a voice.
  struct Voice {
    const Pcm* pcm = nullptr;
    std::uint32_t gen = 0;
    std::int64_t pos = 0;
    int plays = 0;
    float gain = 0, target = 0;
    bool paused = false, stopping = false;
  };
  // Main-thread state of a voice slot.
  struct Slot {
    std::shared_ptr<const Pcm> pcm;  // kept until the audio thread has let go of it
    std::uint32_t gen = 0;
    bool busy = false, stopped = false;
    std::int64_t startFrame = 0;
  };

  void Send(const Command& c);
  void Flush();
  void Apply(const Command& c);
  void MixVoice(Voice& v, int slot, float* out, int frames);
  bool EndOfPlay(Voice& v, int slot, std::int64_t total);  // false once the voice is released
  void Release(Voice& v, int slot, bool completed);

  int iRate;
  float iRampStep;
  std::array<Voice, kVoices> iVoices{};
  std::array<Slot, kVoices> iSlots{};
  std::array<std::atomic<std::int64_t>, kVoices> iPos{};
  std::array<std::atomic<std::uint32_t>, kVoices> iPosGen{};
  SpscQueue<Command, 4096> iCommands;
  SpscQueue<Event, 4 * kVoices> iEvents;
  std::deque<Command> iBacklog;  // commands the full queue could not take yet
};

}  // namespace platform::audio
