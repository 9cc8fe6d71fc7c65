// Editing in the classic layer's multi-line text view: caret and selection keys and pointer,
// typed and pasted text, copy and cut through the platform clipboard, and the view following
// the caret line by line.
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

TEST_F(TextViewEdit, APressPlacesTheCaretAndADragOrShiftSelects) {
  // Ten digits a line: digits share one advance, so columns stand at its multiples.
  std::string text;
  for (int i = 0; i < 10; ++i) text += std::string("0123456789") + (i < 9 ? "\n" : "");
  view->text(text);
  const double advance = view->textWidth() / 10, lineHeight = 17, gutter = 2;
  // In a moved and scaled panel, so that the press goes through every parent's place.
  auto panel = platform::Create<platform::classic::Container>();
  panel->x(40);
  panel->y(20);
  panel->scaleX(2);
  panel->scaleY(2);
  fp.stage().addChild(panel);
  panel->addChild(view);
  view->x(5);
  view->y(6);
  auto stageX = [&](double column) { return 40 + 2 * (5 + gutter + column * advance); };
  auto stageY = [&](double line) { return 20 + 2 * (6 + gutter + line * lineHeight); };
  auto field = platform::Create<platform::classic::TextField>();
  fp.stage().addChild(field);
  field->takeFocus();

  constexpr int kShift = 0x400000E1;
  struct Press {
    const char* what;
    double column, line;
    bool shift;
    int caret, anchor;
  };
  const Press presses[] = {
      {"nearer the left boundary", 3.4, 1.5, false, 14, 14},
      {"nearer the right boundary", 3.6, 0.5, false, 4, 4},
      {"past the end of a line", 20, 2.5, false, 32, 32},
      {"left of the text, in the gutter", -0.2, 2.5, false, 22, 22},
      {"top gutter: the first line shown", 2, -0.05, false, 2, 2},
      {"bottom gutter: the last line shown", 2, 3.05, false, 24, 24},
      {"with Shift the selection grows from its anchor", 5, 0.5, true, 5, 24},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE(p.what);
    if (p.shift) fp.Key(true, kShift, false, true);
    fp.Tap(stageX(p.column), stageY(p.line));
    if (p.shift) fp.Key(false, kShift, false, false);
    EXPECT_EQ(view->caretIndex(), p.caret);
    EXPECT_EQ(view->selectionBegin, p.anchor);
    EXPECT_TRUE(view->hasFocus()) << "a press takes the focus";
  }

  // A drag selects; past the bottom edge the view scrolls on, line by line.
  fp.TouchBegin(stageX(2), stageY(1.5));
  fp.Frame(16);
  fp.TouchMove(stageX(7), stageY(2.5));
  fp.Frame(16);
  EXPECT_EQ(view->selectionBegin, 13);
  EXPECT_EQ(view->caretIndex(), 29);
  fp.TouchMove(stageX(7), stageY(3.5));
  fp.Frame(16);
  EXPECT_EQ(view->lineOf(view->caretIndex()), 3);
  EXPECT_EQ(view->scrollV(), 2);
  fp.TouchMove(stageX(7), stageY(3.5));
  fp.Frame(16);
  EXPECT_EQ(view->lineOf(view->caretIndex()), 4) << "a line further down, now that the view shows line 2 first";
  EXPECT_EQ(view->scrollV(), 3);
  fp.TouchEnd(stageX(7), stageY(3.5));
  fp.Frame(16);
  EXPECT_EQ(view->selectionBegin, 13);
  fp.Hover(stageX(1), stageY(0.5));
  fp.Frame(16);
  EXPECT_EQ(view->caretIndex(), 4 * 11 + 7) << "a move with nothing pressed selects nothing";
  // Lines scrolled away above: the first line shown is line 3.
  fp.Tap(stageX(1), stageY(0.5));
  EXPECT_EQ(view->caretIndex(), 2 * 11 + 1);

  // What covers the view takes its press, even a view that does nothing with it; and a view
  // that is not edited takes none.
  auto cover = platform::Create<TextView>();
  cover->width(300);
  cover->height(100);
  fp.stage().addChild(cover);
  fp.Tap(stageX(5), stageY(1.5));
  EXPECT_EQ(view->caretIndex(), 23);
  fp.stage().removeChild(cover.get());
  view->input = false;
  fp.Tap(stageX(5), stageY(1.5));
  EXPECT_EQ(view->caretIndex(), 23);
  view->input = true;
  panel->removeChild(view.get());
  fp.Tap(stageX(5), stageY(1.5));
  EXPECT_EQ(view->caretIndex(), 23) << "off the stage it hears no press";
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
