/*
 * Keeps the list of player profiles, the active one and a set of global values, and converts them
 * to and from one stored record. Construct loads the record or writes a first one, counts the
 * start, notes the install time and saves again. In memory the profiles are live objects;
 * SaveProfiles gathers them into a QProfileRecord and ReadProfiles rebuilds them from it.
 */
#include "SDK/GAME/SManagerProfile.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "SDK/DEBUG/SLoger.h"
#include "SDK/MATH/SMath.h"

using SDK::DEBUG::SLoger;
using nlohmann::json;

namespace SDK::GAME {

namespace {
// Milliseconds since the system clock's epoch; GetDaysInstalled relies on this unit.
double SystemNow() {
  using namespace std::chrono;
  return double(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// Accepts whole numbers that fit an int; 3000000000 and 5.0 are both refused. Unsigned values are
// tested separately, since a very large one would turn negative if read as int64. On failure out
// is unchanged.
bool ReadInt(const json& j, int& out) {
  if (!j.is_number_integer()) return false;
  if (j.is_number_unsigned()) {
    auto v = j.get<std::uint64_t>();
    if (v > std::uint64_t(std::numeric_limits<int>::max())) return false;
    out = int(v);
    return true;
  }
  auto v = j.get<std::int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  out = int(v);
  return true;
}
}  // namespace

std::function<double()> SManagerProfile::sNow = SystemNow;
void SManagerProfile::ResetClockForTests() { sNow = SystemNow; }

// Each profile is a plain array whose order is the stored format. FromJson reads by the same
// positions, so both must change together.
json QProfileRecord::ToJson() const {
  json list = json::array();
  for (auto& e : listProfile)
    list.push_back(json::array({e.name, e.mode, e.curLevel, e.curScene, e.score, e.userData ? *e.userData : json::object()}));
  return {{"listProfile", std::move(list)}, {"activeProfile", activeProfile}, {"global", global ? *global : json::object()}};
}

// One malformed profile refuses the whole record. A missing activeProfile or global is accepted,
// but one of the wrong type is not. Values after the sixth in a profile are ignored.
std::optional<QProfileRecord> QProfileRecord::FromJson(const json& j) {
  if (!j.is_object()) return std::nullopt;
  auto list = j.find("listProfile");
  if (list == j.end() || !list->is_array()) return std::nullopt;
  QProfileRecord r;
  if (auto a = j.find("activeProfile"); a != j.end() && !ReadInt(*a, r.activeProfile)) return std::nullopt;
  if (auto g = j.find("global"); g != j.end()) {
    if (!g->is_object()) return std::nullopt;
    r.global = std::make_shared<json>(*g);
  }
  for (auto& e : *list) {
    if (!e.is_array() || e.size() < 6 || !e[0].is_string() || !e[5].is_object()) return std::nullopt;
    QProfileEntry p;
    p.name = e[0].get<std::string>();
    if (!ReadInt(e[1], p.mode) || !ReadInt(e[2], p.curLevel) || !ReadInt(e[3], p.curScene) || !ReadInt(e[4], p.score))
      return std::nullopt;
    p.userData = std::make_shared<json>(e[5]);
    r.listProfile.push_back(std::move(p));
  }
  return r;
}

void SManagerProfile::Construct() {
  platform::Object::Construct();
  InitializeSaver(iName);
  iStored = ReadData();
  if (!iStored)
    SaveProfiles();
  else
    ReadProfiles();

  SetValue("count_start", GetCountStart() + 1);
  const int days = GetDaysInstalled();
  SLoger::LOG("Day Installed = " + std::to_string(days) + ", Count Start = " + std::to_string(GetCountStart()));
  // Saves the raised start count and, on a first run, the install time that GetDaysInstalled has
  // just set.
  SaveProfiles();
}

bool SManagerProfile::SaveProfiles() {
  QProfileRecord r;
  for (auto& p : iProfiles)
    r.listProfile.push_back({p->_name(), p->_mode(), p->curLevel(), p->curScene(), p->score(), p->userData()});
  r.activeProfile = iIndex;
  r.global = iGlobal;
  iStored = r;
  return SaveData(*iStored);
}

void SManagerProfile::ReadProfiles() {
  if (!iStored) return;
  iIndex = iStored->activeProfile;
  // A missing tree is created in iStored first, so iGlobal and the record share one object.
  if (!iStored->global) iStored->global = MakeKeyValue();
  iGlobal = iStored->global;
  std::vector<platform::SRef<SProfile>> list;
  for (auto& e : iStored->listProfile) {
    auto p = MakeProfile(e.name);
    p->_mode(e.mode);
    p->curLevel(e.curLevel);
    p->curScene(e.curScene);
    p->score(e.score);
    if (!e.userData) e.userData = MakeKeyValue();
    p->userData(e.userData);
    list.push_back(std::move(p));
  }
  iProfiles = std::move(list);
  iCurProfile = ProfileAt(iIndex);
}

// A factory that throws or returns null costs the profile its special class, not its data: a plain
// SProfile is made under the same name and filled by ReadProfiles.
platform::SRef<SProfile> SManagerProfile::MakeProfile(const std::string& aName) {
  if (!iClassProfile) return platform::Create<SProfile>(aName);
  try {
    if (auto p = iClassProfile(aName)) return p;
    SLoger::ERROR("SManagerProfile.ReadProfiles -> iClassProfile is not base class SProfile");
  } catch (const std::exception& e) {
    SLoger::ERROR(std::string("SManagerProfile.ReadProfiles -> iClassProfile is not base class SProfile -> ") + e.what());
  }
  return platform::Create<SProfile>(aName);
}

// iIndex keeps n even when no such profile is found, and SaveProfiles would store it.
void SManagerProfile::indexProfile(int n) {
  iIndex = n;
  iCurProfile = ProfileAt(n);
  if (!iCurProfile) SLoger::ERROR("SManagerProfile.indexProfile -> profile[" + std::to_string(n) + "] not found");
}

void SManagerProfile::AddProfile(const platform::SRef<SProfile>& aProfile) {
  if (!aProfile) return;
  iProfiles.push_back(aProfile);
  iIndex = int(iProfiles.size()) - 1;
  iCurProfile = aProfile;
}

void SManagerProfile::RemoveProfile(int n) {
  if (n < 0 || n >= int(iProfiles.size())) return;
  // Keeps the active profile after the list shifts: with index 2 active, removing 0 gives index 1,
  // the same profile. Removing the active profile 2 selects 1, the one before it.
  if (n <= iIndex) --iIndex;
  iProfiles.erase(iProfiles.begin() + n);
  iCurProfile = ProfileAt(iIndex);
}

json SManagerProfile::GetValue(const std::string& aName, const json& aDefault) const {
  auto it = iGlobal->find(aName);
  return it == iGlobal->end() ? aDefault : *it;
}

// Rounds to the nearest day: 36 hours is 1.5, plus 0.5 and floored gives 2, while 35 hours gives
// 1. With no positive number stored, the current time is recorded and the result is 0.
int SManagerProfile::GetDaysInstalled() {
  const double now = sNow();
  const json first = GetValue("days_installed", 0.0);
  const double firstMs = first.is_number() ? first.get<double>() : 0.0;
  double elapsed = 0;
  if (firstMs > 0)
    elapsed = now - firstMs;
  else
    SetValue("days_installed", now);
  return SDK::MATH::SMath::ToInt(std::floor(elapsed / 86400000.0 + 0.5));
}

// A stored value that is not a whole number in int range counts as 0, so counting starts afresh.
int SManagerProfile::GetCountStart() const {
  int n = 0;
  return ReadInt(GetValue("count_start", 0), n) ? n : 0;
}

}  // namespace SDK::GAME
