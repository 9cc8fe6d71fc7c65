#pragma once
// Sounds and channels driven by hand: a test sets a channel's position, completes it, or
// makes the device refuse channels.
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"

namespace testing_support {

class FakeChannel : public platform::AudioChannel {
 public:
  double startMs = 0;
  int plays = 0;
  double startVolume = 0;
  double volume = 0;
  double pos = 0;
  bool stopped = false, paused = false;
  std::vector<double> volumes;  // every volume set after the start
  std::function<void()> onComplete;

  double position() const override { return pos; }
  void Stop() override { stopped = true; }
  void SetVolume(double v) override {
    volume = v;
    volumes.push_back(v);
  }
  void Pause(bool p) override { paused = p; }
  void SetOnComplete(std::function<void()> fn) override { onComplete = std::move(fn); }
  // The last play has ended: the device's notice.
  void Complete() {
    auto fn = onComplete;
    if (fn && !stopped) fn();
  }
};

class FakeSound : public platform::AudioSound {
 public:
  explicit FakeSound(double aLength = 1000, std::string aName = {}) : len(aLength), name(std::move(aName)) {}
  double len;
  std::string name;
  bool refuse = false;  // no channel available
  std::vector<std::shared_ptr<FakeChannel>> channels;

  double length() const override { return len; }
  platform::SRef<platform::AudioChannel> Play(double aStartMs, int aPlays, double aVolume) override {
    if (refuse) return nullptr;
    auto c = std::make_shared<FakeChannel>();
    c->startMs = c->pos = aStartMs;
    c->plays = aPlays;
    c->startVolume = c->volume = aVolume;
    channels.push_back(c);
    return c;
  }
  FakeChannel* last() const { return channels.empty() ? nullptr : channels.back().get(); }
  // Channels not stopped yet.
  int live() const {
    int n = 0;
    for (auto& c : channels) n += !c->stopped;
    return n;
  }
};

}  // namespace testing_support
