/*
 * Keeps the single games-service facade and turns a provider's sign-in results into events.
 * StartServices leads to CallStartAtLaunch, at once or after a delay, and a derived class answers
 * through the sign-in and sign-out handlers. Those handlers set iAvailable, which by default
 * decides whether score and leaderboard requests are passed on or dropped with a warning.
 */
#include "SDK/GAME/GAMESERVICES/SGameServices.h"

#include <stdexcept>

#include "SDK/DEBUG/SLoger.h"
#include "SDK/UTIL/ShortNumber.h"
#include "platform/Platform.h"

using SDK::DEBUG::SLoger;
using SDK::UTIL::ShortNumber;

namespace SDK::GAME::GAMESERVICES {

platform::SRef<SGameServices> SGameServices::sInstance;

void SGameServices::Initialize(const Factory& aGameServicesClass) {
  if (sInstance) throw std::logic_error("instance already exists");
  // An empty factory and a factory that returns null end the same way: the base class, which
  // reports no support, takes the place.
  sInstance = aGameServicesClass ? aGameServicesClass() : nullptr;
  if (!sInstance) sInstance = platform::Create<SGameServices>();
}

SGameServices& SGameServices::instance() {
  if (!sInstance) {
    SLoger::WARNING("instance don't initialize");
    Initialize<SGameServices>();
  }
  return *sInstance;
}

void SGameServices::ResetForTests() { sInstance.reset(); }

void SGameServices::Construct() {
  platform::Object::Construct();
  // A virtual hook, so a derived class can settle what support() answers before StartServices
  // asks.
  InitGameServices();
}

void SGameServices::StartServices(double aDelay) {
  if (!support()) {
    SLoger::ERROR("SGameServices.StartServices -> not supported");
    DispatchEvent(SGameServicesEvent::EVENT_SIGN_IN_ERROR, "is not support");
    return;
  }
  auto* p = platform::Platform::Current();
  // The delay is in seconds: 1.5 is passed on as 1500. With no current platform there is no timer,
  // and the start happens at once despite the delay.
  if (aDelay > 0 && p)
    iStartTimer = p->SetTimeout(int(aDelay * 1000), platform::WeakCallback(this, &SGameServices::CallStartAtLaunch));
  else
    CallStartAtLaunch();
}

// The base never gets here through its own StartServices, because its support() is false. A class
// that reports support has to override this.
void SGameServices::CallStartAtLaunch() { throw std::logic_error("override this method"); }
void SGameServices::CallSubmitScore(const std::string&, double) { throw std::logic_error("override this method"); }
void SGameServices::CallShowLeaderboard(const std::string&) { throw std::logic_error("override this method"); }

void SGameServices::SignInSucces(const std::string& d) {
  // Set before the event goes out, so a listener that submits a score straight away already passes
  // the available() check.
  iAvailable = true;
  DispatchEvent(SGameServicesEvent::EVENT_SIGN_IN_SUCCESS, d);
}
void SGameServices::SignInError(const std::string& d) {
  iAvailable = false;
  DispatchEvent(SGameServicesEvent::EVENT_SIGN_IN_ERROR, d);
}
void SGameServices::SignOutSuccess(const std::string& d) {
  iAvailable = false;
  DispatchEvent(SGameServicesEvent::EVENT_SIGN_OUT_SUCCESS, d);
}

void SGameServices::SubmitScore(const std::string& aID, double aScore) {
  if (!available()) {
    SLoger::WARNING("SGameServices.ReportScore is not available");
    return;
  }
  SLoger::LOG("SGameServices.ReportScore -> id = " + aID + ", score = " + ShortNumber(aScore));
  CallSubmitScore(aID, aScore);
}

void SGameServices::ShowLeaderboard(const std::string& aID) {
  if (!available()) {
    SLoger::WARNING("SGameServices.ShowLeaderboard is not available");
    return;
  }
  SLoger::LOG("SGameServices.ShowLeaderboard -> id = " + aID);
  CallShowLeaderboard(aID);
}

void SGameServices::DispatchEvent(const std::string& aEventID, const std::string& aData) {
  SLoger::LOG("SGameServices.DispatchEvent -> event = " + aEventID + ", data = " + aData);
  SGameServicesEvent e(aEventID, aData);
  dispatchEvent(e);
}

}  // namespace SDK::GAME::GAMESERVICES
