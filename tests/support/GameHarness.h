#pragma once
// The real application on the fake platform, from its first frame on.
//
//   GameHarness h(1280, 720);               // clean statics, built data, temporary storage
//   h.Start();                              // GameApp on the stage; the clock is at 0
//   ASSERT_TRUE(h.RunUntil([&] { return h.TopIs("CWndMenu") && h.Idle(); }));
//   h.Tap(400, 300);                        // design units
//   h.Key(27); h.Deactivate(); h.Activate();
//   h.Screenshot("docs/screens/menu-1280x720.png");
//   h.Stack();                              // {"CWndMenu"}: bottom first
//   h.statistics, h.games->calls, h.urls(), h.audio.played, h.log
//
// A test that needs a static reset of its own adds it to ResetStatics().
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeAudio.h"
#include "SDK/GAME/GAMESERVICES/IGamesExtension.h"
#include "ShellFixture.h"
#include "platform/FakePlatform.h"

class GameApp;
namespace SDK::CORE {
class SWindow;
}

namespace testing_support {

// Decodes every sound into a FakeSound and keeps them by name.
class RecordingAudio : public platform::AudioDevice {
 public:
  platform::SRef<platform::AudioSound> Decode(const std::vector<std::uint8_t>& aBytes, const std::string& aName,
                                              std::string* aError = nullptr) override;
  std::vector<std::shared_ptr<FakeSound>> sounds;
  // The sound decoded under that name, or null.
  FakeSound* Find(const std::string& aName) const;
};

// A games service whose answers the test gives.
class ScriptedGames : public SDK::GAME::GAMESERVICES::IGamesExtension {
 public:
  bool supported = true;
  std::vector<std::string> calls;
  bool isSupported() const override { return supported; }
  void startAtLaunch() override { calls.push_back("start"); }
  void signIn() override { calls.push_back("signIn"); }
  void reportScore(const std::string& id, double s) override;
  void showLeaderboard(const std::string& id) override { calls.push_back("show " + id); }
  void Notice(const std::string& type, const std::string& data = {});
};

class GameHarness {
 public:
  struct Options {
    std::string language = "en";       // the device's language
    double wallClock = 1767225600000;  // ms since the epoch at process start (2026-01-01)
    unsigned long long seed = 18;      // of the random source
    bool keepStorage = false;          // the storage folder outlives the harness (restarts)
    std::filesystem::path storage;     // empty: a new temporary folder
  };
  GameHarness(int stageW = 800, int stageH = 600);
  GameHarness(int stageW, int stageH, Options aOptions);
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  // Every static of the framework and the game back to its first state.
  static void ResetStatics();
  // The built app folder (build/data).
  static std::filesystem::path DataFolder();

  // Makes GameApp and puts it on the stage.
  void Start();
  // Frames of `frameMs` until the condition holds (checked after each frame) or `maxMs` of
  // fake time passed; whether it held.
  bool RunUntil(const std::function<bool()>& aCond, int maxMs = 20000, int frameMs = 16);
  void RunFor(int ms, int frameMs = 16);
  void Frame(int ms = 16) { fp->Frame(ms); }
  int Now() const { return fp->GetTimer(); }

  // The window stack, bottom first, by bare class name.
  std::vector<std::string> Stack() const;
  SDK::CORE::SWindow* Top() const;
  bool TopIs(const std::string& aClass) const;
  // The topmost window of that bare class name, or null.
  SDK::CORE::SWindow* Find(const std::string& aClass) const;
  // No window is loading and the transition overlay is hidden.
  bool Idle() const;

  // Pointer input in design units, processed at once.
  void Tap(double dx, double dy);
  void Press(double dx, double dy);
  void Move(double dx, double dy);
  void Release(double dx, double dy);
  void Key(int aKeyCode);
  void Deactivate() { fp->SetActive(false); }
  void Activate() { fp->SetActive(true); }

  // Draws the gpu tree and the classic layer through the SDL renderer on a hidden window of
  // the stage's size and saves a PNG; false without video.
  bool Screenshot(const std::string& aPath);

  GameApp& app() { return *iApp; }
  platform::FakePlatform& platform() { return *fp; }
  const std::vector<std::string>& urls() const { return fp->openedUrls; }
  const std::filesystem::path& storage() const { return iStorage; }

  std::unique_ptr<platform::FakePlatform> fp;
  RecordingAudio audio;
  std::shared_ptr<ScriptedGames> games = std::make_shared<ScriptedGames>();
  std::vector<std::string> statistics;  // every statistics event, as it would be posted
  LogRecorder log;

 private:
  Options iOptions;
  std::filesystem::path iStorage;
  bool iOwnStorage = false;
  platform::SRef<GameApp> iApp;
};

}  // namespace testing_support
