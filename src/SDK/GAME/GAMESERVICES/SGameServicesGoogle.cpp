/*
 * Drives the runtime's games extension on behalf of the facade. InitGameServices looks the
 * extension up once, and CallStartAtLaunch then subscribes to the sign-in notices and asks for a
 * sign-in. The first notice to arrive goes through OnNotice to the matching base handler, which
 * updates availability and dispatches the event. Scores and leaderboards reach the extension only
 * after support and availability are checked again.
 */
#include "SDK/GAME/GAMESERVICES/SGameServicesGoogle.h"

#include "SDK/DEBUG/SLoger.h"
#include "SDK/UTIL/ShortNumber.h"

using SDK::DEBUG::SLoger;

namespace SDK::GAME::GAMESERVICES {

namespace {
// An event that is not a QGamesNotice carries no data field, so its type is used as the text.
std::string DataOf(platform::Event& e) {
  auto* n = dynamic_cast<QGamesNotice*>(&e);
  return n ? n->data : e.type;
}
}  // namespace

void SGameServicesGoogle::InitGameServices() {
  const auto& ext = IGamesExtension::Current();
  iSupported = ext && ext->isSupported();
  // iService is set only with support, so a true iSupported is what allows the other methods to
  // dereference it.
  if (iSupported) iService = ext;
  SLoger::LOG(std::string("SGameServicesGoogle.InitGameServices -> support = ") + (iSupported ? "true" : "false"));
}

void SGameServicesGoogle::CallStartAtLaunch() {
  if (!iSupported) return;
  SLoger::LOG("SGameServicesGoogle.CallStartAtLaunch");
  // Drops listeners left from an earlier start that got no answer; otherwise one notice would be
  // handled twice.
  Unsubscribe();
  auto listen = [this](const std::string& type, const std::string& log, void (SGameServicesGoogle::*then)(const std::string&)) {
    auto cb = platform::WeakCallback(this, [log, then](SGameServicesGoogle* self, platform::Event& e) { self->OnNotice(log, then, e); });
    iSignInListeners.emplace_back(type, iService->addEventListener(type, cb));
  };
  // All three listeners are in place before startAtLaunch and signIn, so a notice raised during
  // those calls is not missed.
  listen(IGamesExtension::SIGN_IN_SUCCESS, "SGameServicesGoogle.onSignInSuccess -> ", &SGameServicesGoogle::SignInSucces);
  listen(IGamesExtension::SIGN_OUT_SUCCESS, "SGameServicesGoogle.onSignOutSuccess -> ", &SGameServicesGoogle::SignOutSuccess);
  listen(IGamesExtension::SIGN_IN_FAIL, "SGameServicesGoogle.onSignInFail -> ", &SGameServicesGoogle::SignInError);
  iService->startAtLaunch();
  iService->signIn();
}

void SGameServicesGoogle::OnNotice(const std::string& aLog, void (SGameServicesGoogle::*aThen)(const std::string&),
                                   platform::Event& e) {
  const std::string data = DataOf(e);
  SLoger::LOG(aLog + data);
  // One notice ends all three subscriptions. This comes before the handler, since the handler
  // dispatches an event whose listener may start the services again, and the listeners added then
  // must stay.
  Unsubscribe();
  (this->*aThen)(data);
}

void SGameServicesGoogle::Unsubscribe() {
  for (auto& [type, id] : iSignInListeners) iService->removeEventListener(type, id);
  iSignInListeners.clear();
}

void SGameServicesGoogle::CallSubmitScore(const std::string& aID, double aScore) {
  if (!iSupported || !available()) return;
  SLoger::LOG("SGameServicesGoogle.CallReportScore -> id = " + aID + ", score = " + SDK::UTIL::ShortNumber(aScore));
  iService->reportScore(aID, aScore);
}

void SGameServicesGoogle::CallShowLeaderboard(const std::string& aID) {
  if (!iSupported || !available()) return;
  SLoger::LOG("SGameServicesGoogle.CallShowLeaderboard -> id = " + aID);
  if (!iLeaderboardListening) {
    // Listened once for the run: the view's notices are only logged.
    iLeaderboardListening = true;
    iService->addEventListener(IGamesExtension::LEADERBOARD_LOADED, [](platform::Event& e) {
      SLoger::LOG("SGameServicesGoogle.OnLeaderBoardLoadedSuccess -> " + DataOf(e));
    });
    iService->addEventListener(IGamesExtension::LEADERBOARD_ERROR, [](platform::Event& e) {
      SLoger::LOG("SGameServicesGoogle.OnLeaderBoardLoadedError -> " + DataOf(e));
    });
  }
  iService->showLeaderboard(aID);
}

}  // namespace SDK::GAME::GAMESERVICES
