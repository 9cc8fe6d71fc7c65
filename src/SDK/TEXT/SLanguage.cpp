/*
 * Keeps the supported language codes in one instance made on first use; the first code added
 * becomes both current and default, and selecting an unknown code falls back to the default.
 */
#include "SDK/TEXT/SLanguage.h"

#include <algorithm>

#include "SDK/DEBUG/SLoger.h"

namespace SDK::TEXT {

using SDK::DEBUG::SLoger;

std::unique_ptr<SLanguage> SLanguage::sInstance;

SLanguage& SLanguage::instance() {
  if (!sInstance) sInstance.reset(new SLanguage());
  return *sInstance;
}

void SLanguage::ResetForTests() { sInstance.reset(); }

void SLanguage::AddLanguage(const std::string& aLanguage, bool aDefault) {
  bool first = iListLanguage.empty();
  if (std::find(iListLanguage.begin(), iListLanguage.end(), aLanguage) != iListLanguage.end()) {
    SLoger::WARNING("SLanguage.AddLanguage : " + aLanguage + ", lang already exists");
  } else {
    iListLanguage.push_back(aLanguage);
    SLoger::LOG("SLanguage.AddLanguage : " + aLanguage);
  }
  if (first) iLanguage = aLanguage;
  // A repeated code is not listed twice but can still become the default. The current language
  // stays as it was: adding "en" and then "fr" with aDefault leaves "en" current.
  if (first || aDefault) iDefault = aLanguage;
}

void SLanguage::language(const std::string& aLanguage) {
  SLoger::LOG("SLanguage.language = " + aLanguage);
  if (iListLanguage.empty()) {
    SLoger::ERROR("SLanguage.language -> list language is null");
    return;
  }
  if (std::find(iListLanguage.begin(), iListLanguage.end(), aLanguage) != iListLanguage.end()) {
    iLanguage = aLanguage;
    return;
  }
  iLanguage = iDefault;
  SLoger::LOG("SLanguage.language -> language [" + aLanguage + "] not found, set default language [" + iDefault + "]");
}

}  // namespace SDK::TEXT
