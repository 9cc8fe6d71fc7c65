// The options on the shipped data: the sliders act on the sound groups at once; OK keeps
// the values in the current profile and its file, Cancel puts the kept ones back.
#include "APPLICATION/WINDOW/CWndOptions.h"

#include "MenuFixture.h"

using APPLICATION::WINDOW::CWndOptions;
using menu_test::MenuTest;

namespace {

// Opens the options over a profile with known volumes, drags a slider and closes with OK or
// Cancel. Each volume is then read in up to four places: the slider's percentage, the live sound
// group, the current profile and the store file. A drag changes the first two at once, and the
// last two follow only on OK. The profile must be in place before the window opens, since the
// sliders take their start from it.
class OptionsScreen : public MenuTest {
 protected:
  platform::SRef<CWndOptions> OpenOptions() { return OpenAs<CWndOptions>("CWndOptions", {}, true); }
  // Reads one sound's volume as the sample for its group: mus1 for the music, btn_click_wav for
  // the sounds.
  static double Group(const std::string& aSoundID) {
    return SDK::SOUND::SSoundManager::instance().GetSound(aSoundID)->_volume();
  }
  // Drags the knob of a slider by dx design units and releases it.
  void Drag(APPLICATION::OBJECT::CSliderH& s, double dx) {
    // The knob's _x is relative to the slider, so the slider's own _x is added to hit it.
    double x = s._x() + s.knob()->_x(), y = s._y();
    Press(x, y);
    // The move is made in two halves with a frame after each, so the slider also sees a position
    // on the way.
    Move(x + dx / 2, y);
    fp->Frame(16);
    Move(x + dx, y);
    fp->Frame(16);
    Release(x + dx, y);
    fp->Frame(16);
  }
  void TapButton(const SDK::BUTTONS::SButtonBitmap& b) {
    double x = b._x() + b._width() / 2, y = b._y() + b._height() / 2;
    Tap(x, y);
  }
  // The fallback -1 lies outside the volume range 0 to 1, so a missing key cannot pass for a
  // stored value.
  double Stored(const char* aKey) { return CGlobal::iGameProfile->curProfile()->GetValue(aKey, -1).get<double>(); }
  double InFile(const char* aKey) { return FileValue(aKey).get<double>(); }
};

TEST_F(OptionsScreen, ADragActsAtOnceAndOkKeepsItWhileCancelPutsTheStoredValuesBack) {
  Start();
  struct Case {
    const char* name;
    bool ok;
    double music, sound;  // stored afterwards
  } cases[] = {{"ok", true, 0.5, 1.0}, {"cancel", false, 0.75, 1.0}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    app->CloseAllWindows();
    // Dropping and reopening the store keeps the 0.5 saved by the OK round out of the Cancel
    // round.
    CGlobal::iGameProfile = nullptr;
    OpenStore();
    AddUser({{"musicVolume", 0.75}, {"soundVolume", 1.0}});
    auto options = OpenOptions();
    ASSERT_TRUE(options);
    EXPECT_DOUBLE_EQ(options->iMusicSld->getProcent(), 75);
    EXPECT_DOUBLE_EQ(options->iSoundSld->getProcent(), 100);
    // The knob travels 281 units for 100 percent, so a quarter of that to the left takes 75 to 50.
    Drag(*options->iMusicSld, -0.25 * 281);
    EXPECT_NEAR(options->iMusicSld->getProcent(), 50, 1e-9);
    // The music group changes while the knob moves; the sound group stays.
    EXPECT_NEAR(Group("mus1"), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(Group("btn_click_wav"), 1.0);
    // The profile still holds the old value while the group already plays at 0.5; Cancel depends
    // on this.
    EXPECT_DOUBLE_EQ(Stored("musicVolume"), 0.75);
    int clicks = Clicks();
    TapButton(c.ok ? *options->btnOK : *options->btnCancel);
    EXPECT_TRUE(options->IsReleased());
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_NEAR(Stored("musicVolume"), c.music, 1e-9);
    EXPECT_NEAR(InFile("musicVolume"), c.music, 1e-9);
    EXPECT_NEAR(Group("mus1"), c.music, 1e-9);
    EXPECT_DOUBLE_EQ(Stored("soundVolume"), c.sound);
  }
}

TEST_F(OptionsScreen, OpeningAndCancellingChangesNothing) {
  Start();
  AddUser({{"musicVolume", 0.3}, {"soundVolume", 0.6}});
  // Brings the groups to the new profile's volumes before the window opens.
  main->updateVolume();
  const std::string file = StoreFile();
  auto options = OpenOptions();
  EXPECT_DOUBLE_EQ(Group("mus1"), 0.3);
  EXPECT_DOUBLE_EQ(Group("btn_click_wav"), 0.6);
  TapButton(*options->btnCancel);
  EXPECT_DOUBLE_EQ(Group("mus1"), 0.3);
  EXPECT_DOUBLE_EQ(Group("btn_click_wav"), 0.6);
  EXPECT_EQ(StoreFile(), file);
  // The click plays at the restored volume: the group's times the sound's full volume.
  EXPECT_NEAR(audio.sounds.at("btn_click_wav.ogg")->last()->startVolume, 0.6, 1e-9);
}

TEST_F(OptionsScreen, DragsPastEitherEndStopAtTheEndAndStoreZeroOrOne) {
  Start();
  struct Case {
    // Either drag is longer than the whole travel of 281, so from the middle it must run into an
    // end.
    double dx, procent, stored;
  } cases[] = {{-1000, 0, 0}, {1000, 100, 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.dx);
    AddUser({{"musicVolume", 0.5}, {"soundVolume", 0.5}});
    auto options = OpenOptions();
    Drag(*options->iSoundSld, c.dx);
    EXPECT_DOUBLE_EQ(options->iSoundSld->getProcent(), c.procent);
    // The knob's range starts at 12, which gives 12 at 0 percent and 12 + 281 = 293 at 100.
    EXPECT_DOUBLE_EQ(options->iSoundSld->knob()->_x(), 12 + 281 * c.procent / 100);
    TapButton(*options->btnOK);
    EXPECT_DOUBLE_EQ(Stored("soundVolume"), c.stored);
    EXPECT_DOUBLE_EQ(InFile("soundVolume"), c.stored);
    EXPECT_DOUBLE_EQ(Stored("musicVolume"), 0.5);
    // Removes this round's user so that the next round again starts with a single profile.
    CGlobal::iGameProfile->RemoveProfile(0);
  }
}

TEST_F(OptionsScreen, AProfileWithoutVolumesOpensAtTheDefaultsAndKeepsThemOnOk) {
  Start();
  AddUser();
  auto options = OpenOptions();
  EXPECT_DOUBLE_EQ(options->iMusicSld->getProcent(), 75);
  EXPECT_DOUBLE_EQ(options->iSoundSld->getProcent(), 100);
  // No slider was touched, yet OK writes both defaults to the file.
  TapButton(*options->btnOK);
  EXPECT_DOUBLE_EQ(InFile("musicVolume"), 0.75);
  EXPECT_DOUBLE_EQ(InFile("soundVolume"), 1);
}

TEST_F(OptionsScreen, VolumesBelongToTheCurrentProfile) {
  Start();
  auto anna = platform::Create<CProfile>("anna");
  anna->SetValue("musicVolume", 0.2);
  auto bert = platform::Create<CProfile>("bert");
  bert->SetValue("musicVolume", 0.9);
  CGlobal::iGameProfile->AddProfile(anna);
  CGlobal::iGameProfile->AddProfile(bert);  // current
  auto options = OpenOptions();
  EXPECT_DOUBLE_EQ(options->iMusicSld->getProcent(), 90);
  // 0.4 of the travel to the left takes bert from 90 percent to 50.
  Drag(*options->iMusicSld, -0.4 * 281);
  TapButton(*options->btnOK);
  EXPECT_NEAR(bert->GetValue("musicVolume", -1).get<double>(), 0.5, 1e-9);
  EXPECT_DOUBLE_EQ(anna->GetValue("musicVolume", -1).get<double>(), 0.2);
  // Makes anna current; her 0.2 must have survived the change made for bert.
  CGlobal::iGameProfile->indexProfile(0);
  options = OpenOptions();
  EXPECT_DOUBLE_EQ(options->iMusicSld->getProcent(), 20);
  EXPECT_DOUBLE_EQ(Group("mus1"), 0.2);
}

TEST_F(OptionsScreen, OpeningSendsTheOptionsEventAndTheTextsAreInThePanelFace) {
  Start();
  AddUser();
  auto options = OpenOptions();
  EXPECT_EQ(Events(), std::vector<std::string>{"options"});
  // Stops the test on a different count, before child 0 is fetched by its position.
  ASSERT_EQ(options->iLayerTxt->numChildren(), 6);
  auto* music = dynamic_cast<SDK::TEXT::STextField*>(options->iLayerTxt->getChildAt(0));
  ASSERT_TRUE(music);
  EXPECT_EQ(music->_text(), "Music");
  EXPECT_EQ(music->_fontName(), "InternationalPlayboy");
  EXPECT_EQ(music->_color(), 0x3B2616u);
}

}  // namespace
