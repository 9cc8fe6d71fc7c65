#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "SDK/API/SHttp.h"
#include "platform/Object.h"

namespace SDK::API::RATING {

struct QUserRating {
  QUserRating(std::string a_name, int a_score) : _name(std::move(a_name)), _score(a_score) {}
  std::string _name;
  int _score;
  bool operator==(const QUserRating&) const = default;
  friend void PrintTo(const QUserRating& r, std::ostream* os) { *os << r._name << " " << r._score; }
};

// Reads a table reply "<name>;<score>;..." piece by piece as it arrives, field by field, and
// stops once it holds its count of entries (never more than MAX_ROWS), so that the size of a
// reply costs nothing past that. A score that is no decimal number fitting an int is logged
// and counts as 0 for its row.
class QTableReader {
 public:
  static constexpr int MAX_ROWS = 50;
  explicit QTableReader(int aCount);
  // False once the table is full and nothing more is wanted.
  bool Feed(std::string_view aPiece);
  bool full() const { return iTable.size() >= iWanted; }
  // The entries read; a last name without its score is dropped, and a non-empty reply
  // without any ";" logs its error and gives no entry.
  std::vector<QUserRating> Finish();

 private:
  void EndField();
  size_t iWanted;
  std::vector<QUserRating> iTable;
  std::string iField, iName;
  bool iHaveName = false, iAny = false, iSplit = false;
};

// The high-score server's client behind a static interface: score submission and the four
// tables of the day, week, month and all time, fetched one request at a time.
class SRating : public platform::Object {
  S_CLASS(SRating, platform::Object, "SDK.API.RATING")

  static constexpr int STATE_NONE = 0, STATE_LOADING = 1, STATE_COMPLETE = 2, STATE_ERROR = 3;
  static constexpr int MAX_TIME_LOADING = 15000;
  inline static const std::string PATH = "/rating/[ID]/[SCRIPT]";
  inline static const std::string SCRIPT_SUBMIT = "submit2.php";
  inline static const std::string SCRIPT_DAY = "day.php";
  inline static const std::string SCRIPT_WEEK = "week.php";
  inline static const std::string SCRIPT_MONTH = "month.php";
  inline static const std::string SCRIPT_ALL = "all.php";
  using Table = std::vector<QUserRating>;

  // Replaces any earlier client. An empty id, or no server address in the settings,
  // switches the client off.
  static void Initialize(const std::string& aID, bool aEnable, int aCount);
  static bool isAvailable();
  static void SubmitScore(const std::string& aName, int aScore);
  static void GetResults(std::function<void()> aFuncComplete, bool aDay = true, bool aWeek = true, bool aMonth = true,
                         bool aAll = true);
  static const Table& _day();
  static const Table& _week();
  static const Table& _month();
  static const Table& _all();
  static int state();
  static void ResetForTests();

  // Replies past these sizes fail: a table of 50 entries takes a few kilobytes.
  static constexpr size_t MAX_TABLE_BYTES = size_t(256) << 10;
  static constexpr size_t MAX_SUBMIT_BYTES = size_t(64) << 10;

  // A whole table reply read as QTableReader reads it.
  static Table ParseTable(std::string_view aText, int aCount);
  // A table request's reply goes to the reader as it arrives, within MAX_TABLE_BYTES.
  static SHttp::QOptions TableOptions(const std::shared_ptr<QTableReader>& aReader);

  SRating(std::string aID, bool aEnable, int aCount);
  ~SRating() override;

 private:
  static SRating* Client(const char* aWhat);
  static const Table& TableOf(const char* aWhat, Table SRating::*aTable);
  std::string Address(const std::string& aScript) const;
  void Submit(const std::string& aName, int aScore);
  void Fetch(std::function<void()> aFuncComplete, bool aDay, bool aWeek, bool aMonth, bool aAll);
  void NextRequest();
  void OnTable(const QHttpReply& r, const std::shared_ptr<QTableReader>& aReader);
  void OnTimeOut();
  void OnLoadError(const std::string& aText);
  void MergeLastSubmission(Table& aDay) const;
  Table* TableOfScript(const std::string& aScript);
  void StopRequest();

  int iState = STATE_NONE;
  std::string iID;
  int iCount;
  bool iEnabled;
  std::string iBase;
  std::function<void()> iFuncComplete;
  std::string iLastName;
  int iLastScore = 0;
  int iTimeOut = 0;  // platform timer id
  int iRequest = 0;  // running table request
  std::deque<std::string> iQueue;
  Table iDay, iWeek, iMonth, iAll;

  static platform::SRef<SRating> sClient;
};

}  // namespace SDK::API::RATING
