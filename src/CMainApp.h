#pragma once
// The start-up controller: runs the start-up sequence once the shell's layers exist, and
// then serves the screens with the volumes of the current profile, the two store links and
// the pause of a running game when the application loses focus. The one place that makes
// and connects the game's services.
#include <string>

#include "platform/Events.h"

class GameApp;

class CMainApp {
 public:
  // The global profile value that switches the rate prompt off for good.
  static inline const std::string PROP_RATE_NO_THANK = "rate_no_thank";

  // Sets the language from the device's ("en" is the only one and the default).
  explicit CMainApp(GameApp* aApp);
  virtual ~CMainApp();
  CMainApp(const CMainApp&) = delete;
  CMainApp& operator=(const CMainApp&) = delete;

  // The controller; null before the entry class made it.
  static CMainApp* instance() { return sInstance; }

  // Shows the native splash as soon as the entry object is on the native stage.
  void WaitForStage();
  // The start-up sequence: profile store, statistics, high scores, games service, fonts,
  // sound, resource descriptor, stage listeners.
  virtual void InitApplication();
  // Sets the "music" and "sound" groups from the current profile (defaults without one).
  void updateVolume();
  // The store page of the maker's other product, then the "more_games" event.
  virtual void clickMoreGames();
  // The store page of this product; the rate prompt never opens again.
  virtual void ClickRateApp();
  virtual void OnActivate(platform::Event* aEvent);
  virtual void OnDeactivate(platform::Event* aEvent);

  // The wall-clock date of the log lines.
  static std::string DateText();
  static void ResetForTests() { sInstance = nullptr; }

 protected:
  virtual void InitGameProfile();
  virtual void InitStatistic();
  virtual void InitRating();
  virtual void InitMouse() {}
  virtual void InitGameServices() {}
  virtual void InitFonts();
  virtual void InitSound();
  virtual void InitResource();
  virtual void StartGame();
  // Hands the store link of a package to the system; an empty package opens nothing.
  static void OpenStorePage(const std::string& aPackage);

  GameApp* iApp;

 private:
  void ShowSplash();
  static CMainApp* sInstance;
  bool iStarted = false;
};
