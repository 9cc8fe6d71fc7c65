#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::audio {

Mixer::Mixer(int aRate) : iRate(std::max(1, aRate)) {
  iRampStep = float(1.0 / std::max(1.0, kRampMs * iRate / 1000.0));
  for (auto& p : iPos) p.store(0, std::memory_order_relaxed);
  for (auto& g : iPosGen) g.store(0, std::memory_order_relaxed);
}

Mixer::Handle Mixer::Start(std::shared_ptr<const Pcm> aPcm, std::int64_t aStartFrame, int aPlays, float aVolume) {
  if (!aPcm) return {};
  for (int i = 0; i < kVoices; ++i) {
    Slot& s = iSlots[size_t(i)];
    if (s.busy) continue;
    s.busy = true;
    s.stopped = false;
    s.gen += 1;
    if (s.gen == 0) s.gen = 1;  // 0 marks a voice that has never played
    s.startFrame = std::clamp<std::int64_t>(aStartFrame, 0, aPcm->frames());
    s.pcm = std::move(aPcm);
    Send({Op::Start, i, s.gen, s.pcm.get(), s.startFrame, std::max(1, aPlays), std::clamp(aVolume, 0.f, 1.f)});
    return {i, s.gen};
  }
  return {};
}

bool Mixer::Active(Handle h) const {
  if (h.slot < 0 || h.slot >= kVoices) return false;
  const Slot& s = iSlots[size_t(h.slot)];
  return s.busy && s.gen == h.gen && !s.stopped;
}

void Mixer::Stop(Handle h) {
  if (!Active(h)) return;
  iSlots[size_t(h.slot)].stopped = true;
  Send({Op::Stop, h.slot, h.gen, nullptr, 0, 0, 0});
}

void Mixer::SetVolume(Handle h, float aVolume) {
  if (Active(h)) Send({Op::Volume, h.slot, h.gen, nullptr, 0, 0, std::clamp(aVolume, 0.f, 1.f)});
}

void Mixer::Pause(Handle h, bool aPause) {
  if (Active(h)) Send({aPause ? Op::Pause : Op::Resume, h.slot, h.gen, nullptr, 0, 0, 0});
}

std::int64_t Mixer::Position(Handle h) const {
  if (h.slot < 0 || h.slot >= kVoices) return 0;
  if (iPosGen[size_t(h.slot)].load(std::memory_order_acquire) != h.gen) return iSlots[size_t(h.slot)].startFrame;
  return iPos[size_t(h.slot)].load(std::memory_order_relaxed);
}

int Mixer::busyVoices() const {
  return int(std::count_if(iSlots.begin(), iSlots.end(), [](const Slot& s) { return s.busy; }));
}

int Mixer::NextNoticeDelay() const {
  // A stopped voice fades out within a buffer or two; its release is then taken.
  constexpr int kSoonMs = 10;
  double next = -1;
  for (size_t i = 0; i < iSlots.size(); ++i) {
    const Slot& s = iSlots[i];
    if (!s.busy) continue;
    if (s.stopped || !s.pcm) return kSoonMs;
    // The current play is the earliest a completion can come: later plays only add to it.
    const double left = double(std::max<std::int64_t>(0, s.pcm->frames() - Position({int(i), s.gen})));
    const double ms = left * 1000.0 / iRate;
    next = next < 0 ? ms : std::min(next, ms);
  }
  if (!iBacklog.empty()) next = next < 0 ? kSoonMs : std::min(next, double(kSoonMs));
  return next < 0 ? -1 : std::max(1, int(std::ceil(next)));
}

void Mixer::Send(const Command& c) {
  Flush();
  if (!iBacklog.empty() || !iCommands.Push(c)) iBacklog.push_back(c);
}

void Mixer::Flush() {
  while (!iBacklog.empty() && iCommands.Push(iBacklog.front())) iBacklog.pop_front();
}

void Mixer::Poll(const std::function<void(Handle)>& aCompleted) {
  Flush();
  Event e;
  while (iEvents.Pop(e)) {
    Slot& s = iSlots[size_t(e.slot)];
    if (!s.busy || s.gen != e.gen) continue;  // a notice of an earlier use of the voice
    bool notify = e.completed && !s.stopped;
    s.busy = false;
    s.pcm.reset();
    if (notify && aCompleted) aCompleted({e.slot, e.gen});
  }
}

// ---- audio thread ----

