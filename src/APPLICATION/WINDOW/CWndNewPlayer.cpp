/*
 * Lets the player type a name and turns it into a profile in the shared store. Buttons and the
 * Enter and Escape keys go through the same press handler, which checks the name, refuses
 * duplicates and closes the window on success. iTimer links the notice about a taken name to the
 * frame callback that removes it: -1 means no notice is showing, another value is the time it
 * appeared.
 */
#include "APPLICATION/WINDOW/CWndNewPlayer.h"

#include "APPLICATION/OBJECT/CFaces.h"
#include "CGlobal.h"
#include "CProfile.h"
#include "SDK/API/SStatistic.h"
#include "SDK/CORE/SApplication.h"
#include "SDK/SOUND/SSoundManager.h"
#include "SDK/TEXT/SStrings.h"
#include "SDK/TEXT/STextInput.h"
#include "platform/classic/TextField.h"
#include "platform/text/Utf8.h"

namespace APPLICATION::WINDOW {

using SDK::BUTTONS::SButton;
using SDK::BUTTONS::SButtonBitmap;
using SDK::CORE::SApplication;
using OBJECT::CFaces;
using SDK::TEXT::STextField;

namespace {
constexpr uint32_t COLOR = 0x3B2616;
constexpr int KEY_ENTER = 13, KEY_ESCAPE = 27;
}  // namespace

// An int as first parameter selects the mode, as when the main menu passes 0 for TYPE_NEW. An
// empty list or another type gives TYPE_ADD.
CWndNewPlayer::CWndNewPlayer(const platform::SParams& aP)
    : iType(!aP.empty() && std::holds_alternative<int>(aP[0]) ? std::get<int>(aP[0]) : TYPE_ADD) {}

bool CWndNewPlayer::IsValidName(const std::string& aName) {
  // Decoding first makes the limit count characters instead of bytes. "Anna_7" has 6 and passes;
  // 13 letters are refused.
  const auto codes = platform::text::DecodeUtf8(aName);
  if (codes.empty() || int(codes.size()) > CHAR_MAX_NAME) return false;
  // The range test has to come before the cast to char: code 0x141 would be cut to 0x41, the
  // letter A, and pass.
  for (uint32_t c : codes)
    if (c > 0x7F || CHAR_LIST.find(char(c)) == std::string::npos) return false;
  return true;
}

void CWndNewPlayer::Init() {
  SWindow::Init();
  // The order of the list is the drawing order, and the text field added later lies on top of its
  // backing image. An image that could not be made is skipped.
  for (auto img : {CFaces::Masked("wnd_newplayer", "wnd_newplayer_m", 124, 137),
                   CFaces::Masked("title_newplayer", "title_newplayer_m", 169, 175), CFaces::Image("input_back", 186, 256)})
    if (img) {
      addChild(img);
      AddDispose(img);
    }
  // The message, the name field and the buttons are not passed to AddDispose; Free releases them
  // itself.
  iMsg = platform::Create<STextField>(CGlobal::FONT, 28, COLOR, STextField::ALIGN_CENTER, 400);
  iMsg->_text(SDK::TEXT::SStrings::getString("strNumberCharacters"));
  iMsg->_x(200);
  iMsg->_y(305);
  addChild(iMsg);

  iNameField = platform::Create<STextField>(CGlobal::FONT, 45, COLOR, STextField::ALIGN_LEFT, 410, STextField::TYPE_INPUT);
  iNameField->_x(195);
  iNameField->_y(256);
  // The field itself refuses what may not be typed or pasted; OK checks the name again.
  iNameField->_restrict(CHAR_LIST);
  iNameField->_maxChars(CHAR_MAX_NAME);
  iNameField->setFocus();
  addChild(iNameField);
  // The stage outlives this window, so the listener id is kept for Free to remove it. Without a
  // stage the id stays 0 and only the buttons work.
  if (auto* stage = SApplication::STAGE)
    iKeyListener = stage->addEventListener(platform::classic::NativeStage::KEY_DOWN,
                                           platform::WeakCallback(this, [](CWndNewPlayer* w, platform::Event& e) {
                                             w->OnKeyDown(static_cast<platform::classic::KeyboardEvent&>(e).keyCode);
                                           }));

  auto press = platform::WeakCallback(this, [](CWndNewPlayer* w, SButton& btn) { w->OnPress(btn); });
  btnOK = CFaces::Button("btn_ok", 230, 353, press);
  btnCancel = CFaces::Button("btn_cancel", 451, 355, press);
  for (auto& b : {btnOK, btnCancel})
    if (b) addChild(b);
  if (SDK::API::SStatistic::sInstance) SDK::API::SStatistic::sInstance->Send("new_player");
}

void CWndNewPlayer::OnKeyDown(int aKeyCode) {
  // Only the window on top hears the keys, as only it takes touches.
  if (!_active()) return;
  // Going through OnPress gives the keys the same checks and click sound as the buttons.
  if (aKeyCode == KEY_ENTER && btnOK) OnPress(*btnOK);
  else if (aKeyCode == KEY_ESCAPE && btnCancel) OnPress(*btnCancel);
}

void CWndNewPlayer::OnPress(SButton& aButton) {
  auto keep = Self<CWndNewPlayer>();  // OK and Cancel close the window
  if (&aButton == btnOK.get()) clickOK();
  else if (&aButton == btnCancel.get()) clickCancel();
  // The click also sounds when the name was refused and the window stays open.
  SDK::SOUND::SSoundManager::instance().PlayTrack("btn_click_wav");
}

// An empty or invalid name, or a missing store, leaves the window open without a message; only a
// name already in use is reported.
void CWndNewPlayer::clickOK() {
  auto& store = CGlobal::iGameProfile;
  const std::string name = iNameField ? iNameField->_text() : std::string();
  if (name.empty() || !store) return;
  // Text can reach the field by other ways than typing; it is held to the same rule.
  if (!IsValidName(name)) return;
  // The comparison is exact, so "Anna" and "anna" count as two different players.
  for (auto& p : store->profiles())
    if (p->_name() == name) {
      showMessage();
      return;
    }
  auto profile = platform::Create<CProfile>(name);
  profile->SetValue("musicVolume", CGlobal::VOLUME_DEFAULT_MUSIC);
  profile->SetValue("soundVolume", CGlobal::VOLUME_DEFAULT_SOUND);
  store->AddProfile(profile);
  // In add mode the new profile is in the store's memory but is not saved by this window.
  if (iType == TYPE_NEW) store->SaveProfiles();
  Close();
}

// In new mode this does nothing, so neither the button nor Escape can leave the window without a
// profile.
void CWndNewPlayer::clickCancel() {
  if (iType == TYPE_ADD) Close();
}

void CWndNewPlayer::showMessage() {
  // While the notice is showing, further presses do not restart its time.
  if (iTimer != -1) return;
  iMsg->_text(SDK::TEXT::SStrings::getString("strAlreadyUse"));
  iTimer = platform::Platform::Now();
  if (SApplication::sInstance) SApplication::sInstance->AddAnimateByRender(this);
}

// Puts the normal hint back once TIME_MESSAGE has passed. A notice shown at 10000 is still there
// at 14999 and is replaced at 15000.
void CWndNewPlayer::OnEnterFrame() {
  if (isDispose || iTimer == -1) return;
  if (platform::Platform::Now() - iTimer < TIME_MESSAGE) return;
  if (SApplication::sInstance) SApplication::sInstance->RemoveAnimate(this);
  iMsg->_text(SDK::TEXT::SStrings::getString("strNumberCharacters"));
  // Back to idle, so the next duplicate name can show the notice again.
  iTimer = -1;
}

// The frame callback and the key listener go first, so neither can reach the window while its
// fields are being released. RemoveAnimate is called whether or not a notice is showing.
void CWndNewPlayer::Free() {
  if (SApplication::sInstance) SApplication::sInstance->RemoveAnimate(this);
  if (iKeyListener && SApplication::STAGE)
    SApplication::STAGE->removeEventListener(platform::classic::NativeStage::KEY_DOWN, iKeyListener);
  iKeyListener = 0;
  if (iNameField) iNameField->Free();
  if (btnCancel) btnCancel->Free();
  if (btnOK) btnOK->Free();
  if (iMsg) iMsg->Free();
  SWindow::Free();
}

}  // namespace APPLICATION::WINDOW
