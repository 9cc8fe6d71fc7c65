// The level editor overlay over the shipped levels: Apply replaces only the current level
// and plays it again, Close and text that does not parse change nothing, and a level applied
// twice keeps its authored delays. Its buttons are pressed as a player would, on the stage.
#include <gtest/gtest.h>

#include <cmath>

#include "APPLICATION/DATA/CLevel.h"
#include "APPLICATION/OBJECT/CEditor.h"
#include "APPLICATION/WINDOW/CWndGame.h"
#include "CGlobal.h"
#include "SDK/CORE/SApplication.h"
#include "ShippedWindows.h"

namespace {

using APPLICATION::DATA::CLevel;
using APPLICATION::OBJECT::CEditor;
using SDK::CORE::SApplication;

// Runs the editor overlay on the stage over the shipped levels, with index 2 as the current one.
// SetUp loads the levels before it reads one into the editor. The tests then change the text,
// press Apply or Close through Click, and compare the level pointers that CLevel hands out before
// and after: a new pointer means a replaced level, the same pointer an untouched one.
class EditorTest : public testing_support::ShippedWindows {
 protected:
  void SetUp() override {
    StartShipped();
    CLevel::initializeLevels();
    ASSERT_GT(CLevel::getNumLevels(), 3);
    CGlobal::iCurLevel = 2;
    editor = platform::Create<CEditor>();
    SApplication::STAGE->addChild(editor);
    editor->ReadLevel(CLevel::getLevel(2)->GetXml());
  }
  void TearDown() override {
    editor->Free();
    SApplication::STAGE->removeChild(editor.get());
  }
  // A click in the middle of a developer button, through the platform's pointer.
  void Click(const SDK::DEBUG::SSimpleButton& b) {
    const double s = SApplication::SCALE;
    // The button's place and the offsets 45 and 10 are in unscaled units, so they are multiplied
    // by SCALE, while the editor's own x and y are added as they are. At scale 2 a button at 100
    // is pressed 290 to the right of the editor's x.
    fp->Tap(editor->x() + (b._x() + 45) * s, editor->y() + (b._y() + 10) * s);
    fp->Frame(16);
  }
  bool GameOpen() const { return !app->GetWindowByClass(APPLICATION::WINDOW::CWndGame::StaticClass()).empty(); }
  // The snapshot shares ownership, so old levels stay alive while they are compared and a new
  // level cannot turn up at an old one's address.
  std::vector<std::shared_ptr<const APPLICATION::DATA::CInfoLevel>> Levels() const {
    std::vector<std::shared_ptr<const APPLICATION::DATA::CInfoLevel>> r;
    for (int i = 0; i < CLevel::getNumLevels(); ++i) r.push_back(CLevel::getLevel(i));
    return r;
  }
  platform::SRef<CEditor> editor;
};

TEST_F(EditorTest, ShowsTheCurrentLevelUnderAHeading) {
  const std::string& text = editor->editor()->text();
  // rfind with position 0 can match only at the very start of the text. The heading counts from 1,
  // so index 2 reads as level 3.
  EXPECT_EQ(text.rfind("<!-- level 3 -->\n<level", 0), 0u) << text.substr(0, 40);
  EXPECT_TRUE(editor->editor()->hasFocus());
}

TEST_F(EditorTest, APressInTheTextPlacesTheCaret) {
  const auto& view = editor->editor();
  // The index of the first line break is also the length of the heading, 16 for "<!-- level 3
  // -->". A caret there stands at the end of the first line, and one more is the start of the
  // second.
  const size_t heading = view->text().find('\n');
  // A point of the field on line `line` (from 0), `x` pixels into it.
  auto press = [&](double x, double line) {
    const double lineHeight = std::ceil(14 * SApplication::SCALE * 1.15);
    fp->Tap(editor->x() + view->x() + x, editor->y() + view->y() + 2 + lineHeight * line);
    fp->Frame(16);
  };
  press(1, 1.5);
  EXPECT_EQ(view->caretIndex(), int(heading) + 1) << "the start of the second line";
  press(view->width() - 4, 0.5);
  EXPECT_EQ(view->caretIndex(), int(heading)) << "past its end: the end of the heading line";
  EXPECT_TRUE(view->hasFocus());
  // The last press aims at the second line again. Had the hidden field taken it, the caret would
  // have moved on to heading + 1.
  Click(*editor->iCloseButton());
  press(1, 1.5);
  EXPECT_EQ(view->caretIndex(), int(heading)) << "a hidden overlay takes no press";
}

TEST_F(EditorTest, ApplyReplacesOnlyTheCurrentLevelAndPlaysIt) {
  const auto before = Levels();
  std::string text = editor->editor()->text();
  const size_t at = text.find("delay=\"");
  ASSERT_NE(at, std::string::npos);
  // at + 7 skips delay=" to the first character of the value, and the + 1 takes in the closing
  // quote. For delay="2" that replaces 9 characters, the whole attribute.
  text.replace(at, text.find('"', at + 7) - at + 1, "delay=\"9.5\"");
  editor->editor()->text(text);
  Click(*editor->iApplyButton());
  EXPECT_FALSE(editor->visible());
  EXPECT_EQ(editor->message(), "");
  const auto after = Levels();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i] == before[i], i != 2) << "level " << i;
  EXPECT_DOUBLE_EQ(after[2]->GetListRace()[0].delay, 9.5);
  EXPECT_TRUE(GameOpen()) << "the game screen plays the changed level";
  EXPECT_EQ(app->GetCountOpenWindow(), 1);
}

