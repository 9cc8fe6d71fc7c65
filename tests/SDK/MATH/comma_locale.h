#pragma once
// Test helper: switches the C locale (setlocale) and the C++ global locale to one whose
// decimal separator is a comma, for the helper's lifetime, and restores both afterwards.
//
// It tries the installed locales first; when none has a comma, it builds de_DE.UTF-8 with
// localedef into a temporary folder and points LOCPATH at it. When that is not possible
// either, active() is false and the caller skips (GTEST_SKIP).
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <string>
#include <system_error>
#include <unistd.h>

namespace testing_support {

class CommaDecimalLocale {
 public:
  CommaDecimalLocale() {
    const char* cur = std::setlocale(LC_ALL, nullptr);
    iOldC = cur ? cur : "C";
    iOldCpp = std::locale();
    static const char* const kCandidates[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE",       "fr_FR.UTF-8",
                                              "fr_FR.utf8",  "ru_RU.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8",
                                              "nl_NL.UTF-8", "pt_BR.UTF-8"};
    for (const char* name : kCandidates)
      if (TryUse(name)) return;
    if (BuildOwn()) return;
    Restore();
  }
  ~CommaDecimalLocale() {
    Restore();
    if (!iDir.empty()) {
      if (iOldLocPath.empty())
        unsetenv("LOCPATH");
      else
        setenv("LOCPATH", iOldLocPath.c_str(), 1);
      std::error_code ec;
      std::filesystem::remove_all(iDir, ec);
    }
  }
  CommaDecimalLocale(const CommaDecimalLocale&) = delete;
  CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

  bool active() const { return !iName.empty(); }
  const std::string& name() const { return iName; }

 private:
  bool TryUse(const char* name) {
    if (!std::setlocale(LC_ALL, name)) return false;
    const std::lconv* lc = std::localeconv();
    if (!lc || !lc->decimal_point || std::string(lc->decimal_point) != ",") {
      std::setlocale(LC_ALL, iOldC.c_str());
      return false;
    }
    try {
      std::locale::global(std::locale(name));  // also sets the C locale to `name`
    } catch (...) {
      std::setlocale(LC_ALL, iOldC.c_str());
      return false;
    }
    iName = name;
    return true;
  }

  bool BuildOwn() {
    std::error_code ec;
    if (!std::filesystem::exists("/usr/bin/localedef", ec) ||
        !std::filesystem::exists("/usr/share/i18n/locales/de_DE", ec))
      return false;
    char tmpl[] = "/tmp/tolvaran_locale_XXXXXX";
    if (!mkdtemp(tmpl)) return false;
    iDir = tmpl;
    const std::string cmd =
        "localedef -i de_DE -f UTF-8 '" + iDir + "/de_DE.UTF-8' >/dev/null 2>&1";
    (void)std::system(cmd.c_str());  // localedef may exit non-zero for warnings
    if (!std::filesystem::exists(iDir + "/de_DE.UTF-8/LC_NUMERIC", ec)) return false;
    if (const char* old = std::getenv("LOCPATH")) iOldLocPath = old;
    setenv("LOCPATH", iDir.c_str(), 1);
    return TryUse("de_DE.UTF-8");
  }

  void Restore() {
    std::locale::global(iOldCpp);
    std::setlocale(LC_ALL, iOldC.c_str());
  }

  std::string iOldC;
  std::locale iOldCpp;
  std::string iName;
  std::string iDir;
  std::string iOldLocPath;
};

}  // namespace testing_support
