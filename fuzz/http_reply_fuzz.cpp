// Replies of every HTTP client, taken as the write callback takes them: piece by piece into
// the request kind's bounded body, then to the client's reply handler. Whatever arrives, a
// body never holds more than its limit, a table never more than its count, and a reply past
// its limit fails.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "SDK/API/RATING/SRating.h"
#include "SDK/API/SHttp.h"
#include "SDK/API/SSettings.h"
#include "SDK/API/SStatistic.h"

namespace {

using SDK::API::QHttpReply;
using SDK::API::QReplyBody;
using SDK::API::SHttp;

void Check(bool ok) {
  if (!ok) std::abort();
}

// Feeds `total` bytes, the input repeated, in pieces of `piece`; false once the body ends the
// transfer.
bool Feed(QReplyBody& body, std::string_view input, size_t total, size_t piece) {
  for (size_t sent = 0; sent < total;) {
    const size_t at = sent % input.size();
    const size_t n = std::min({piece, input.size() - at, total - sent});
    if (!body.Take(input.substr(at, n))) return false;
    sent += n;
  }
  return true;
}

SDK::API::SStatistic& Statistic() {
  static platform::SRef<SDK::API::SStatistic> client = [] {
    SDK::API::SSettings::Set(SDK::API::SSettings::STATISTICS_URL, "http://127.0.0.1:9");
    return platform::Create<SDK::API::SStatistic>("tolvar-gp", true);
  }();
  return *client;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using SDK::API::RATING::QTableReader;
  using SDK::API::RATING::SRating;
  if (size < 5) return 0;
  const int kind = data[0] % 3;
  const size_t piece = 1 + size_t(data[1]) * 64;
  const int count = int(std::int8_t(data[2])) * 4;
  // Up to 255 * 4096 repeats: replies from a few bytes to past every limit.
  const size_t repeats = 1 + size_t(data[3]) * (size_t(data[3]) < 128 ? 1 : 4096);
  const std::string_view input(reinterpret_cast<const char*>(data + 4), size - 4);
  const size_t total = input.size() * repeats;

  std::shared_ptr<QTableReader> reader;
  SHttp::QOptions options;
  if (kind == 0) options.maxBytes = SDK::API::SStatistic::MAX_REPLY_BYTES;
  if (kind == 1) options = SRating::TableOptions(reader = std::make_shared<QTableReader>(count));
  if (kind == 2) options.maxBytes = SRating::MAX_SUBMIT_BYTES;
  QReplyBody body(options.maxBytes, options.reader);
  const bool all = Feed(body, input, total, piece);
  QHttpReply reply;
  reply.status = 200;
  reply.ok = body.MoveInto(reply);

  Check(reply.received <= options.maxBytes);
  Check(reply.body.size() <= options.maxBytes);
  if (!reader) Check(all == (total <= options.maxBytes) && reply.ok == all);
  if (reader) {
    Check(reply.body.empty());
    if (!all) Check(reply.ok ? reader->full() : total > options.maxBytes);
    if (reply.ok) Check(int(reader->Finish().size()) <= std::clamp(count, 0, QTableReader::MAX_ROWS));
  }
  if (kind == 0) Statistic().OnReply(reply);
  return 0;
}
