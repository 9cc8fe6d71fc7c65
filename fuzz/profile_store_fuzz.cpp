// The profile store reader on arbitrary file contents: never crashes, and whatever it
// accepts it writes back in a form it accepts again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "SDK/GAME/SManagerProfile.h"
#include "SDK/UTIL/SObjectUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using SDK::GAME::QProfileRecord;
  // Read as the file system reads the profile file, depth limit included.
  const auto j = SDK::UTIL::SObjectUtils::JsonRead(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!j) return 0;
  auto record = QProfileRecord::FromJson(*j);
  if (!record) return 0;
  const nlohmann::json written = record->ToJson();
  auto again = QProfileRecord::FromJson(nlohmann::json::parse(written.dump()));
  if (!again || again->ToJson() != written) std::abort();
  return 0;
}
