/*
 * Lets the player set the music and sound volume. Moving a slider changes its sound group at once,
 * while the profile is written only on OK. Both OK and Cancel then apply the profile's volumes and
 * close, so Cancel undoes what was heard simply by reading back the untouched values. Volumes are
 * fractions in the profile and in the groups, but percentages in the sliders.
 */
#include "APPLICATION/WINDOW/CWndOptions.h"

#include "APPLICATION/OBJECT/CButtonFaces.h"
#include "CGlobal.h"
#include "CMainApp.h"
#include "SDK/API/SStatistic.h"
#include "SDK/LOADER/SResource.h"
#include "SDK/SOUND/SSoundManager.h"
#include "SDK/TEXT/SStrings.h"
#include "SDK/TEXT/STextField.h"

namespace APPLICATION::WINDOW {

using OBJECT::CButtonFaces;
using SDK::TEXT::STextField;

namespace {
const std::string MUSIC_VOLUME = "musicVolume";
const std::string SOUND_VOLUME = "soundVolume";

// Falls back to the default when there is no store, no current profile, or the stored value is not
// a number.
double StoredVolume(const std::string& aKey, double aDefault) {
  const auto& store = CGlobal::iGameProfile;
  if (!store || !store->curProfile()) return aDefault;
  auto v = store->curProfile()->GetValue(aKey, aDefault);
  return v.is_number() ? v.get<double>() : aDefault;
}

// The groups back at the profile's volumes.
void ApplyStoredVolumes() {
  // The main application applies the volumes itself when it exists; the lines below do the same
  // job for both groups without it.
  if (auto* main = CMainApp::instance()) {
    main->updateVolume();
    return;
  }
  auto& sounds = SDK::SOUND::SSoundManager::instance();
  sounds.SetVolumeGroup("music", StoredVolume(MUSIC_VOLUME, CGlobal::VOLUME_DEFAULT_MUSIC));
  sounds.SetVolumeGroup("sound", StoredVolume(SOUND_VOLUME, CGlobal::VOLUME_DEFAULT_SOUND));
}
}  // namespace

void CWndOptions::Init() {
  SWindow::Init();
  auto* res = SDK::LOADER::SResource::instance();
  iLayerBack = platform::Create<SDK::CORE::SSprite>();
  iLayerTxt = platform::Create<SDK::CORE::SSprite>();
  iLayerButton = platform::Create<SDK::CORE::SSprite>();
  // Added from back to front: panel, then texts, then buttons and sliders.
  for (auto* layer : {&iLayerBack, &iLayerTxt, &iLayerButton}) addChild(*layer);

  auto place = [](const auto& img, double x, double y) {
    img->_x(x);
    img->_y(y);
  };
  if (auto bg = res ? res->ApplyMask("bg_options", "bg_options_m", true) : nullptr) {
    place(bg, 108, 112);
    iLayerBack->addChild(bg);
  }
  if (auto title = res ? res->ApplyMask("title_options", "title_options_m", true) : nullptr) {
    place(title, 266, 134);
    // The title goes straight onto the window after the three layers, so it is drawn above them.
    addChild(title);
  }

  // One handler serves both buttons and tells them apart by address, so it must be able to compare
  // against btnOK and btnCancel.
  auto press = platform::WeakCallback(this, &CWndOptions::OnPress);
  btnOK = platform::Create<SDK::BUTTONS::SButtonBitmap>(CButtonFaces::Stem("btn_ok"), press);
  btnOK->Pos(207, 398);
  iLayerButton->addChild(btnOK);
  btnCancel = platform::Create<SDK::BUTTONS::SButtonBitmap>(CButtonFaces::Stem("btn_cancel"), press);
  btnCancel->Pos(468, 398);
  iLayerButton->addChild(btnCancel);

  struct Label {
    std::string text;
    int align;
    double width, x, y;
  };
  // The width also decides how a label is treated: the 150 wide entries are words that may shrink,
  // the 30 wide signs keep their size. A sign made wider than 30 would be handled as a word.
  const Label labels[] = {
      {SDK::TEXT::SStrings::getString("strMusic"), STextField::ALIGN_RIGHT, 150, 105, 226},
      {"-", STextField::ALIGN_RIGHT, 30, 266, 228},
      {"+", STextField::ALIGN_LEFT, 30, 628, 227},
      {SDK::TEXT::SStrings::getString("strSound"), STextField::ALIGN_RIGHT, 150, 104, 303},
      {"-", STextField::ALIGN_RIGHT, 30, 266, 305},
      {"+", STextField::ALIGN_LEFT, 30, 628, 304},
  };
  for (const auto& l : labels) {
    // The words shrink to 0.8 of their box when they are wider: the packaged face is broad,
    // and the panel's frame begins inside the box.
    // A shrunk word stays centred on the line of its full size.
    const bool word = l.width > 30;
    // Stays 0 for the signs, which need no line height to be centred on.
    double line = 0;
    if (word) {
      // A temporary field measures the height of the text at full size. It is never added to the
      // window and is freed at once; only the height goes on to the real field.
      auto probe = platform::Create<STextField>(CGlobal::FONT, 55, CGlobal::COLOR_GLOW, l.align, l.width);
      probe->_text(l.text);
      line = probe->_height();
      probe->Free();
    }
    auto field = platform::Create<STextField>(CGlobal::FONT, 55, CGlobal::COLOR_GLOW, l.align, l.width,
                                              STextField::TYPE_DYNAMIC, line, word, 0.8);
    field->_text(l.text);
    field->_x(l.x);
    field->_y(l.y);
    iLayerTxt->addChild(field);
    AddDispose(field);
  }

  // OnChange recognises a slider by comparing it with the members, so both have to be assigned
  // before setProcent is called below.
  auto change = platform::WeakCallback(this, &CWndOptions::OnChange);
  iMusicSld = platform::Create<OBJECT::CSliderH>(12, 293, change);
  iMusicSld->_x(309);
  iMusicSld->_y(264);
  iLayerButton->addChild(iMusicSld);
  iSoundSld = platform::Create<OBJECT::CSliderH>(12, 293, change);
  iSoundSld->_x(309);
  iSoundSld->_y(341);
  iLayerButton->addChild(iSoundSld);

  // A slider reports the change from 0, so the groups get the stored volumes again here.
  iMusicSld->setProcent(StoredVolume(MUSIC_VOLUME, CGlobal::VOLUME_DEFAULT_MUSIC) * 100);
  // A stored 0.7 becomes 70 on the slider, and OnChange divides it back to 0.7 for the group.
  iSoundSld->setProcent(StoredVolume(SOUND_VOLUME, CGlobal::VOLUME_DEFAULT_SOUND) * 100);

  if (SDK::API::SStatistic::sInstance) SDK::API::SStatistic::sInstance->Send("options");
}

// Changes only what is heard; the profile stays as it was until OK. A sender that is neither
// slider is ignored.
void CWndOptions::OnChange(SDK::CONTROLS::SSlider* aSld) {
  auto& sounds = SDK::SOUND::SSoundManager::instance();
  if (aSld == iMusicSld.get())
    sounds.SetVolumeGroup("music", aSld->getProcent() / 100);
  else if (aSld == iSoundSld.get())
    sounds.SetVolumeGroup("sound", aSld->getProcent() / 100);
}

void CWndOptions::OnPress(SDK::BUTTONS::SButton& aButton) {
  if (&aButton == btnOK.get()) {
    const auto& store = CGlobal::iGameProfile;
    // Without a current profile there is nowhere to keep the values, and OK merely closes the
    // window.
    if (store && store->curProfile()) {
      store->curProfile()->SetValue(MUSIC_VOLUME, iMusicSld->getProcent() / 100);
      store->curProfile()->SetValue(SOUND_VOLUME, iSoundSld->getProcent() / 100);
      store->SaveProfiles();
    }
  } else if (&aButton != btnCancel.get()) {
    return;
  }
  // Has to follow the writing above, or OK would bring back the old volumes. On Cancel, a slider
  // dragged from 50 to 80 has set its group to 0.8, and this returns it to the stored 0.5.
  ApplyStoredVolumes();
  Close();
  SDK::SOUND::SSoundManager::instance().PlayClick("btn_click_wav");
}

// Releases the buttons and sliders before the base class; the labels were passed to AddDispose in
// Init.
void CWndOptions::Free() {
  if (btnCancel) btnCancel->Free();
  if (btnOK) btnOK->Free();
  if (iSoundSld) iSoundSld->Free();
  if (iMusicSld) iMusicSld->Free();
  SWindow::Free();
}

}  // namespace APPLICATION::WINDOW
