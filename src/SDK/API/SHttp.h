#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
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
  std::string body;
  std::string error;     // why it failed
};

// HTTP requests over the libcurl multi interface, one easy handle each, advanced by a poll
// of the main loop that never waits for the network. Completions are called on the main
// thread, inside that poll.
class SHttp : public platform::LoopService {
 public:
  using Done = std::function<void(const QHttpReply&)>;
  using Form = std::vector<std::pair<std::string, std::string>>;
  static constexpr int DEFAULT_TIMEOUT_MS = 30000;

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
  int Start(const std::string& aUrl, const std::string* aPostBody, Done aDone, int aTimeoutMs);
  void EnsureRegistered();

  std::unique_ptr<void, MultiDeleter> iMulti;
  std::map<int, std::unique_ptr<Transfer>> iTransfers;
  int iNextId = 1;
  platform::Platform* iPlatform = nullptr;
  static platform::SRef<SHttp> sInstance;
};

}  // namespace SDK::API
