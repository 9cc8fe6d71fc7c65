/*
 * Shows the stored profiles as a list and turns button presses into changes of the profile store.
 * List rows and store profiles share one index, so a row number picks a profile directly and the
 * two have to change together. The list is filled from the store at start and again whenever the
 * window comes back to the front, which picks up what another window has changed meanwhile.
 */
#include "APPLICATION/WINDOW/CWndChangePlayer.h"

#include "APPLICATION/OBJECT/CListBoxTF.h"
#include "APPLICATION/WINDOW/CWndNewPlayer.h"
#include "CGlobal.h"
#include "CMainApp.h"
#include "SDK/API/SStatistic.h"
#include "SDK/CORE/SApplication.h"
#include "SDK/SOUND/SSoundManager.h"

namespace APPLICATION::WINDOW {

using SDK::BUTTONS::SButton;
using SDK::CORE::SApplication;

CWndChangePlayer::CWndChangePlayer() {
  UIField("btnSelect", btnSelect);
  UIField("btnNew", btnNew);
  UIField("btnDelete", btnDelete);
  UIField("btnCancel", btnCancel);
  UIField("btnUp", btnUp);
  UIField("btnDown", btnDown);
}

void CWndChangePlayer::Init() {
  SWindow::Init();
  // Remembers who was current on opening; clickSelect compares against it to tell whether the
  // player really changed.
  if (auto& store = CGlobal::iGameProfile) iCurProfile = store->curProfile();
  // One handler serves all six buttons and tells them apart by address. The callback holds the
  // window weakly, so a button does not keep it alive.
  auto press = platform::WeakCallback(this, [](CWndChangePlayer* w, SButton& b) { w->OnPress(b); });
  for (auto* b : {&btnSelect, &btnNew, &btnDelete, &btnCancel, &btnUp, &btnDown})
    if (*b) (*b)->registerFunc(press);
  if (btnUp) btnUp->ScaleHitArea(2, 2);
  if (btnDown) btnDown->ScaleHitArea(2, 2);

  iListPlayers = platform::Create<OBJECT::CListBoxTF>(5, 38, 375, 45);
  iListPlayers->_x(188);
  iListPlayers->_y(189);
  iListPlayers->onSelect = platform::WeakCallback(this, [](CWndChangePlayer* w, int) { w->UpdateSelect(); });
  addChild(iListPlayers);
  initListPlayers();
  if (SDK::API::SStatistic::sInstance) SDK::API::SStatistic::sInstance->Send("change_player");
}

// Rows are added in store order, which keeps row n and profile n the same player.
void CWndChangePlayer::initListPlayers() {
  if (!iListPlayers) return;
  iListPlayers->Clear();
  if (auto& store = CGlobal::iGameProfile)
    for (auto& p : store->profiles()) iListPlayers->addString(p->_name());
  SelectCurProfile();
  UpdateSelect();
}

void CWndChangePlayer::SelectCurProfile() {
  auto& store = CGlobal::iGameProfile;
  int i = store ? store->indexProfile() : -1;
  // A negative index means no current profile, so no row is chosen here.
  if (i < 0) return;
  iListPlayers->setScroll(i);
  iListPlayers->selectLine(i);
}

// Select needs a chosen row: without one it would leave the store with no current profile.
void CWndChangePlayer::UpdateSelect() {
  if (btnSelect && iListPlayers) btnSelect->setEnable(iListPlayers->isNumSelect() >= 0);
}

void CWndChangePlayer::OnPress(SButton& aButton) {
  auto keep = Self<CWndChangePlayer>();  // a press may close the window
  if (&aButton == btnSelect.get()) clickSelect();
  else if (&aButton == btnNew.get()) clickNew();
  else if (&aButton == btnDelete.get()) clickDelete();
  else if (&aButton == btnCancel.get()) clickCancel();
  else if (&aButton == btnUp.get()) iListPlayers->scrollList(-1);
  else if (&aButton == btnDown.get()) iListPlayers->scrollList(1);
  SDK::SOUND::SSoundManager::instance().PlayTrack("btn_click_wav");
}

void CWndChangePlayer::clickSelect() {
  auto& store = CGlobal::iGameProfile;
  const int n = iListPlayers->isNumSelect();
  // The row number indexes the store's profiles, so it is checked against their count first.
  if (!store || n < 0 || n >= int(store->profiles().size())) return;
  store->indexProfile(n);
  store->SaveProfiles();
  // Choosing the same player again keeps the level in CGlobal; only a different player brings in
  // the level of their own profile.
  if (store->curProfile() != iCurProfile) CGlobal::iCurLevel = store->curProfile()->curLevel();
  if (auto* main = CMainApp::instance()) main->updateVolume();
  Close();
}

void CWndChangePlayer::clickNew() {
  if (SApplication::sInstance)
    SApplication::sInstance->OpenWindow(CWndNewPlayer::StaticClass(), {CWndNewPlayer::TYPE_ADD}, 0, true);
}

void CWndChangePlayer::clickDelete() {
  auto& store = CGlobal::iGameProfile;
  const int n = iListPlayers->isNumSelect();
  if (!store || n < 0) return;
  // Row and profile go under the same index, so the rows below still match their profiles.
  iListPlayers->remove(n);
  store->RemoveProfile(n);
  // With the last player gone, the new-player window opens with TYPE_NEW instead of TYPE_ADD, and
  // this window steps back until it is made active again.
  if (iListPlayers->getCount() == 0) {
    if (SApplication::sInstance) SApplication::sInstance->OpenWindow(CWndNewPlayer::StaticClass(), {CWndNewPlayer::TYPE_NEW});
    _active(false);
  } else {
    SelectCurProfile();
  }
  UpdateSelect();
}

void CWndChangePlayer::clickCancel() {
  if (auto& store = CGlobal::iGameProfile) store->ReadProfiles();
  Close();
}

void CWndChangePlayer::_active(bool v) {
  // Read before the base call changes it: only a real change from inactive to active refills the
  // list, and not before Init or after release.
  const bool was = _active();
  SWindow::_active(v);
  if (v && !was && isInit() && !isDispose) initListPlayers();
}

void CWndChangePlayer::Free() {
  iCurProfile.reset();
  if (iListPlayers) iListPlayers->Free();
  for (auto* b : {&btnSelect, &btnNew, &btnDelete, &btnCancel, &btnUp, &btnDown})
    if (*b) (*b)->Free();
  SWindow::Free();
}

}  // namespace APPLICATION::WINDOW
