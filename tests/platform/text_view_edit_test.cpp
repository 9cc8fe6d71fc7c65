// Editing in the classic layer's multi-line text view: caret and selection keys, typed and
// pasted text, copy and cut through the platform clipboard, and the view following the caret
// line by line.
#include <gtest/gtest.h>

#include "platform/FakePlatform.h"
#include "platform/classic/TextField.h"
#include "platform/classic/TextView.h"

namespace {

namespace Keys = platform::classic::Keys;
using platform::classic::TextView;

class TextViewEdit : public ::testing::Test {
 protected:
  TextViewEdit() {
    view = platform::Create<TextView>();
    view->multiline = true;
    view->input = true;
    view->setTextFormat({"", 14, 0, false, platform::TextAlign::Left});
    view->width(300);
    view->height(4 + 3 * 17);  // three lines of 17 pixels and the gutters
    fp.stage().addChild(view);
    view->takeFocus();
  }
  ~TextViewEdit() override {
    if (view) view->releaseFocus();
  }
  void Key(int code, bool ctrl = false, bool shift = false) { fp.PressKey(code, ctrl, shift); }
  platform::FakePlatform fp;
  platform::SRef<TextView> view;
};

TEST_F(TextViewEdit, KeysMoveTheCaretAndSelectAcrossLines) {
  view->text("<level>\n  <line/>\n</a>");
  struct Step {
    int key;
    bool ctrl, shift;
    int caret, anchor;
  };
  const Step steps[] = {
      {Keys::END, false, false, 7, 7},     // end of the first line
      {Keys::DOWN, false, false, 15, 15},  // same column, next line
      {Keys::DOWN, false, false, 22, 22},  // a shorter line holds the caret at its end
      {Keys::UP, false, true, 12, 22},     // shift selects upwards
      {Keys::HOME, false, true, 8, 22},    // to the start of the line, still selecting
      {Keys::LEFT, false, false, 8, 8},    // a plain arrow drops the selection at its start
      {Keys::RIGHT, false, true, 9, 8},
      {Keys::END, true, false, 22, 22},    // ctrl+End: the end of the text
      {Keys::HOME, true, true, 0, 22},
      {'a', true, false, 22, 0},           // select all
  };
  for (const Step& s : steps) {
    Key(s.key, s.ctrl, s.shift);
    EXPECT_EQ(view->selectionEnd, s.caret) << "key " << s.key;
    EXPECT_EQ(view->selectionBegin, s.anchor) << "key " << s.key;
  }
}

TEST_F(TextViewEdit, TypingPastingCopyingAndCutting) {
  view->text("ab\ncd");
  view->setSelection(1, 1);
  fp.TypeText("X\r\n\tY");
  EXPECT_EQ(view->text(), "aX\nYb\ncd") << "a line break enters, carriage returns and tabs do not";
  view->setSelection(0, 4);  // "aX\nY"
  Key('c', true);
  EXPECT_EQ(fp.clipboard, "aX\nY");
  EXPECT_EQ(view->text(), "aX\nYb\ncd");
  view->setSelection(5, 8);  // "\ncd"
  Key('x', true);
  EXPECT_EQ(fp.clipboard, "\ncd");
  EXPECT_EQ(view->text(), "aX\nYb");
  view->setSelection(0, 2);
  fp.Paste(fp.clipboard);  // the platform's paste replaces the selection
  EXPECT_EQ(view->text(), "\ncd\nYb");
  EXPECT_EQ(view->caretIndex(), 3);
  Key(Keys::BACKSPACE);
  Key(Keys::ENTER);
  Key(Keys::DELETE);
  EXPECT_EQ(view->text(), "\nc\nYb");
  view->setSelection(0, 5);
  Key(Keys::BACKSPACE);
  EXPECT_EQ(view->text(), "");

  view->input = false;  // a display view copies but is not changed
  view->text("keep");
  view->setSelection(0, 4);
  Key('x', true);
  fp.TypeText("z");
  EXPECT_EQ(view->text(), "keep");
  EXPECT_EQ(fp.clipboard, "keep");
}

TEST_F(TextViewEdit, TheViewFollowsTheCaretOneLineAtATime) {
  std::string text;
  for (int i = 1; i <= 10; ++i) text += "line " + std::to_string(i) + (i < 10 ? "\n" : "");
  view->text(text);
  ASSERT_EQ(view->linesShown(), 3);
  EXPECT_EQ(view->maxScrollV(), 8);
  for (int i = 0; i < 2; ++i) Key(Keys::DOWN);
  EXPECT_EQ(view->scrollV(), 1) << "the third line is still shown";
  Key(Keys::DOWN);
  EXPECT_EQ(view->scrollV(), 2);
  Key(Keys::DOWN);
  EXPECT_EQ(view->scrollV(), 3);
  Key(Keys::PAGE_DOWN);
  EXPECT_EQ(view->lineOf(view->caretIndex()), 7);
  EXPECT_EQ(view->scrollV(), 6);
  Key(Keys::HOME, true);
  EXPECT_EQ(view->scrollV(), 1);
  Key(Keys::END, true);
  EXPECT_EQ(view->scrollV(), 8);
  fp.TypeText("\nline 11");
  EXPECT_EQ(view->scrollV(), 9) << "typing on a new last line scrolls it in";
}

TEST_F(TextViewEdit, TheFocusGoesToOneFieldAtATime) {
  auto field = platform::Create<platform::classic::TextField>();
  fp.stage().addChild(field);
  field->takeFocus();
  EXPECT_FALSE(view->hasFocus());
  fp.TypeText("a");
  EXPECT_EQ(field->text(), "a");
  EXPECT_EQ(view->text(), "");
  view->takeFocus();
  EXPECT_EQ(platform::classic::TextField::Focus(), nullptr);
  fp.TypeText("b");
  EXPECT_EQ(field->text(), "a");
  EXPECT_EQ(view->text(), "b");
  fp.stage().removeChild(view.get());
  view.reset();  // a view dropped with the focus takes it along
  EXPECT_FALSE(fp.textInputActive());
  fp.TypeText("c");
  EXPECT_EQ(field->text(), "a");
}

}  // namespace
