/*
 * Runs HTTP requests through one libcurl multi handle, advanced by Poll. Post and Get build the
 * URL or form body and end in Start, which files a Transfer under its id and adds its easy handle
 * to the multi handle. During a poll curl calls Receive, which passes pieces to the transfer's
 * QReplyBody; a finished transfer becomes a QHttpReply for its completion. A Transfer owns the
 * buffers curl points into, so its handle must leave the multi handle before the Transfer is
 * destroyed.
 */
#include "SDK/API/SHttp.h"

#include <curl/curl.h>

#include <algorithm>
#include <new>

#include "platform/Platform.h"

namespace SDK::API {

platform::SRef<SHttp> SHttp::sInstance;

namespace {
struct EasyDeleter {
  void operator()(CURL* e) const { curl_easy_cleanup(e); }
};

void GlobalInit() {
  // A function-local static runs the global setup once, before the first multi handle is made,
  // however many clients follow.
  static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)done;
}
}  // namespace

bool QReplyBody::Take(std::string_view aPiece) noexcept {
  if (iFailure != Failure::None || iStopped) return false;
  // iReceived never passes iMaxBytes, so the subtraction cannot wrap, while adding the sizes
  // could. With a limit of 65536 and 60000 received, a piece of 5536 bytes still fits and one of
  // 5537 fails.
  if (aPiece.size() > iMaxBytes - iReceived) {
    iFailure = Failure::TooLarge;
  } else {
    try {
      iReceived += aPiece.size();
      if (!iReader) {
        iText.append(aPiece);
        return true;
      }
      if (iReader(aPiece)) return true;
      // A reader that has had enough is no failure: iFailure stays None, and Poll uses stopped()
      // to tell this ending from a real write error.
      iStopped = true;
      return false;
    } catch (const std::bad_alloc&) {
      iFailure = Failure::OutOfMemory;
    } catch (...) {
      iFailure = Failure::ReaderFailed;
    }
  }
  iText = std::string();  // what failed is not handed on, and its memory goes at once
  return false;
}

bool QReplyBody::MoveInto(QHttpReply& r) {
  r.body = std::move(iText);
  r.received = iReceived;
  if (iFailure == Failure::None) return true;
  r.error = error();
  return false;
}

std::string QReplyBody::error() const {
  switch (iFailure) {
    case Failure::None: return {};
    case Failure::TooLarge: return "reply larger than " + std::to_string(iMaxBytes) + " bytes";
    case Failure::OutOfMemory: return "out of memory after " + std::to_string(iReceived) + " bytes of the reply";
    case Failure::ReaderFailed: return "reply not readable after " + std::to_string(iReceived) + " bytes";
  }
  return {};
}

// Curl keeps raw pointers to this object, its error buffer and its post text, so it lives behind a
// unique_ptr and does not move while its request runs.
struct SHttp::Transfer {
  Transfer(size_t aMaxBytes, Reader aReader) : body(aMaxBytes, std::move(aReader)) {}
  int id = 0;
  std::unique_ptr<CURL, EasyDeleter> easy;
  std::string post;
  QReplyBody body;
  char errors[CURL_ERROR_SIZE] = {};
  Done done;
  size_t turnBytes = 0;  // taken in the running poll
  bool paused = false;   // the poll's share is used up; curl holds the piece
};

