// The player list and the new-player screen on the shipped data, opened by class: the store
// as a transaction, the name rules and the name-in-use message.
#include <gtest/gtest.h>

#include "APPLICATION/OBJECT/CListBoxTF.h"
#include "APPLICATION/WINDOW/CWndChangePlayer.h"
#include "APPLICATION/WINDOW/CWndNewPlayer.h"
#include "CGlobal.h"
#include "CMainApp.h"
#include "SDK/SOUND/SSoundManager.h"
#include "SDK/TEXT/SStrings.h"
#include "SDK/TEXT/STextInput.h"
#include "FakeAudio.h"
#include "ShippedWindows.h"

using APPLICATION::WINDOW::CWndChangePlayer;
using APPLICATION::WINDOW::CWndNewPlayer;
using platform::SRef;

namespace {

// Drives the player list and the new-player screen through touches, typing and pasting, and
// compares the live profile store with its last saved record. Names reads the live list and
// StoredNames the saved one; the gap between them is what Cancel throws away and Select writes.
// The list window opens the name window above itself and is inactive until that closes, after
// which its rows are rebuilt. Tests that check Cancel or the saved index therefore save a known
// state before opening the list.
std::vector<std::string> Names(const SDK::GAME::SManagerProfile& s) {
  std::vector<std::string> r;
  for (auto& p : s.profiles()) r.push_back(p->_name());
  return r;
}
// Reads the record of the last save, so adds and deletes that are still pending do not show up
// here.
std::vector<std::string> StoredNames(const SDK::GAME::SManagerProfile& s) {
  std::vector<std::string> r;
  for (auto& e : s.storedRecord()->listProfile) r.push_back(e.name);
  return r;
}

class PlayerScreens : public testing_support::ShippedWindows {
 protected:
  void SetUp() override { StartShipped(); }
  void Press(const SRef<SDK::BUTTONS::SButtonBitmap>& b) {
    ASSERT_TRUE(b);
    // Global coordinates are used, so the touch lands on the button wherever its parent is placed.
    TapDesign(b->_globalX() + b->_width() / 2, b->_globalY() + b->_height() / 2);
  }
  // A touch on the n-th row shown of the player list.
  void TapRow(const CWndChangePlayer& w, int shown) {
    // Rows are 38 units high and the touch goes to the middle of one: row 0 at 19, row 1 at 57.
    // The index counts from the top of the box, so in a scrolled list it is not the profile's
    // index.
    auto& list = w.listPlayers();
    TapDesign(list->_globalX() + 100, list->_globalY() + shown * 38 + 19);
  }
  SRef<CWndNewPlayer> TopNewPlayer() {
    auto all = app->GetWindowByClass(CWndNewPlayer::StaticClass());
    // Null means that no new-player window is open; callers assert on the result before using it.
    if (all.empty()) return nullptr;
    auto w = std::static_pointer_cast<CWndNewPlayer>(all.front());
    // Waits at most 300 frames, about 4.8 s, and does not itself fail if the window is still not
    // initialised.
    for (int i = 0; i < 300 && !w->isInit(); ++i) fp->Frame(16);
    fp->Frames(2);  // the name field takes the focus on a frame
    return w;
  }
  std::string Typed(const SRef<CWndNewPlayer>& w) { return w->nameField()->_text(); }
  std::string Message(const SRef<CWndNewPlayer>& w) { return w->msg()->_text(); }
};

TEST_F(PlayerScreens, NamesAreComparedExactlyAndEmptyIsIgnored) {
  struct Case {
    const char* typed;
    bool added;
    bool inUse;
  };
  // Nothing is trimmed or folded: "ann", "Ann " and three spaces all count as names different from
  // "Ann". The empty name is refused without a message, the exact duplicate with one.
  const Case cases[] = {
      {"ann", true, false},  {"Ann ", true, false}, {"   ", true, false},
      {"", false, false},    {"Ann", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.typed + "\"");
    auto store = MakeStore({"Ann"});
    auto w = Open<CWndNewPlayer>({CWndNewPlayer::TYPE_ADD});
    fp->Frames(2);
    fp->TypeText(c.typed);
    // Makes sure the field took the text unchanged; otherwise a filtered character could turn one
    // case into another.
    ASSERT_EQ(Typed(w), c.typed);
    fp->PressKey(13);  // Enter is OK
    fp->Frame(16);
    EXPECT_EQ(store->profiles().size(), c.added ? 2u : 1u);
    EXPECT_EQ(IsOpen(w.get()), !c.added);
    EXPECT_EQ(w->messageShown(), c.inUse);
    if (c.added) {
      EXPECT_EQ(store->curProfile()->_name(), c.typed) << "the new profile is current";
      EXPECT_EQ(store->curProfile()->GetValue("musicVolume", 0).get<double>(), 0.75);
      EXPECT_EQ(StoredNames(*store), std::vector<std::string>{"Ann"}) << "add mode saves nothing";
    }
    app->CloseAllWindows();
    fp->Frame(16);
  }
}

TEST_F(PlayerScreens, TheFieldRefusesWhatANameMayNotHoldAndOkChecksAgain) {
  auto store = MakeStore({"Ann"});
  auto w = Open<CWndNewPlayer>({CWndNewPlayer::TYPE_ADD});
  fp->Frames(2);
  fp->TypeText("Bo;b");
  EXPECT_EQ(Typed(w), "Bob") << "typed";
  // The paste is filtered character by character rather than refused as a whole, so ";x-y;" still
  // adds "xy".
  fp->Paste(";x-y;");
  EXPECT_EQ(Typed(w), "Bobxy") << "pasted";
  // Five characters are already there, so seven of the ten digits fit before the limit of 12.
  fp->TypeText("1234567890");
  EXPECT_EQ(Typed(w), "Bobxy1234567") << "the 13th character is refused";
  // The bytes are a UTF-8 accented letter followed by Z. The field is already full, so neither is
  // added.
  fp->Paste("\xC3\xA9Z");
  EXPECT_EQ(Typed(w), "Bobxy1234567");

  // Text that reached the field some other way is checked on OK.
  w->nameField()->_text("Bad;name");
  Press(w->btnOK);
  EXPECT_TRUE(IsOpen(w.get()));
  // One character over the limit of 12.
  w->nameField()->_text("ThirteenChars");
  Press(w->btnOK);
  EXPECT_TRUE(IsOpen(w.get()));
  EXPECT_EQ(Names(*store), std::vector<std::string>{"Ann"});
  // The message is kept for duplicates; a forbidden character or an overlong name leaves the
  // window open without it.
  EXPECT_FALSE(w->messageShown());
}

TEST_F(PlayerScreens, TheInUseMessageStaysFiveSecondsFromTheFirstAttempt) {
  MakeStore({"Ann"});
  auto w = Open<CWndNewPlayer>({CWndNewPlayer::TYPE_ADD});
  const std::string hint = SDK::TEXT::SStrings::getString("strNumberCharacters");
  const std::string inUse = SDK::TEXT::SStrings::getString("strAlreadyUse");
  ASSERT_EQ(inUse, "That name is already in use.");
  EXPECT_EQ(Message(w), hint);
  fp->Frames(2);
  fp->TypeText("Ann");
  Press(w->btnOK);
  EXPECT_EQ(Message(w), inUse);
  // 180 frames of 16 ms are 2880 ms, and the next 120 bring the sum to 4800 ms, still inside the
  // five seconds. If the second attempt restarted the time, the hint would not be back until
  // nearly 8 s.
  fp->Frames(180, 16);  // about 2.9 s
  Press(w->btnOK);      // a second attempt does not prolong it
  fp->Frames(120, 16);  // about 4.9 s since the first
  EXPECT_EQ(Message(w), inUse);
  fp->Frames(12, 16);  // 5 s
  EXPECT_EQ(Message(w), hint);
  EXPECT_FALSE(w->messageShown());
  Press(w->btnOK);
  EXPECT_EQ(Message(w), inUse) << "a later attempt shows it again";
}

TEST_F(PlayerScreens, CancelUndoesAddsAndDeletes) {
  struct Case {
    const char* what;
    bool add;
  };
  for (Case c : {Case{"add", true}, Case{"delete", false}}) {
    SCOPED_TRACE(c.what);
    auto store = MakeStore({"Ann", "Bob", "Cy"});
    store->indexProfile(1);
    // Saves with Bob current, because this saved state is what Cancel has to bring back.
    store->SaveProfiles();
    auto former = store->curProfile();
    auto w = Open<CWndChangePlayer>({}, true);
    ASSERT_EQ(w->listPlayers()->isNumSelect(), 1) << "the current player is selected";
    if (c.add) {
      Press(w->btnNew);
      auto np = TopNewPlayer();
      ASSERT_TRUE(np);
      EXPECT_FALSE(w->_active()) << "the list is dimmed below";
      fp->TypeText("Dee");
      Press(np->btnOK);
      fp->Frame(16);
      EXPECT_TRUE(w->_active());
      ASSERT_EQ(w->listPlayers()->getCount(), 4) << "the list is rebuilt";
      EXPECT_EQ(w->listPlayers()->isNumSelect(), 3) << "with the new player selected";
    } else {
      // Selects Ann while Bob stays current, so the delete hits a player who is not the current
      // one.
      TapRow(*w, 0);
      ASSERT_EQ(w->listPlayers()->isNumSelect(), 0);
      Press(w->btnDelete);
      EXPECT_EQ(Names(*store), (std::vector<std::string>{"Bob", "Cy"}));
      // Bob was at index 1 and moves to 0 once Ann is gone.
      EXPECT_EQ(w->listPlayers()->isNumSelect(), 0) << "the current player again";
    }
    Press(w->btnCancel);
    EXPECT_FALSE(IsOpen(w.get()));
    EXPECT_EQ(Names(*store), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
    EXPECT_EQ(store->indexProfile(), 1);
    // Compares names, so the profile may be a different object after Cancel.
    EXPECT_EQ(store->curProfile()->_name(), former->_name());
  }
}

TEST_F(PlayerScreens, DeletingTheLastProfileAsksForANewOneThatCannotBeCancelled) {
  auto store = MakeStore({"Ann"});
  auto w = Open<CWndChangePlayer>({}, true);
  Press(w->btnDelete);
  auto np = TopNewPlayer();
  ASSERT_TRUE(np);
  // This type differs from TYPE_ADD in two ways checked below: it cannot be cancelled, and its OK
  // saves at once.
  EXPECT_EQ(np->type(), CWndNewPlayer::TYPE_NEW);
  EXPECT_FALSE(w->_active());
  Press(np->btnCancel);
  fp->PressKey(27);
  fp->Frame(16);
  EXPECT_TRUE(IsOpen(np.get())) << "Cancel and Escape do nothing";
  fp->TypeText("Zed");
  Press(np->btnOK);
  EXPECT_FALSE(IsOpen(np.get()));
  EXPECT_EQ(StoredNames(*store), std::vector<std::string>{"Zed"}) << "saved with only the new profile";
  EXPECT_EQ(store->storedRecord()->activeProfile, 0);
  EXPECT_TRUE(w->_active());
  EXPECT_EQ(w->listPlayers()->getCount(), 1);
}

TEST_F(PlayerScreens, SelectSetsTheLevelAndVolumesOfAnotherProfile) {
  CMainApp controller(nullptr);
  auto& sounds = SDK::SOUND::SSoundManager::instance();
  // One sound in the music group is enough to read the music volume that was applied.
  sounds.AddSound(std::make_shared<testing_support::FakeSound>(), "tune", "music", 1);
  for (bool other : {true, false}) {
    SCOPED_TRACE(other ? "another profile" : "the same profile");
    // The last name given becomes current, so Bob is current and row 0, Ann, is the other profile.
    auto store = MakeStore({"Ann", "Bob"});
    store->profiles()[0]->curLevel(7);
    store->profiles()[0]->SetValue("musicVolume", 0.25);
    store->profiles()[0]->SetValue("soundVolume", 0.5);
    store->profiles()[1]->curLevel(3);
    store->SaveProfiles();
    // A value that neither profile holds, 7 for Ann and 3 for Bob, so it shows whether Select
    // wrote the level. Choosing the same profile must leave the 11 alone.
    CGlobal::iCurLevel = 11;
    auto w = Open<CWndChangePlayer>({}, true);
    if (other) TapRow(*w, 0);
    Press(w->btnSelect);
    EXPECT_FALSE(IsOpen(w.get()));
    EXPECT_EQ(store->storedRecord()->activeProfile, other ? 0 : 1) << "Select saves";
    EXPECT_EQ(CGlobal::iCurLevel, other ? 7 : 11);
    // The first round leaves the group at 0.25, so the 0.75 expected in the second cannot be left
    // over from it.
    EXPECT_DOUBLE_EQ(sounds.GetSound("tune")->_volume(), other ? 0.25 : 0.75);
  }
}

TEST_F(PlayerScreens, SelectWithNoRowChosenIsDisabledAndKeepsACurrentProfile) {
  auto store = MakeStore({"Ann", "Bob"});
  store->indexProfile(0);
  store->SaveProfiles();
  auto w = Open<CWndChangePlayer>({}, true);
  EXPECT_TRUE(w->btnSelect->getEnable());
  Press(w->btnDelete);  // the current player: none is current now
  // Deleting the current profile leaves the index at -1 although Bob still exists; no neighbour is
  // picked in its place.
  ASSERT_EQ(store->indexProfile(), -1);
  EXPECT_EQ(w->listPlayers()->isNumSelect(), -1);
  Press(w->btnNew);
  auto np = TopNewPlayer();
  ASSERT_TRUE(np);
  Press(np->btnCancel);
  fp->Frame(16);
  ASSERT_TRUE(w->_active());
  EXPECT_EQ(w->listPlayers()->isNumSelect(), -1) << "the rebuilt list selects nothing";
  EXPECT_FALSE(w->btnSelect->getEnable());
  Press(w->btnSelect);
  EXPECT_TRUE(IsOpen(w.get()));
  // The record still has the index 0 saved at the start.
  EXPECT_EQ(store->storedRecord()->activeProfile, 0) << "nothing saved without a current profile";
  // Ann is gone, so the top row is now Bob.
  TapRow(*w, 0);
  EXPECT_TRUE(w->btnSelect->getEnable()) << "a chosen row enables it";
  Press(w->btnSelect);
  EXPECT_FALSE(IsOpen(w.get()));
  EXPECT_EQ(store->curProfile()->_name(), "Bob");
}

TEST_F(PlayerScreens, UpAndDownScrollOneLineAndStopAtTheEnds) {
  MakeStore({"Ann", "Bob", "Cy", "Dee", "Eve", "Fay"});
  auto w = Open<CWndChangePlayer>({}, true);
  auto& list = w->listPlayers();
  // Six players with a scroll of 1 at the end mean that five rows fit in the box.
  EXPECT_EQ(list->getScroll(), 1) << "the current player, last, is shown with the box full";
  Press(w->btnUp);
  EXPECT_EQ(list->getScroll(), 0);
  Press(w->btnUp);
  EXPECT_EQ(list->getScroll(), 0);
  Press(w->btnDown);
  // The second press has nowhere to go: the scroll rises from 0 to 1 and stays there.
  Press(w->btnDown);
  EXPECT_EQ(list->getScroll(), 1);
}

}  // namespace
