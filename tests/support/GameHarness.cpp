/*
 * Runs the whole application on a fake platform, with time, input, sound, randomness and storage
 * under the test's control. The constructor resets the static state and then installs its own
 * replacements; Start() puts the application on the stage. From there the clock moves only through
 * frames, which RunUntil() and RunFor() supply, while the window queries read the application's
 * live stack. Several installed hooks point back into the harness or its platform, so the
 * destructor clears the statics before those objects go.
 */
#include "GameHarness.h"


#include <cstdlib>
#include <random>

#include "APPLICATION/WINDOW/CWndGame.h"
#include "APPLICATION/DATA/CLevel.h"
#include "APPLICATION/OBJECT/CWaitApp.h"
#include "CGlobal.h"
#include "CMainApp.h"
#include "CPreloaderApp.h"
#include "GameApp.h"
#include "SDK/ANIMATORS/STween.h"
#include "SDK/API/RATING/SRating.h"
#include "SDK/API/SHttp.h"
#include "SDK/API/SSettings.h"
#include "SDK/API/SStatistic.h"
#include "SDK/CORE/SWindow.h"
#include "SDK/GAME/GAMESERVICES/SGameServices.h"
#include "SDK/GAME/SFileSystem.h"
#include "SDK/GAME/SManagerProfileMobile.h"
#include "SDK/LOADER/SManagerResource.h"
#include "SDK/LOADER/SPackagedFiles.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/MATH/SMath.h"
#include "SDK/SOUND/SSoundManager.h"
#include "SDK/TEXT/SFontManager.h"
#include "SDK/TEXT/SLanguage.h"
#include "SDK/TEXT/SStrings.h"
#include "FrameGrab.h"
#include "platform/sdl/Screenshot.h"

