/*
 * Declares the facade variant whose support depends on whether the runtime offers a usable games
 * extension.
 */
#pragma once
#include <vector>

#include "SDK/GAME/GAMESERVICES/IGamesExtension.h"
#include "SDK/GAME/GAMESERVICES/SGameServices.h"

namespace SDK::GAME::GAMESERVICES {

// The facade over the runtime's games-service extension.
class SGameServicesGoogle : public SGameServices {
  S_CLASS(SGameServicesGoogle, SGameServices, "SDK.GAME.GAMESERVICES")

  bool support() const override { return iSupported; }

 protected:
  void InitGameServices() override;
  void CallStartAtLaunch() override;
  void CallSubmitScore(const std::string& aID, double aScore) override;
  void CallShowLeaderboard(const std::string& aID) override;

 private:
  void OnNotice(const std::string& aLog, void (SGameServicesGoogle::*aThen)(const std::string&), platform::Event& e);
  void Unsubscribe();

  // While this is true iService is not null; every use of the service relies on that.
  bool iSupported = false;
  platform::SRef<IGamesExtension> iService;
  // Event type and listener id are kept together because removing a listener needs both.
  std::vector<std::pair<std::string, platform::ListenerId>> iSignInListeners;
  bool iLeaderboardListening = false;
};

}  // namespace SDK::GAME::GAMESERVICES
