#pragma once
// The languages the application supports, with a default and a current code; the current
// code stands for "[language]" in resource paths.
#include <memory>
#include <string>
#include <vector>

namespace SDK::TEXT {

class SLanguage {
 public:
  static SLanguage& instance();

  void AddLanguage(const std::string& aLanguage, bool aDefault = false);
  const std::string& language() const { return iLanguage; }
  void language(const std::string& aLanguage);
  const std::string& defaultLanguage() const { return iDefault; }
  const std::vector<std::string>& languages() const { return iListLanguage; }

  static void ResetForTests();

 private:
  static std::unique_ptr<SLanguage> sInstance;
  std::vector<std::string> iListLanguage;
  std::string iDefault;
  std::string iLanguage;
};

}  // namespace SDK::TEXT
