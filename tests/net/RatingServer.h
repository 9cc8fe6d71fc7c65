#pragma once
// The high-score client switched on and pointed at a loopback server whose four table scripts
// answer as a test scripts them; every client static is clean before and after.
#include <string>

#include "LoopbackServer.h"
#include "SDK/API/RATING/SRating.h"
#include "SDK/API/SHttp.h"
#include "SDK/API/SSettings.h"

namespace testing_net {

struct RatingServer {
  inline static const std::string kRoot = "/rating/tolvar/";

  // Made after the platform that the client's requests run on.
  RatingServer() {
    SDK::API::SHttp::ResetForTests();
    SDK::API::SSettings::ResetForTests();
    SDK::API::SSettings::Set(SDK::API::SSettings::RATING_URL, server.url());
    SDK::API::RATING::SRating::Initialize("tolvar", true, 50);
  }
  ~RatingServer() {
    SDK::API::RATING::SRating::ResetForTests();
    SDK::API::SSettings::ResetForTests();
    SDK::API::SHttp::ResetForTests();
  }
  // The answer of one script ("day.php", ...).
  void Answer(const std::string& aScript, QAnswer a) { server.Answer(kRoot + aScript, std::move(a)); }
  void Tables(const std::string& day, const std::string& week, const std::string& month, const std::string& all) {
    Answer("day.php", {200, day, false});
    Answer("week.php", {200, week, false});
    Answer("month.php", {200, month, false});
    Answer("all.php", {200, all, false});
  }

  LoopbackServer server;
};

}  // namespace testing_net
