#include "SDK/API/SHttp.h"

#include <curl/curl.h>

#include <algorithm>

#include "platform/Platform.h"

namespace SDK::API {

platform::SRef<SHttp> SHttp::sInstance;

namespace {
struct EasyDeleter {
  void operator()(CURL* e) const { curl_easy_cleanup(e); }
};

size_t Collect(char* data, size_t size, size_t n, void* user) {
  static_cast<std::string*>(user)->append(data, size * n);
  return size * n;
}

void GlobalInit() {
  static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)done;
}
}  // namespace

struct SHttp::Transfer {
  int id = 0;
  std::unique_ptr<CURL, EasyDeleter> easy;
  std::string post, body;
  char errors[CURL_ERROR_SIZE] = {};
  Done done;
};

void SHttp::MultiDeleter::operator()(void* m) const { curl_multi_cleanup(static_cast<CURLM*>(m)); }

SHttp& SHttp::Instance() {
  if (!sInstance) sInstance = std::make_shared<SHttp>();
  sInstance->EnsureRegistered();
  return *sInstance;
}

void SHttp::ResetForTests() {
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
  for (auto& [id, t] : iTransfers) curl_multi_remove_handle(multi, t->easy.get());
  iTransfers.clear();
}

void SHttp::EnsureRegistered() {
  auto* p = platform::Platform::Current();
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

int SHttp::Post(const std::string& aUrl, const Form& aFields, Done aDone, int aTimeoutMs) {
  const std::string body = FormBody(aFields);
  return Start(aUrl, &body, std::move(aDone), aTimeoutMs);
}

int SHttp::Get(const std::string& aUrl, const Form& aQuery, Done aDone, int aTimeoutMs) {
  std::string url = aUrl;
  if (!aQuery.empty()) url += (url.find('?') == std::string::npos ? "?" : "&") + FormBody(aQuery);
  return Start(url, nullptr, std::move(aDone), aTimeoutMs);
}

int SHttp::Start(const std::string& aUrl, const std::string* aPostBody, Done aDone, int aTimeoutMs) {
  auto t = std::make_unique<Transfer>();
  t->id = iNextId++;
  if (iNextId <= 0) iNextId = 1;
  t->done = std::move(aDone);
  t->easy.reset(curl_easy_init());
  CURL* e = t->easy.get();
  curl_easy_setopt(e, CURLOPT_URL, aUrl.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(std::max(1, aTimeoutMs)));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(1, std::min(aTimeoutMs, 10000))));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t->body);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errors);
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  if (aPostBody) {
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
    const CURLcode result = m->data.result;
    curl_multi_remove_handle(multi, m->easy_handle);
    if (!t) continue;
    QHttpReply r;
    curl_easy_getinfo(t->easy.get(), CURLINFO_RESPONSE_CODE, &r.status);
    r.body = std::move(t->body);
    if (result != CURLE_OK) {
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

int SHttp::NextWakeDelay() const {
  if (iTransfers.empty()) return -1;
  long ms = -1;
  curl_multi_timeout(static_cast<CURLM*>(iMulti.get()), &ms);
  // Sockets are not watched by the loop: look again soon even when curl names no deadline.
  constexpr long kPollMs = 10;
  return int(ms < 0 ? kPollMs : std::min(ms, kPollMs));
}

}  // namespace SDK::API
