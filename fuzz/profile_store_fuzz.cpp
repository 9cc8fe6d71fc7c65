// The profile store reader on arbitrary file contents: never crashes, and whatever it
// accepts it writes back in a form it accepts again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "SDK/GAME/SManagerProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using SDK::GAME::QProfileRecord;
  const nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return 0;
  auto record = QProfileRecord::FromJson(j);
  if (!record) return 0;
  const nlohmann::json written = record->ToJson();
  auto again = QProfileRecord::FromJson(nlohmann::json::parse(written.dump()));
  if (!again || again->ToJson() != written) std::abort();
  return 0;
}