// A short count makes curl end the transfer with a write error.
size_t SHttp::Receive(char* aData, size_t aSize, size_t aCount, void* aTransfer) {
  auto* t = static_cast<Transfer*>(aTransfer);
  const size_t n = aSize * aCount;
  // The share is tested before the piece is counted, so the last piece may overshoot it: at 60000
  // bytes a piece of 16384 is still taken, giving 76384, and the next one pauses. Curl delivers a
  // paused piece again later, so it must not reach the body here.
  if (t->turnBytes >= TURN_BYTES) {
    t->paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  t->turnBytes += n;
  return t->body.Take(std::string_view(aData, n)) ? n : 0;
}

void SHttp::MultiDeleter::operator()(void* m) const { curl_multi_cleanup(static_cast<CURLM*>(m)); }

SHttp& SHttp::Instance() {
  if (!sInstance) sInstance = std::make_shared<SHttp>();
  sInstance->EnsureRegistered();
  return *sInstance;
}

void SHttp::ResetForTests() {
  // The stored platform is used only while it is still the current one; a pointer to an earlier
  // platform is compared but never followed.
  if (sInstance && sInstance->iPlatform && sInstance->iPlatform == platform::Platform::Current())
    sInstance->iPlatform->RemoveLoopService(sInstance.get());
  sInstance.reset();
}

SHttp::SHttp() {
  GlobalInit();
  iMulti.reset(curl_multi_init());
}

SHttp::~SHttp() {
  auto* multi = static_cast<CURLM*>(iMulti.get());
  // Handles are detached first because clearing the table cleans them up, and the multi handle
  // itself goes last, with the members.
  for (auto& [id, t] : iTransfers) curl_multi_remove_handle(multi, t->easy.get());
  iTransfers.clear();
}

void SHttp::EnsureRegistered() {
  auto* p = platform::Platform::Current();
  // Only the shared instance registers itself; a separately made client has to be polled by its
  // owner. A change of platform registers the instance again with the new one.
  if (this != sInstance.get() || !p || p == iPlatform) return;
  p->AddLoopService(sInstance);
  iPlatform = p;
}

std::string SHttp::Escape(const std::string& aValue) {
  // curl_easy_escape wants a handle in older versions; none is needed for the work itself.
  char* e = curl_easy_escape(nullptr, aValue.data(), int(aValue.size()));
  std::string out = e ? e : "";
  curl_free(e);
  return out;
}

std::string SHttp::FormBody(const Form& aFields) {
  std::string body;
  for (auto& [k, v] : aFields) {
    if (!body.empty()) body += '&';
    body += Escape(k) + "=" + Escape(v);
  }
  return body;
}

namespace {
SHttp::QOptions WithTimeout(int aTimeoutMs) {
  SHttp::QOptions o;
  o.timeoutMs = aTimeoutMs;
  return o;
}
}  // namespace

int SHttp::Post(const std::string& aUrl, const Form& aFields, Done aDone, int aTimeoutMs) {
  return Post(aUrl, aFields, std::move(aDone), WithTimeout(aTimeoutMs));
}

int SHttp::Get(const std::string& aUrl, const Form& aQuery, Done aDone, int aTimeoutMs) {
  return Get(aUrl, aQuery, std::move(aDone), WithTimeout(aTimeoutMs));
}

int SHttp::Post(const std::string& aUrl, const Form& aFields, Done aDone, QOptions aOptions) {
  const std::string body = FormBody(aFields);
  return Start(aUrl, &body, std::move(aDone), std::move(aOptions));
}

int SHttp::Get(const std::string& aUrl, const Form& aQuery, Done aDone, QOptions aOptions) {
  std::string url = aUrl;
  // A query joins whatever the URL already carries: "/a" with x=1 gives "/a?x=1", and "/a?b=2"
  // gives "/a?b=2&x=1".
  if (!aQuery.empty()) url += (url.find('?') == std::string::npos ? "?" : "&") + FormBody(aQuery);
  return Start(url, nullptr, std::move(aDone), std::move(aOptions));
}

int SHttp::Start(const std::string& aUrl, const std::string* aPostBody, Done aDone, QOptions aOptions) {
  auto t = std::make_unique<Transfer>(aOptions.maxBytes, std::move(aOptions.reader));
  t->id = iNextId++;
  if (iNextId <= 0) iNextId = 1;
  t->done = std::move(aDone);
  const int timeoutMs = aOptions.timeoutMs;
  t->easy.reset(curl_easy_init());
  CURL* e = t->easy.get();
  curl_easy_setopt(e, CURLOPT_URL, aUrl.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(std::max(1, timeoutMs)));
  // Zero would mean no limit, or curl's own default, so both times are at least 1 ms. Connecting
  // gets at most 10 seconds of the total: a timeout of 30000 gives 10000 here, one of 5000 gives
  // 5000.
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(1, std::min(timeoutMs, 10000))));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Receive);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errors);
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  if (aPostBody) {
    // Curl does not copy POSTFIELDS, so the text is kept in the Transfer; the caller's string is
    // gone once Post returns.
    t->post = *aPostBody;
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->post.c_str());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, long(t->post.size()));
  }
  curl_multi_add_handle(static_cast<CURLM*>(iMulti.get()), e);
  const int id = t->id;
  iTransfers.emplace(id, std::move(t));
  EnsureRegistered();
  return id;
}

