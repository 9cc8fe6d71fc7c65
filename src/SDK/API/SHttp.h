#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/LoopService.h"
#include "platform/Object.h"

namespace platform {
class Platform;
}

namespace SDK::API {

struct QHttpReply {
  bool ok = false;       // transferred, with a status below 400
  bool refused = false;  // the address was refused before any transfer (scheme not allowed)
  long status = 0;
  std::string body;      // empty when a reader took the body
  std::string error;     // why it failed
  size_t received = 0;   // body bytes taken in
};

// What a transfer keeps of its reply body: at most its limit, collected or handed piece by
// piece to a reader. Take never throws, since it runs inside libcurl: a failure, running out
// of memory included, is noted and ends the transfer.
class QReplyBody {
 public:
  using Reader = std::function<bool(std::string_view aPiece)>;
  enum class Failure { None, TooLarge, OutOfMemory, ReaderFailed };

  QReplyBody(size_t aMaxBytes, Reader aReader) : iMaxBytes(aMaxBytes), iReader(std::move(aReader)) {}
  // False when the transfer ends here: failed, or the reader wants no more (stopped()).
  bool Take(std::string_view aPiece) noexcept;

  size_t received() const { return iReceived; }
  bool stopped() const { return iStopped; }
  // Why the body failed the transfer; empty when it did not.
  std::string error() const;
  // Hands the collected text, the count and any error to the reply; false when the body
  // failed the transfer.
  bool MoveInto(QHttpReply& r);

 private:
  size_t iMaxBytes;
  Reader iReader;
  std::string iText;
  size_t iReceived = 0;
  bool iStopped = false;
  Failure iFailure = Failure::None;
};

// HTTP requests over the libcurl multi interface, one easy handle each, advanced by a poll
// of the main loop that never waits for the network. Completions are called on the main
// thread, inside that poll. Every reply is bounded: a transfer whose body passes its limit
// is aborted and fails, and a poll takes at most TURN_BYTES of each body, so that a fast or
// endless reply never holds up a turn.
class SHttp : public platform::LoopService {
 public:
  using Done = std::function<void(const QHttpReply&)>;
  using Form = std::vector<std::pair<std::string, std::string>>;
  static constexpr int DEFAULT_TIMEOUT_MS = 30000;
  // Far above any reply the game's servers send; a request kind names its own limit.
  static constexpr size_t DEFAULT_MAX_BYTES = size_t(1) << 20;
  // A poll's share of each body: some 6 MB a second at a hundred turns, far above what any
  // reply needs, and little enough that a turn takes it in a millisecond or two.
  static constexpr size_t TURN_BYTES = size_t(64) << 10;

  // Takes the body piece by piece as it arrives, in place of collecting it in the reply;
  // false stops the transfer, which then ends as a success with what was taken. A reader
  // runs inside the poll and starts or cancels no request.
  using Reader = QReplyBody::Reader;
  struct QOptions {
    int timeoutMs = DEFAULT_TIMEOUT_MS;
    size_t maxBytes = DEFAULT_MAX_BYTES;
    Reader reader;
  };

  // The one client, registered with the running platform's loop.
  static SHttp& Instance();
  static void ResetForTests();

  SHttp();
  ~SHttp() override;

  // URL escaping of one value, and "k=v&..." with every key and value escaped.
  static std::string Escape(const std::string& aValue);
  static std::string FormBody(const Form& aFields);

  // Starts a request and returns its id (never 0).
  int Post(const std::string& aUrl, const Form& aFields, Done aDone, int aTimeoutMs = DEFAULT_TIMEOUT_MS);
  int Get(const std::string& aUrl, const Form& aQuery, Done aDone, int aTimeoutMs = DEFAULT_TIMEOUT_MS);
  int Post(const std::string& aUrl, const Form& aFields, Done aDone, QOptions aOptions);
  int Get(const std::string& aUrl, const Form& aQuery, Done aDone, QOptions aOptions);
  // Drops a running request; its completion is never called.
  void Cancel(int aId);
  size_t running() const { return iTransfers.size(); }

  void Poll() override;
  int NextWakeDelay() const override;

 private:
  struct Transfer;
  struct MultiDeleter {
    void operator()(void* m) const;
  };
  int Start(const std::string& aUrl, const std::string* aPostBody, Done aDone, QOptions aOptions);
  static size_t Receive(char* aData, size_t aSize, size_t aCount, void* aTransfer);
  void EnsureRegistered();

  std::unique_ptr<void, MultiDeleter> iMulti;
  std::map<int, std::unique_ptr<Transfer>> iTransfers;
  int iNextId = 1;
  platform::Platform* iPlatform = nullptr;
  static platform::SRef<SHttp> sInstance;
};

}  // namespace SDK::API
