/*
 * Keeps each level's best stars and score inside the profile's single "result" text and works out
 * the total from it. Reads split that text afresh on each call, so no parsed copy can go stale.
 * Saving splits it, raises one entry, joins it all again and hands it to SetValue. An entry that
 * does not split into two fields counts as 0 until a save replaces it.
 */
#include "CProfile.h"

#include <vector>

#include "APPLICATION/DATA/CInfoLevel.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/MATH/SMath.h"

namespace {

// Entries of the value; the empty text holds none.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  if (s.empty()) return out;
  for (auto piece : APPLICATION::DATA::CInfoLevel::Split(s, sep)) out.emplace_back(piece);
  return out;
}

int ToInt(const std::string& s) {
  return SDK::MATH::SMath::ToInt(SDK::MATH::SMath::TextToNumber(s));
}

// Reading the value stores the empty one when it is absent, as GetValue does.
std::string ResultOf(const SDK::GAME::SKeyValue& data) {
  if (!data) return "";
  auto it = data->find("result");
  if (it == data->end()) it = data->emplace("result", "").first;
  return it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

std::string CProfile::Result() { return ResultOf(userData()); }

std::int32_t CProfile::GetStar(std::int32_t aNumLevel) {
  auto entries = Split(Result(), ';');
  if (aNumLevel < 0 || aNumLevel >= std::int32_t(entries.size())) return 0;
  auto fields = Split(entries[std::size_t(aNumLevel)], ',');
  return fields.size() == 2 ? ToInt(fields[0]) : 0;
}

// Pads skipped levels with "0,0" so that an entry's position stays its level number. With "1,200"
// stored, SaveResult(2, 1, 50) gives "1,200;0,0;2,50".
void CProfile::SaveResult(std::int32_t aNumLevel, std::int32_t aDifficulty, std::int32_t aScore) {
  if (aNumLevel < 0) return;
  const int stars = StarsFor(aDifficulty);
  auto entries = Split(Result(), ';');
  while (std::int32_t(entries.size()) <= aNumLevel) entries.push_back("0,0");
  std::string& entry = entries[std::size_t(aNumLevel)];
  auto fields = Split(entry, ',');
  if (fields.size() == 2) {
    // Stars and score rise independently, so the stored pair may come from two different plays.
    if (stars > ToInt(fields[0])) fields[0] = std::to_string(stars);
    if (aScore > ToInt(fields[1])) fields[1] = std::to_string(aScore);
    entry = fields[0] + "," + fields[1];
  } else {
    entry = std::to_string(stars) + "," + std::to_string(aScore);
  }
  std::string joined;
  for (std::size_t i = 0; i < entries.size(); ++i) joined += (i ? ";" : "") + entries[i];
  SetValue("result", joined);
}

int CProfile::score() const {
  // Summed in a wider type, so adding many large scores cannot overflow an int on the way.
  long long sum = 0;
  for (auto& e : Split(ResultOf(userData()), ';')) {
    auto f = Split(e, ',');
    if (f.size() == 2) sum += ToInt(f[1]);
  }
  return SDK::MATH::SMath::ToInt(sum);
}

platform::SRef<SDK::GAME::SManagerProfileMobile> CProfile::MakeStore(SDK::GAME::SFileSystem* aFiles) {
  return platform::Create<SDK::GAME::SManagerProfileMobile>(
      "GameApp", [](const std::string& aName) -> platform::SRef<SDK::GAME::SProfile> { return platform::Create<CProfile>(aName); },
      aFiles);
}

void CProfile::score(int) { SDK::DEBUG::SLoger::WARNING("CProfile.score -> set -> not available"); }
