#pragma once
#include <functional>
#include <string>

#include "platform/Events.h"
#include "platform/Object.h"

namespace SDK::GAME::GAMESERVICES {

struct SGameServicesEvent : platform::Event {
  inline static const std::string EVENT_SIGN_IN_SUCCESS = "EVENT_SIGN_IN_SUCCESS";
  inline static const std::string EVENT_SIGN_IN_ERROR = "EVENT_SIGN_IN_ERROR";
  inline static const std::string EVENT_SIGN_OUT_SUCCESS = "EVENT_SIGN_OUT_SUCCESS";
  explicit SGameServicesEvent(std::string aType, std::string aData = {}) : Event(std::move(aType)), param(std::move(aData)) {}
  std::string param;
};

// The facade over an online games service with leaderboards. This base stands for a
// device without one; a variant drives a real service.
class SGameServices : public platform::Object, public platform::EventDispatcher {
  S_CLASS(SGameServices, platform::Object, "SDK.GAME.GAMESERVICES")

  using Factory = std::function<platform::SRef<SGameServices>()>;
  // Makes the one facade; throws std::logic_error("instance already exists") when one exists.
  static void Initialize(const Factory& aGameServicesClass);
  template <class T>
  static void Initialize() {
    Initialize([] { return platform::SRef<SGameServices>(platform::Create<T>()); });
  }
  // The facade; without one, a warning and a facade of the base class.
  static SGameServices& instance();
  static void ResetForTests();

  virtual void StartServices(double aDelay = 0);
  virtual void SubmitScore(const std::string& aID, double aScore);
  virtual void ShowLeaderboard(const std::string& aID);
  virtual bool support() const { return false; }
  virtual bool available() const { return iAvailable; }

 protected:
  void Construct() override;
  virtual void InitGameServices() {}
  virtual void CallStartAtLaunch();
  virtual void SignInSucces(const std::string& d);
  virtual void SignInError(const std::string& d);
  virtual void SignOutSuccess(const std::string& d);
  virtual void CallSubmitScore(const std::string& aID, double aScore);
  virtual void CallShowLeaderboard(const std::string& aID);
  virtual void DispatchEvent(const std::string& aEventID, const std::string& aData = {});

 private:
  bool iAvailable = false;
  int iStartTimer = 0;
  static platform::SRef<SGameServices> sInstance;
};

}  // namespace SDK::GAME::GAMESERVICES