namespace testing_support {

namespace fs = std::filesystem;
using SDK::CORE::SApplication;
using SDK::CORE::SWindow;

// Decoding succeeds for whatever bytes come in, and the error text is left untouched. The length
// is derived from the size so that sounds tend to differ: 2500 bytes give 1000 + 500 = 1500, and
// the result stays between 1000 and 1999.
platform::SRef<platform::AudioSound> RecordingAudio::Decode(const std::vector<std::uint8_t>& aBytes,
                                                            const std::string& aName, std::string*) {
  auto s = std::make_shared<FakeSound>(1000 + double(aBytes.size() % 1000), aName);
  sounds.push_back(s);
  return s;
}

FakeSound* RecordingAudio::Find(const std::string& aName) const {
  // Searched from the newest, so a name decoded twice yields the later sound.
  for (auto it = sounds.rbegin(); it != sounds.rend(); ++it)
    if ((*it)->name == aName) return it->get();
  return nullptr;
}

void ScriptedGames::reportScore(const std::string& id, double s) {
  // The cast drops the fraction: a score of 12.9 is recorded as 12.
  calls.push_back("report " + id + " " + std::to_string(long(s)));
}

void ScriptedGames::Notice(const std::string& type, const std::string& data) {
  SDK::GAME::GAMESERVICES::QGamesNotice n(type, data);
  dispatchEvent(n);
}

// Runs at both ends of a harness's life, so neither an earlier test nor this one leaves state
// behind. A new static in the framework or the game needs its reset added here.
void GameHarness::ResetStatics() {
  APPLICATION::OBJECT::CWaitApp::ResetForTests();
  CPreloaderApp::ResetForTests();
  SApplication::ResetForTests();
  SDK::LOADER::SResource::ResetForTests();
  SDK::LOADER::SManagerResource::StartupAtlasPass() = nullptr;
  SDK::CORE::SWindow::ResetForTests();
  SDK::ANIMATORS::STween::ResetForTests();
  SDK::API::SStatistic::ResetForTests();
  // The constructor's sink captures the harness itself, so it must not stay installed once the
  // harness is gone.
  SDK::API::SStatistic::SetSinkForTests(nullptr);
  SDK::API::RATING::SRating::ResetForTests();
  SDK::API::SHttp::ResetForTests();
  SDK::API::SSettings::ResetForTests();
  SDK::GAME::GAMESERVICES::SGameServices::ResetForTests();
  SDK::GAME::GAMESERVICES::IGamesExtension::SetCurrent(nullptr);
  SDK::GAME::SManagerProfile::ResetClockForTests();
  SDK::GAME::SManagerProfileMobile::ResetForTests();
  SDK::GAME::SFileSystem::ClearFolderOverrides();
  SDK::SOUND::SSoundManager::ResetForTests();
  SDK::TEXT::SFontManager::ResetForTests();
  SDK::TEXT::SLanguage::ResetForTests();
  SDK::TEXT::SStrings::ResetForTests();
  SDK::MATH::SMath::SetRandomSourceForTests(nullptr);
  APPLICATION::DATA::CLevel::ResetForTests();
  APPLICATION::WINDOW::CWndGame::ResetForTests();
  CGlobal::ResetForTests();
  CMainApp::ResetForTests();
  // The current device is a member of the harness, so the pointer has to be cleared before that
  // member is destroyed.
  platform::AudioDevice::SetCurrent(nullptr);
}

fs::path GameHarness::DataFolder() {
  // Test programs live in <build>/tests, the built app folder in <build>/data.
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "data";
}

GameHarness::GameHarness(int stageW, int stageH) : GameHarness(stageW, stageH, Options{}) {}

GameHarness::GameHarness(int stageW, int stageH, Options aOptions) : iOptions(std::move(aOptions)) {
  // Must come first: the same call made after the lines below would wipe the overrides, sink,
  // device and clock they install.
  ResetStatics();
  SDK::LOADER::SPackagedFiles::SetAppFolder(DataFolder().string());
  iStorage = iOptions.storage;
  if (iStorage.empty()) {
    std::string tmpl = (fs::temp_directory_path() / "tolvaran-game-XXXXXX").string();
    // mkdtemp replaces the X characters in place, hence the writable string, and creates the
    // folder under the resulting name.
    if (char* made = mkdtemp(tmpl.data())) iStorage = made;
    // Only a folder made here can be deleted later, and not if keepStorage is set. A folder passed
    // in by the test is left alone, which lets a second harness start from the first one's files.
    iOwnStorage = !iOptions.keepStorage;
  }
  fs::create_directories(iStorage / "doc");
  SDK::GAME::SFileSystem::SetFolderOverrides({"", iStorage.string(), (iStorage / "doc").string()});
  platform::AudioDevice::SetCurrent(&audio);
  SDK::API::SStatistic::SetSinkForTests([this](const std::string& v) { statistics.push_back(v); });
  SDK::GAME::GAMESERVICES::IGamesExtension::SetCurrent(games);
  // A fixed seed makes random choices repeat from run to run.
  SDK::MATH::SMath::SeedRandomForTests(iOptions.seed);
  fp = std::make_unique<platform::FakePlatform>(stageW, stageH);
  fp->capabilities().language = iOptions.language;
  const double wall = iOptions.wallClock;
  platform::FakePlatform* clock = fp.get();
  // Wall time follows the fake clock: 5000 ms into a run it reads the starting value plus 5000.
  // The lambda holds a raw pointer to the platform, so it must not be called after fp is reset.
  SDK::GAME::SManagerProfile::sNow = [wall, clock] { return wall + clock->GetTimer(); };
}

// The application goes first and the statics next, while the platform they may use still exists.
// The platform follows, and the storage folder is removed last.
GameHarness::~GameHarness() {
  if (iApp) iApp->Free();
  iApp.reset();
  ResetStatics();
  fp.reset();
  if (iOwnStorage) {
    std::error_code ec;
    // The error_code form reports failure without throwing, which matters inside a destructor.
    fs::remove_all(iStorage, ec);
  }
}

// Until this has run there is no application object, so app() must not be used before it.
void GameHarness::Start() {
  iApp = platform::Create<GameApp>();
  fp->stage().addChild(iApp);
}

bool GameHarness::RunUntil(const std::function<bool()>& aCond, int maxMs, int frameMs) {
  const int end = fp->GetTimer() + maxMs;
  // The condition is tested before the clock, so one that already holds costs no frame, and one
  // that becomes true on the last frame still counts. Frames are not shortened: with maxMs 20 and
  // 16 ms frames the wait ends at 32.
  while (!aCond()) {
    if (fp->GetTimer() >= end) return false;
    fp->Frame(frameMs);
  }
  return true;
}

void GameHarness::RunFor(int ms, int frameMs) {
  // The last frame is cut to fit, so the clock stops exactly at the end: 40 ms runs as 16, 16 and
  // 8.
  const int end = fp->GetTimer() + ms;
  while (fp->GetTimer() < end) fp->Frame(std::min(frameMs, end - fp->GetTimer()));
}

std::vector<std::string> GameHarness::Stack() const {
  std::vector<std::string> r;
  if (!SApplication::sInstance) return r;
  for (const auto& w : SApplication::sInstance->listWindows()) r.emplace_back(w->GetClass().name);
  return r;
}

// The pointer is borrowed from the application's list, so it should be fetched again after frames
// or input that may close the window.
SWindow* GameHarness::Top() const {
  if (!SApplication::sInstance || SApplication::sInstance->listWindows().empty()) return nullptr;
  return SApplication::sInstance->listWindows().back().get();
}

bool GameHarness::TopIs(const std::string& aClass) const {
  SWindow* t = Top();
  return t && t->GetClass().name == aClass;
}

SWindow* GameHarness::Find(const std::string& aClass) const {
  if (!SApplication::sInstance) return nullptr;
  const auto& list = SApplication::sInstance->listWindows();
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((*it)->GetClass().name == aClass) return it->get();
  return nullptr;
}

// Without an application this is false, but an application with no windows counts as idle, so a
// wait for a certain window should test TopIs() as well.
bool GameHarness::Idle() const {
  if (APPLICATION::OBJECT::CWaitApp::exists() && APPLICATION::OBJECT::CWaitApp::instance().shown()) return false;
  if (!SApplication::sInstance) return false;
  for (const auto& w : SApplication::sInstance->listWindows())
    if (!w->isInit()) return false;
  return true;
}

namespace {
// Adds the design area's offset, then scales: with X = 10 and SCALE = 2, a dx of 400 lands at 820.
platform::Point ToStage(double dx, double dy) {
  const double s = SApplication::SCALE;
  return {(SApplication::X + dx) * s, (SApplication::Y + dy) * s};
}
}  // namespace

void GameHarness::Tap(double dx, double dy) {
  auto p = ToStage(dx, dy);
  fp->Tap(p.x, p.y);
}
// Press, Move and Release each process their touch at once, so a drag reaches the application as
// separate steps without a frame between them.
void GameHarness::Press(double dx, double dy) {
  auto p = ToStage(dx, dy);
  fp->TouchBegin(p.x, p.y);
  fp->ProcessTouches();
}
void GameHarness::Move(double dx, double dy) {
  auto p = ToStage(dx, dy);
  fp->TouchMove(p.x, p.y);
  fp->ProcessTouches();
}
void GameHarness::Release(double dx, double dy) {
  auto p = ToStage(dx, dy);
  fp->TouchEnd(p.x, p.y);
  fp->ProcessTouches();
}

void GameHarness::Key(int aKeyCode) {
  fp->Key(true, aKeyCode);
  fp->Key(false, aKeyCode);
}

bool GameHarness::Screenshot(const std::string& aPath) {
  FrameGrab grab;
  // Open() returns the reason for a failure, so an empty string means success.
  if (!grab.Open(fp->stage().stageWidth, fp->stage().stageHeight).empty()) return false;
  auto frame = grab.Grab(fp->gpuStage(), fp.get());
  return frame && platform::sdl::SaveBitmapPng(*frame, aPath);
}

}  // namespace testing_support
