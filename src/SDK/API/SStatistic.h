#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "SDK/UTIL/ShortNumber.h"
#include "platform/Object.h"

namespace SDK::API {

struct QHttpReply;

// Usage events and level results for the statistics server, fire and forget: one POST per
// call with the form field "a"; the reply is only logged.
class SStatistic : public platform::Object {
  S_CLASS(SStatistic, platform::Object, "SDK.API")

  inline static const std::string PATH_EVENT = "/info2/[GAME_ID]/";
  inline static const std::string PATH_LEVEL = "/info2/[GAME_ID]/level/";

  static platform::SRef<SStatistic> sInstance;
  // Makes the one client; later calls do nothing.
  static void Initialize(const std::string& aID, bool aEnable);
  static void ResetForTests() { sInstance.reset(); }
  // Hears the value of every event a client switched on sends, with or without a server.
  static void SetSinkForTests(std::function<void(const std::string&)> aSink);

  // The server's base address comes from the settings; without one nothing is sent.
  SStatistic(std::string aID, bool aEnable);

  template <class... Parts>
  void Send(const Parts&... aParts) {
    SendParts({ToText(aParts)...});
  }
  void SendParts(const std::vector<std::string>& aParts);
  void LevelEnd(int aLevelID, bool aResult);

  bool enabled() const { return iEnabled; }
  // The reply is only logged: anything past this size fails the request.
  static constexpr size_t MAX_REPLY_BYTES = size_t(64) << 10;
  void OnReply(const QHttpReply& r);
  const std::string& gameID() const { return iGameID; }

  static std::string ToText(const std::string& s) { return s; }
  static std::string ToText(const char* s) { return s ? s : ""; }
  static std::string ToText(bool b) { return b ? "true" : "false"; }
  static std::string ToText(double v) { return SDK::UTIL::ShortNumber(v); }
  template <class T, class = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
  static std::string ToText(T v) {
    return std::to_string(v);
  }

 private:
  std::string Address(const std::string& aPath) const;
  void Post(const std::string& aAddress, const std::string& aValue);

  std::string iGameID;
  bool iSwitchedOn;
  bool iEnabled;
  std::string iBase;
};

}  // namespace SDK::API
