/*
 * Sends scores to a rating server and loads its day, week, month and overall tables through one
 * shared client. Static calls go to that client, which queues the wanted tables and requests them
 * one at a time. Each reply is parsed piece by piece while it arrives, then stored under the
 * script at the front of the queue, and the next request starts. When the queue runs dry the
 * caller's callback runs once, whether or not the tables arrived.
 */
#include "SDK/API/RATING/SRating.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "SDK/API/SHttp.h"
#include "SDK/API/SSettings.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/TEXT/SStrings.h"
#include "platform/Platform.h"

using SDK::DEBUG::SLoger;
using SDK::TEXT::SStrings;

namespace SDK::API::RATING {

platform::SRef<SRating> SRating::sClient;

namespace {
// A whole or decimal number that fits an int once cut toward zero.
bool ReadScore(const std::string& s, int& out) {
  // "12.9" reads as 12 and "-3.7" as -3. The fixed format stops at an exponent, so "1e5" leaves
  // characters unread and is refused, as is leading white space.
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
  v = std::trunc(v);
  // Checked after the cut, because converting a double outside int's range is undefined.
  if (v < -2147483648.0 || v > 2147483647.0) return false;
  out = int(v);
  return true;
}

void CutTo(SRating::Table& t, int aCount) {
  const size_t n = size_t(std::clamp(aCount, 0, QTableReader::MAX_ROWS));
  if (t.size() > n) t.erase(t.begin() + std::ptrdiff_t(n), t.end());
}
}  // namespace

void SRating::Initialize(const std::string& aID, bool aEnable, int aCount) {
  sClient = platform::Create<SRating>(aID, aEnable, aCount);
}

void SRating::ResetForTests() { sClient.reset(); }

// The argument is moved from, so the enabled test reads the member iID, which must therefore be
// declared before iEnabled.
SRating::SRating(std::string aID, bool aEnable, int aCount)
    : iID(std::move(aID)), iCount(aCount), iEnabled(aEnable && !iID.empty()), iBase(SSettings::Get(SSettings::RATING_URL)) {
  if (iEnabled && iBase.empty()) {
    SLoger::WARNING("SRating -> no server address in the settings: the client is off", false);
    iEnabled = false;
  }
}

SRating::~SRating() { StopRequest(); }

bool SRating::isAvailable() { return sClient && sClient->iEnabled; }

SRating* SRating::Client(const char* aWhat) {
  if (isAvailable()) return sClient.get();
  SLoger::WARNING(std::string("SRating.") + aWhat + " -> SRating not initialized");
  return nullptr;
}

void SRating::SubmitScore(const std::string& aName, int aScore) {
  if (auto* c = Client("SubmitScore")) c->Submit(aName, aScore);
}

// Without a usable client the callback runs at once, before this returns, so a caller waiting on
// it is not left hanging.
void SRating::GetResults(std::function<void()> aFuncComplete, bool aDay, bool aWeek, bool aMonth, bool aAll) {
  if (auto* c = Client("GetResults"))
    c->Fetch(std::move(aFuncComplete), aDay, aWeek, aMonth, aAll);
  else if (aFuncComplete)
    aFuncComplete();
}

// Needs only a client, not an enabled one: a client that is off hands out its own tables.
const SRating::Table& SRating::TableOf(const char* aWhat, Table SRating::*aTable) {
  if (sClient) return sClient.get()->*aTable;
  SLoger::WARNING(std::string("SRating.") + aWhat + " -> SRating not initialized");
  static Table none;
  none.clear();
  return none;
}
const SRating::Table& SRating::_day() { return TableOf("_day", &SRating::iDay); }
const SRating::Table& SRating::_week() { return TableOf("_week", &SRating::iWeek); }
const SRating::Table& SRating::_month() { return TableOf("_month", &SRating::iMonth); }
const SRating::Table& SRating::_all() { return TableOf("_all", &SRating::iAll); }
int SRating::state() { return sClient ? sClient->iState : STATE_NONE; }

std::string SRating::Address(const std::string& aScript) const {
  return iBase + SStrings::replace(SStrings::replace(PATH, "[ID]", SHttp::Escape(iID)), "[SCRIPT]", aScript);
}

// The name and score are remembered before the post, so the next day table can show them whatever
// becomes of the request.
void SRating::Submit(const std::string& aName, int aScore) {
  iLastName = aName;
  iLastScore = aScore;
  SLoger::LOG("SubmitScore -> name = " + aName + ", score = " + std::to_string(aScore));
  SHttp::QOptions options;
  options.maxBytes = MAX_SUBMIT_BYTES;
  SHttp::Instance().Post(Address(SCRIPT_SUBMIT), {{"a", aName + ";" + std::to_string(aScore) + ";"}},
                         [](const QHttpReply& r) {
                           if (!r.ok) SLoger::ERROR("SRating.OnSubmitScoreIOError -> " + r.error);
                         },
                         std::move(options));
}

// A call during a running request only adds to the queue and replaces the callback. Otherwise the
// state must leave STATE_COMPLETE before NextRequest, which would return early on an empty queue
// and never run the callback.
void SRating::Fetch(std::function<void()> aFuncComplete, bool aDay, bool aWeek, bool aMonth, bool aAll) {
  iFuncComplete = std::move(aFuncComplete);
  if (aDay) iQueue.push_back(SCRIPT_DAY);
  if (aWeek) iQueue.push_back(SCRIPT_WEEK);
  if (aMonth) iQueue.push_back(SCRIPT_MONTH);
  if (aAll) iQueue.push_back(SCRIPT_ALL);
  if (iRequest) return;
  iState = STATE_LOADING;
  NextRequest();
}

void SRating::StopRequest() {
  if (iRequest) SHttp::Instance().Cancel(iRequest);
  iRequest = 0;
  if (iTimeOut)
    if (auto* p = platform::Platform::Current()) p->ClearTimeout(iTimeOut);
  iTimeOut = 0;
}

void SRating::NextRequest() {
  if (iQueue.empty()) {
    if (iState == STATE_COMPLETE) return;
    iState = STATE_COMPLETE;
    StopRequest();
    // Moved out and cleared before the call, so a callback that starts another Fetch does not lose
    // the new one.
    auto f = std::move(iFuncComplete);
    iFuncComplete = nullptr;
    if (f) f();
    return;
  }
  if (iTimeOut)
    if (auto* p = platform::Platform::Current()) p->ClearTimeout(iTimeOut);
  iTimeOut = 0;
  // The platform timer ends the wait; curl's own limit only frees the handle later. The
  // reply is read as it arrives, and the transfer ends once the table is full.
  auto reader = std::make_shared<QTableReader>(iCount);
  iRequest = SHttp::Instance().Get(
      Address(iQueue.front()), {{"a", std::to_string(iCount)}},
      [weak = platform::WeakCallback(this, &SRating::OnTable), reader](const QHttpReply& r) { weak(r, reader); },
      TableOptions(reader));
  if (auto* p = platform::Platform::Current())
    iTimeOut = p->SetTimeout(MAX_TIME_LOADING, platform::WeakCallback(this, &SRating::OnTimeOut));
}

SRating::Table* SRating::TableOfScript(const std::string& aScript) {
  if (aScript == SCRIPT_DAY) return &iDay;
  if (aScript == SCRIPT_WEEK) return &iWeek;
  if (aScript == SCRIPT_MONTH) return &iMonth;
  if (aScript == SCRIPT_ALL) return &iAll;
  return nullptr;
}

void SRating::OnTable(const QHttpReply& r, const std::shared_ptr<QTableReader>& aReader) {
  iRequest = 0;
  if (!r.ok) {
    OnLoadError(r.error);
    return;
  }
  Table table = aReader->Finish();
  // The front entry is the script this reply answers; it stays queued until its reply or failure
  // has been handled.
  if (!iQueue.empty()) {
    if (iQueue.front() == SCRIPT_DAY) MergeLastSubmission(table);
    if (Table* t = TableOfScript(iQueue.front())) *t = std::move(table);
    iQueue.pop_front();
  }
  NextRequest();
}

void SRating::OnTimeOut() {
  iTimeOut = 0;
  SLoger::ERROR("SRating.OnTimeOut");
  if (iRequest) SHttp::Instance().Cancel(iRequest);
  iRequest = 0;
  // A timeout gives up the whole run: with day, week and month queued only day is left, and
  // OnLoadError removes it. Other errors drop just the failed table and go on to the next. Either
  // way the table keeps its earlier rows.
  if (iQueue.size() > 1) iQueue.resize(1);
  OnLoadError("time out");
}

void SRating::OnLoadError(const std::string& aText) {
  SLoger::ERROR("SRating.OnLoadError -> " + aText);
  if (!iQueue.empty()) SLoger::ERROR("SRating.OnLoadError : " + iQueue.front());
  iState = STATE_ERROR;
  if (!iQueue.empty()) iQueue.pop_front();
  NextRequest();
}

QTableReader::QTableReader(int aCount) : iWanted(size_t(std::clamp(aCount, 0, MAX_ROWS))) {}

// A piece may end anywhere, so an unfinished field waits in iField: "Bo", "b;12" and "0;" give Bob
// with 120. False tells the transfer that no more rows are wanted.
bool QTableReader::Feed(std::string_view aPiece) {
  for (size_t at = 0; at < aPiece.size() && !full();) {
    iAny = true;
    const size_t end = aPiece.find(';', at);
    if (end == std::string_view::npos) {
      iField.append(aPiece.substr(at));
      break;
    }
    iField.append(aPiece.substr(at, end - at));
    iSplit = true;
    EndField();
    at = end + 1;
  }
  return !full();
}

void QTableReader::EndField() {
  if (!iHaveName) {
    iName = std::move(iField);
    iHaveName = true;
  } else {
    int score = 0;
    // A bad score is logged and its row kept with 0, which keeps names and scores in step.
    if (!ReadScore(iField, score)) SLoger::ERROR("CGame.OnResult -> score is not a number: " + iField.substr(0, 32));
    iTable.emplace_back(std::move(iName), score);
    iHaveName = false;
  }
  // A moved-from string has unspecified contents, so it is emptied before the next field.
  iField.clear();
}

std::vector<QUserRating> QTableReader::Finish() {
  // Accepts a last score without its closing ";", as in "Bob;120". A trailing name with no ";"
  // after it is dropped.
  if (iHaveName && !full()) EndField();
  if (iAny && !iSplit) SLoger::ERROR("CGame.OnResult -> data.split = 1");
  iField.clear();
  iName.clear();
  iHaveName = false;
  return std::move(iTable);
}

SHttp::QOptions SRating::TableOptions(const std::shared_ptr<QTableReader>& aReader) {
  SHttp::QOptions options;
  options.timeoutMs = MAX_TIME_LOADING + 5000;
  options.maxBytes = MAX_TABLE_BYTES;
  // The lambda shares ownership, so the reader lives as long as the transfer may feed it.
  options.reader = [aReader](std::string_view aPiece) { return aReader->Feed(aPiece); };
  return options;
}

SRating::Table SRating::ParseTable(std::string_view aText, int aCount) {
  QTableReader reader(aCount);
  reader.Feed(aText);
  return reader.Finish();
}

// Puts the player's latest score into a day table that may not hold it yet. A name already listed
// only has its score raised, never lowered.
void SRating::MergeLastSubmission(Table& aDay) const {
  if (iLastName.empty()) return;
  for (auto& e : aDay)
    if (e._name == iLastName) {
      if (iLastScore > e._score) e._score = iLastScore;
      return;
    }
  // Relies on rows running from high to low. A new 200 goes ahead of an old 200 in 300, 200, 100,
  // and with iCount 3 the 100 falls off.
  auto at = std::find_if(aDay.begin(), aDay.end(), [&](const QUserRating& e) { return e._score <= iLastScore; });
  aDay.insert(at, QUserRating(iLastName, iLastScore));
  CutTo(aDay, iCount);
}

}  // namespace SDK::API::RATING
