#pragma once
#include <string>

#include "platform/Events.h"
#include "platform/Object.h"

namespace SDK::GAME::GAMESERVICES {

// A notice of the games-service extension, with the text it carries.
struct QGamesNotice : platform::Event {
  QGamesNotice(std::string aType, std::string aData) : Event(std::move(aType)), data(std::move(aData)) {}
  std::string data;
};

// The runtime's games-service extension: sign-in, scores to a leaderboard, the service's
// own leaderboard view. Results arrive as notices dispatched on the main thread.
class IGamesExtension : public platform::EventDispatcher {
 public:
  inline static const std::string SIGN_IN_SUCCESS = "signInSuccess";
  inline static const std::string SIGN_OUT_SUCCESS = "signOutSuccess";
  inline static const std::string SIGN_IN_FAIL = "signInFail";
  inline static const std::string LEADERBOARD_LOADED = "leaderboardLoaded";
  inline static const std::string LEADERBOARD_ERROR = "leaderboardError";

  virtual bool isSupported() const = 0;
  virtual void startAtLaunch() = 0;
  virtual void signIn() = 0;
  virtual void reportScore(const std::string& aLeaderboard, double aScore) = 0;
  virtual void showLeaderboard(const std::string& aLeaderboard) = 0;

  // The extension of this device; tests put a scripted one in its place.
  static const platform::SRef<IGamesExtension>& Current();
  static void SetCurrent(platform::SRef<IGamesExtension> aExtension);
};

// This desktop has no games service.
class SDesktopGamesExtension : public IGamesExtension {
 public:
  bool isSupported() const override { return false; }
  void startAtLaunch() override {}
  void signIn() override {}
  void reportScore(const std::string&, double) override {}
  void showLeaderboard(const std::string&) override {}
};

}  // namespace SDK::GAME::GAMESERVICES
