// The high-score reply reader on arbitrary replies cut at arbitrary places: never crashes,
// never keeps more entries than were asked for (nor more than its cap), keeps names as the
// server sent them, and reads the same table however the reply is cut.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "SDK/API/RATING/SRating.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using SDK::API::RATING::QTableReader;
  using SDK::API::RATING::SRating;
  if (size < 5) return 0;
  std::int32_t count = 0;
  std::memcpy(&count, data, sizeof count);
  const size_t piece = 1 + data[4] % 16;
  const std::string_view reply(reinterpret_cast<const char*>(data + 5), size - 5);
  const auto whole = SRating::ParseTable(reply, count);
  QTableReader reader(count);
  for (size_t at = 0; at < reply.size() && reader.Feed(reply.substr(at, piece)); at += piece) {
  }
  if (reader.Finish() != whole) std::abort();
  if (int(whole.size()) > std::clamp(count, 0, QTableReader::MAX_ROWS)) std::abort();
  for (auto& e : whole)
    if (e._name.find(';') != std::string::npos) std::abort();
  return 0;
}
