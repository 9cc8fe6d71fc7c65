/*
 * Asks the player to rate the app and remembers the answer in the profile store. needPopup decides
 * from two stored values whether the question is due, and Init renews the time stamp as soon as
 * the window is built. If a window class was passed in, closing leads on to that window.
 */
#include "APPLICATION/WINDOW/CWndRateApp.h"

#include "APPLICATION/OBJECT/CWaitApp.h"
#include "CGlobal.h"
#include "CMainApp.h"
#include "SDK/API/SStatistic.h"

namespace APPLICATION::WINDOW {

CWndRateApp::CWndRateApp(const platform::SParams& aP) {
  if (!aP.empty())
    if (auto* cls = std::get_if<const platform::ClassInfo*>(&aP.front())) iWndOpen = *cls;
  UIField("labelTitle", labelTitle);
  UIField("labelMessage", labelMessage);
  UIField("btnRate", btnRate);
  UIField("btnRemind", btnRemind);
  UIField("btnNoThank", btnNoThank);
}

// Without a store, or once the player has declined for good, the answer is no. A missing or
// non-numeric stamp counts as 0, and exactly TIME_POPUP since the last showing is still too early.
bool CWndRateApp::needPopup() {
  const auto& store = CGlobal::iGameProfile;
  if (!store) return false;
  auto declined = store->GetValue(CMainApp::PROP_RATE_NO_THANK, false);
  if (declined.is_boolean() && declined.get<bool>()) return false;
  auto last = store->GetValue(PROP_RATE_LAST_POPUP, 0);
  double stamp = last.is_number() ? last.get<double>() : 0;
  return SDK::GAME::SManagerProfile::sNow() - stamp > TIME_POPUP;
}

void CWndRateApp::Init() {
  SWindow::Init();
  InitBackground();
  // In memory only: the stamp reaches the file with the store's next save.
  if (CGlobal::iGameProfile) CGlobal::iGameProfile->SetValue(PROP_RATE_LAST_POPUP, SDK::GAME::SManagerProfile::sNow());
  auto click = platform::WeakCallback(this, &CWndRateApp::OnButtonClick);
  for (auto* b : {&btnRate, &btnRemind, &btnNoThank})
    if (*b) (*b)->registerFunc(click);
}

void CWndRateApp::OnButtonClick(SDK::BUTTONS::SButton& aButton) {
  auto send = [](const char* aPart) {
    if (SDK::API::SStatistic::sInstance) SDK::API::SStatistic::sInstance->Send("rate", aPart);
  };
  // Rating leaves this window open, while the other two answers close it.
  if (&aButton == btnRate.get()) {
    send("click");
    if (auto* main = CMainApp::instance()) main->ClickRateApp();
  } else if (&aButton == btnRemind.get()) {
    send("later");
    Close();
  } else if (&aButton == btnNoThank.get()) {
    send("no_thank");
    if (const auto& store = CGlobal::iGameProfile) {
      store->SetValue(CMainApp::PROP_RATE_NO_THANK, true);
      // Saving at once keeps the refusal, and also writes the time stamp that Init set in memory.
      store->SaveProfiles();
    }
    Close();
  }
}

void CWndRateApp::Close() {
  if (const auto* cls = iWndOpen) {
    // Cleared before the next window is opened, so a second Close goes to the base class instead
    // of opening that window twice.
    iWndOpen = nullptr;
    OBJECT::CWaitApp::instance().OpenWindow(nullptr, cls, true);
    return;
  }
  SWindow::Close();
}

void CWndRateApp::Free() {
  iWndOpen = nullptr;
  SWindow::Free();
}

}  // namespace APPLICATION::WINDOW
