// The high-score reply parser on arbitrary replies: never crashes, never keeps more entries
// than were asked for, and keeps names as the server sent them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "SDK/API/RATING/SRating.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using SDK::API::RATING::SRating;
  if (size < 1) return 0;
  const int count = data[0] % 64;
  const std::string reply(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto table = SRating::ParseTable(reply, count);
  if (int(table.size()) > count) std::abort();
  for (auto& e : table)
    if (e._name.find(';') != std::string::npos) std::abort();
  return 0;
}
