#include "APPLICATION/WINDOW/CWndRateApp.h"

#include "CGlobal.h"
#include "CMainApp.h"

namespace APPLICATION::WINDOW {

bool CWndRateApp::needPopup() {
  const auto& store = CGlobal::iGameProfile;
  if (!store) return false;
  auto declined = store->GetValue(CMainApp::PROP_RATE_NO_THANK, false);
  if (declined.is_boolean() && declined.get<bool>()) return false;
  auto last = store->GetValue(PROP_RATE_LAST_POPUP, 0);
  double stamp = last.is_number() ? last.get<double>() : 0;
  return SDK::GAME::SManagerProfile::sNow() - stamp > TIME_POPUP;
}

}  // namespace APPLICATION::WINDOW