void SHttp::Cancel(int aId) {
  auto it = iTransfers.find(aId);
  if (it == iTransfers.end()) return;
  curl_multi_remove_handle(static_cast<CURLM*>(iMulti.get()), it->second->easy.get());
  iTransfers.erase(it);
}

void SHttp::Poll() {
  if (iTransfers.empty()) return;
  auto* multi = static_cast<CURLM*>(iMulti.get());
  // Each poll gives every transfer a fresh share; one that used up the last goes on.
  for (auto& [id, t] : iTransfers) {
    t->turnBytes = 0;
    if (t->paused) {
      // Cleared before resuming, since curl_easy_pause may deliver data at once and Receive may
      // set the flag again.
      t->paused = false;
      curl_easy_pause(t->easy.get(), CURLPAUSE_CONT);
    }
  }
  int still = 0;
  curl_multi_perform(multi, &still);

  // Finished transfers leave the table before any completion runs, so a completion may
  // start or cancel requests freely.
  std::vector<std::pair<Done, QHttpReply>> finished;
  int left = 0;
  while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
    if (m->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    // The message is invalid once its handle is removed, so the result is copied out first.
    const CURLcode result = m->data.result;
    curl_multi_remove_handle(multi, m->easy_handle);
    if (!t) continue;
    QHttpReply r;
    curl_easy_getinfo(t->easy.get(), CURLINFO_RESPONSE_CODE, &r.status);
    // The order decides the outcome: a body failure also shows up as a curl write error, and its
    // own text says more. A reader's early stop passes the second test but still fails on a status
    // of 400 or above.
    if (!t->body.MoveInto(r)) {
      // the body's own error stands
    } else if (result != CURLE_OK && !(t->body.stopped() && result == CURLE_WRITE_ERROR)) {
      r.refused = result == CURLE_UNSUPPORTED_PROTOCOL || result == CURLE_URL_MALFORMAT;
      r.error = t->errors[0] ? t->errors : curl_easy_strerror(result);
    } else if (r.status >= 400) {
      r.error = "HTTP status " + std::to_string(r.status);
    } else {
      r.ok = true;
    }
    finished.emplace_back(std::move(t->done), std::move(r));
    iTransfers.erase(t->id);
  }
  for (auto& entry : finished) {
    // Named, not bound: clang 14 cannot capture structured bindings.
    auto& done = entry.first;
    auto& reply = entry.second;
    if (done) {
      if (auto* p = platform::Platform::Current())
        p->Guard([&] { done(reply); });
      else
        done(reply);
    }
  }
}

// Gives -1 with nothing running, otherwise 0 to 10 ms: a curl deadline of 250 becomes 10, one of 3
// stays 3.
int SHttp::NextWakeDelay() const {
  if (iTransfers.empty()) return -1;
  long ms = -1;
  curl_multi_timeout(static_cast<CURLM*>(iMulti.get()), &ms);
  // Sockets are not watched by the loop: look again soon even when curl names no deadline.
  constexpr long kPollMs = 10;
  return int(ms < 0 ? kPollMs : std::min(ms, kPollMs));
}

}  // namespace SDK::API
