#pragma once
// The process-wide table of the texts the player reads, one table per language key, and the
// text helpers the rest of the system shares (placeholders, line breaks, number, time and
// padding formats).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Xml.h"

namespace SDK::TEXT {

// What was stored for an id: the `string` element of its document (kept alive with it), or,
// for a text added by AddString, the text itself.
struct SStringItem {
  platform::XmlDoc doc;
  pugi::xml_node node;
  std::string text;
};

class SStrings {
 public:
  static const std::string& language() { return sLanguage; }
  static void language(const std::string& aLanguage);
  static bool HasLanguage(const std::string& aLanguage);

  static void AddStringsFromXML(const platform::XmlDoc& aXML, const std::string& aLanguage = "");
  static void AddString(const std::string& aID, const std::string& aText, const std::string& aLanguage = "");

  static std::string getString(const std::string& id);
  // Texts of every id that begins with aID; collected once per prefix and then kept.
  static const std::vector<std::string>& getArray(const std::string& aID);
  // The stored entry, or null.
  static std::shared_ptr<const SStringItem> getItem(const std::string& aID);

  static std::string replace(const std::string& aString, const std::string& aIn, const std::string& aOut);
  static std::string splitLines(const std::string& aStr);
  static std::string TimeToStr(long long aTime, const std::string& aSeparate = ":", bool aVisibleZero = true,
                               bool aHour = true, bool aMinute = true, bool aSeconds = true);
  static std::string GetDomen(const std::string& aURL);
  static std::string IntToStrWithChar(double value, int digit = 1, bool with_sign = false);
  static std::string IntToSeparate(long long value, const std::string& aSep = " ");
  static std::string ClearSpace(const std::string& aText);
  static std::string FillChar(const std::string& aIn, int aNum = 0, const std::string& aChar = "0",
                              bool aInLeft = true);
  static std::string FillChar(long long aIn, int aNum = 0, const std::string& aChar = "0", bool aInLeft = true) {
    return FillChar(std::to_string(aIn), aNum, aChar, aInLeft);
  }
  // The form for one, for a few or for many that fits `number`; pads `array` to three forms.
  static std::string Spell(double number, std::vector<std::string>& array);
  static std::string GetCurTime();

  static void ResetForTests();

 private:
  struct Table {
    std::map<std::string, std::string> strings;
    std::map<std::string, std::vector<std::string>> arrays;
    std::map<std::string, std::shared_ptr<const SStringItem>> items;
  };
  static Table& TableFor(const std::string& aLanguage);
  static void AddLanguage(const std::string& aLanguage);

  static std::vector<std::string> sListLanguage;
  static std::vector<std::unique_ptr<Table>> sListData;
  static std::string sLanguage;
  static Table sUnkeyed;
  static Table* sCurrent;
};

}  // namespace SDK::TEXT
