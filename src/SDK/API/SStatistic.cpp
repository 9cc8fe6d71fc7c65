/*
 * Turns game events into short texts and posts them to the statistics server. SendParts and
 * LevelEnd first let the test sink hear the text, then stop if no server is set, and otherwise
 * build the address and hand over to Post; OnReply logs the outcome. Nothing is queued or sent
 * again.
 */
#include "SDK/API/SStatistic.h"

#include "SDK/API/SHttp.h"
#include "SDK/API/SSettings.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/TEXT/SStrings.h"

using SDK::DEBUG::SDebugMessage;
using SDK::DEBUG::SLoger;

namespace SDK::API {

platform::SRef<SStatistic> SStatistic::sInstance;

namespace {
std::function<void(const std::string&)>& Sink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}
}  // namespace

void SStatistic::SetSinkForTests(std::function<void(const std::string&)> aSink) { Sink() = std::move(aSink); }

void SStatistic::Initialize(const std::string& aID, bool aEnable) {
  if (!sInstance) sInstance = platform::Create<SStatistic>(aID, aEnable);
}

// iSwitchedOn keeps the caller's choice while iEnabled also needs a server address, so the sink
// still hears events when only the address is lacking.
SStatistic::SStatistic(std::string aID, bool aEnable)
    : iGameID(std::move(aID)), iSwitchedOn(aEnable), iEnabled(aEnable), iBase(SSettings::Get(SSettings::STATISTICS_URL)) {
  if (iEnabled && iBase.empty()) {
    SLoger::WARNING("SStatistic -> no server address in the settings: nothing is sent", false);
    iEnabled = false;
  }
}

std::string SStatistic::Address(const std::string& aPath) const {
  // The id is escaped because it becomes part of the path; the posted value is left plain here, as
  // SHttp escapes form fields itself.
  return iBase + SDK::TEXT::SStrings::replace(aPath, "[GAME_ID]", SHttp::Escape(iGameID));
}

void SStatistic::SendParts(const std::vector<std::string>& aParts) {
  if (!iSwitchedOn || aParts.empty()) return;
  std::string value;
  // Separators go only between parts: "buy", "sword", "3" become "buy;sword;3".
  for (size_t i = 0; i < aParts.size(); ++i) value += (i ? ";" : "") + aParts[i];
  if (Sink()) Sink()(value);
  if (!iEnabled) return;
  const std::string address = Address(PATH_EVENT);
  SLoger::LOG("SStatistic -> Send -> " + address + ", value = " + value);
  Post(address, value);
}

void SStatistic::LevelEnd(int aLevelID, bool aResult) {
  if (iSwitchedOn && Sink()) Sink()("level " + std::to_string(aLevelID) + (aResult ? ":1" : ":0"));
  if (!iEnabled) return;
  const std::string address = Address(PATH_LEVEL);
  SLoger::LOG("SStatistic -> LevelEnd -> " + address);
  // Level 7 won is posted as "7:1" and lost as "7:0"; the sink hears "level 7:1".
  Post(address, std::to_string(aLevelID) + (aResult ? ":1" : ":0"));
}

void SStatistic::Post(const std::string& aAddress, const std::string& aValue) {
  SHttp::QOptions options;
  options.maxBytes = MAX_REPLY_BYTES;
  SHttp::Instance().Post(aAddress, {{"a", aValue}}, platform::WeakCallback(this, &SStatistic::OnReply), std::move(options));
}

void SStatistic::OnReply(const QHttpReply& r) {
  if (r.ok) {
    SLoger::LOG("SStatistic -> OnLoadingComplete -> " + r.body);
  } else if (r.refused) {
    SLoger::ERROR("SStatistic -> OnSecurityError");
    SDebugMessage::ShowMessage("SStatistic.OnSecurityError", 2);
  } else {
    SLoger::ERROR("SStatistic -> OnLoadingIOError");
    SDebugMessage::ShowMessage("SStatistic.OnLoadingIOError", 2);
  }
}

}  // namespace SDK::API