TEST_F(EditorTest, CloseAndTextThatDoesNotParseChangeNothing) {
  const auto before = Levels();
  editor->editor()->text("<level><line id=\"l0\" delay=\"1\"></level>");
  Click(*editor->iApplyButton());
  EXPECT_TRUE(editor->visible()) << "it stays to say why";
  EXPECT_NE(editor->message().find("Not applied: "), std::string::npos);
  EXPECT_NE(editor->message().find("line 1, column"), std::string::npos) << editor->message();
  // This text parses, so it gets past the first kind of refusal and meets the second, the missing
  // level element.
  editor->editor()->text("<pack/>");
  Click(*editor->iApplyButton());
  EXPECT_NE(editor->message().find("no level element"), std::string::npos);
  EXPECT_EQ(Levels(), before);
  EXPECT_FALSE(GameOpen());

  Click(*editor->iCloseButton());
  EXPECT_FALSE(editor->visible());
  EXPECT_EQ(Levels(), before);
  EXPECT_FALSE(GameOpen());
}

TEST_F(EditorTest, DelaysStayAsAuthoredAfterTwoApplies) {
  // Holding the first level keeps it comparable after Apply has replaced it in CLevel.
  const auto authored = CLevel::getLevel(2);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    editor->visible(true);
    // The second round reads the XML of the level that the first round applied, so a change that
    // piles up with each Apply would show here.
    editor->ReadLevel(CLevel::getLevel(2)->GetXml());
    Click(*editor->iApplyButton());
    ASSERT_FALSE(editor->visible());
    const auto now = CLevel::getLevel(2);
    ASSERT_NE(now, authored);
    ASSERT_EQ(now->GetListRace().size(), authored->GetListRace().size());
    for (size_t i = 0; i < now->GetListRace().size(); ++i) {
      EXPECT_DOUBLE_EQ(now->GetListRace()[i].delay, authored->GetListRace()[i].delay);
      EXPECT_DOUBLE_EQ(now->GetListRace()[i].delayLeadIn, authored->GetListRace()[i].delayLeadIn);
      EXPECT_EQ(now->GetListRace()[i].race.size(), authored->GetListRace()[i].race.size()) << "extended once";
    }
  }
}

}  // namespace