void Mixer::Release(Voice& v, int slot, bool completed) {
  v.pcm = nullptr;
  // The event queue holds more entries than there are voices, and a slot is reused only once
  // its notice is taken, so the push cannot fail.
  iEvents.Push({slot, v.gen, completed});
}

void Mixer::Apply(const Command& c) {
  Voice& v = iVoices[size_t(c.slot)];
  if (c.op == Op::Start) {
    if (v.pcm) Release(v, c.slot, false);  // cannot happen: the slot was released first
    v.pcm = c.pcm;
    v.gen = c.gen;
    v.pos = c.start;
    v.plays = c.plays;
    v.target = c.volume;
    // A play resumed mid-sound glides in; one from the start begins as the sound does.
    v.gain = c.start > 0 ? 0.f : c.volume;
    v.paused = v.stopping = false;
    iPos[size_t(c.slot)].store(v.pos, std::memory_order_relaxed);
    iPosGen[size_t(c.slot)].store(v.gen, std::memory_order_release);
    return;
  }
  if (!v.pcm || v.gen != c.gen) return;
  switch (c.op) {
    case Op::Stop: v.stopping = true; break;
    case Op::Volume: v.target = c.volume; break;
    case Op::Pause: v.paused = true; break;
    case Op::Resume: v.paused = false; break;
    case Op::Start: break;
  }
}

bool Mixer::EndOfPlay(Voice& v, int slot, std::int64_t total) {
  // Later plays start at 0.
  if (--v.plays > 0 && total > 0) {
    v.pos = 0;
    return true;
  }
  Release(v, slot, true);
  return false;
}

void Mixer::MixVoice(Voice& v, int slot, float* out, int frames) {
  const std::int64_t total = v.pcm->frames();
  const std::int16_t* src = v.pcm->samples.data();
  const int ch = v.pcm->channels;
  constexpr float kScale = 1.f / 32768.f;
  int n = 0;
  while (n < frames && v.pcm) {
    float goal = (v.paused || v.stopping) ? 0.f : v.target;
    if (v.stopping && v.gain <= 0.f) {
      Release(v, slot, false);
      break;
    }
    if (v.paused && v.gain <= 0.f) break;  // holds its place, silent
    if (total == 0 || v.pos >= total) {
      if (!EndOfPlay(v, slot, total)) break;
      continue;
    }
    int chunk = int(std::min<std::int64_t>(frames - n, total - v.pos));
    const std::int16_t* s = src + v.pos * ch;
    float* o = out + size_t(n) * 2;
    if (v.gain == goal) {
      const float g = v.gain * kScale;
      if (g != 0.f) {
        if (ch == 2) {
          for (int i = 0; i < chunk * 2; ++i) o[i] += float(s[i]) * g;
        } else {
          for (int i = 0; i < chunk; ++i) {
            const float x = float(s[i]) * g;
            o[2 * i] += x;
            o[2 * i + 1] += x;
          }
        }
      }
    } else {
      // Glide toward the goal, then carry on at a constant gain.
      const int right = ch == 2 ? 1 : 0;
      int i = 0;
      for (; i < chunk && v.gain != goal; ++i) {
        v.gain = v.gain < goal ? std::min(goal, v.gain + iRampStep) : std::max(goal, v.gain - iRampStep);
        const float g = v.gain * kScale;
        o[2 * i] += float(s[ch * i]) * g;
        o[2 * i + 1] += float(s[ch * i + right]) * g;
      }
      chunk = i;
    }
    v.pos += chunk;
    n += chunk;
    // The notice belongs to the buffer that holds the last sample.
    if (v.pos >= total && !EndOfPlay(v, slot, total)) break;
  }
  iPos[size_t(slot)].store(v.pcm ? v.pos : std::min(v.pos, total), std::memory_order_relaxed);
}

void Mixer::Mix(float* aOut, int aFrames) {
  std::memset(aOut, 0, sizeof(float) * size_t(aFrames) * 2);
  Command c;
  while (iCommands.Pop(c)) Apply(c);
  for (int i = 0; i < kVoices; ++i)
    if (iVoices[size_t(i)].pcm) MixVoice(iVoices[size_t(i)], i, aOut, aFrames);
  for (int i = 0; i < aFrames * 2; ++i) aOut[i] = std::clamp(aOut[i], -1.f, 1.f);
}

}  // namespace platform::audio
