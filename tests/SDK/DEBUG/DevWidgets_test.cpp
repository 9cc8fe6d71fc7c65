/*
 * Drives the debug button and text field with made-up mouse events sent to the stage, then checks
 * what gets called, how captions fit and when listening ends. The fixture places buttons at a
 * known stage point and stores callback arguments in one list, so a click is read back as a list
 * entry. Time moves on when a test runs frames through fp, and both the button repeat and the
 * delayed focus depend on that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SDK/DEBUG/SSimpleButton.h"
#include "SDK/DEBUG/SSimpleTextField.h"
#include "SDK/DISPLAY/SSpriteUtil.h"
#include "ShellFixture.h"

using namespace SDK::DEBUG;
using platform::Create;
using platform::SRef;
using platform::classic::MouseEvent;
using platform::classic::NativeStage;

namespace {

class DevWidgetsTest : public testing_support::ShellTest {
 protected:
  void SetUp() override { StartShell(); }
  // Events go to the stage itself rather than to a widget, so the widgets must work out from the
  // coordinates whether they are hit.
  void Mouse(const std::string& type, double x, double y) {
    MouseEvent e(type, x, y);
    fp->stage().dispatchEvent(e);
  }
  void Click(double x, double y) {
    Mouse(NativeStage::MOUSE_DOWN, x, y);
    Mouse(NativeStage::MOUSE_UP, x, y);
  }
  // A button at stage (100, 100); records the argument of every call.
  SRef<SSimpleButton> Button(const std::string& caption, bool repeat = false, platform::SValue param = {}) {
    // The callback captures the fixture and appends to its list, so list size counts calls across
    // every button a test has made.
    auto b = Create<SSimpleButton>(caption, [this](const platform::SValue& v) { calls.push_back(v); }, param,
                                   SSimpleButton::BTN_WIDTH, SSimpleButton::BTN_HEIGHT, repeat);
    b->_x(100);
    b->_y(100);
    fp->stage().addChild(b);
    return b;
  }
  std::vector<platform::SValue> calls;
};

TEST_F(DevWidgetsTest, ButtonWithoutArgumentPassesItselfAndDisabledCallsNothing) {
  auto b = Button("Apply");
  Click(150, 110);
  ASSERT_EQ(calls.size(), 1u);
  // With no argument given, the button hands over itself as an Object reference; std::get would
  // throw if the value held another type.
  EXPECT_EQ(std::get<SRef<platform::Object>>(calls[0]).get(), b.get());
  Click(250, 110);  // outside
  Mouse(NativeStage::MOUSE_DOWN, 150, 110);
  Mouse(NativeStage::MOUSE_UP, 300, 300);  // released elsewhere: no click
  EXPECT_EQ(calls.size(), 1u);
  b->Disable();
  Click(150, 110);
  EXPECT_EQ(calls.size(), 1u);
  b->Enable();
  Click(150, 110);
  EXPECT_EQ(calls.size(), 2u);

  auto withArg = Button("Close", false, 7);
  // Moved down because the first button is still on the stage at the same place and would overlap
  // this one.
  withArg->_y(200);
  Click(150, 210);
  EXPECT_EQ(std::get<int>(calls.back()), 7);
}

TEST_F(DevWidgetsTest, OnlyTheTopmostButtonUnderThePointerTakesTheClick) {
  auto below = Button("below", false, 1);
  auto above = Button("above", false, 2);
  above->_x(150);  // overlaps the right part of the first, drawn over it
  // Returns the arguments recorded since the last look and empties the list, so each expectation
  // judges one click.
  auto argsOf = [&] {
    std::vector<int> r;
    for (auto& v : calls) r.push_back(std::get<int>(v));
    calls.clear();
    return r;
  };
  // Both buttons cover x = 170, since the upper one starts at 150; x = 120 lies on the lower one
  // alone.
  Click(170, 110);
  EXPECT_EQ(argsOf(), std::vector<int>{2});
  Click(120, 110);
  EXPECT_EQ(argsOf(), std::vector<int>{1});
  above->mouseEnabled = false;  // one that takes no pointer covers nothing
  Click(170, 110);
  EXPECT_EQ(argsOf(), std::vector<int>{1});
  above->mouseEnabled = true;
  above->visible(false);
  Click(170, 110);
  EXPECT_EQ(argsOf(), std::vector<int>{1});
}

TEST_F(DevWidgetsTest, PointerFlagsOfTheTreeSwitchButtonsOffAndOn) {
  auto panel = Create<platform::classic::Container>();
  fp->stage().addChild(panel);
  auto b = Button("Apply");
  // Button has already put b on the stage, so this moves it under the panel. The panel stays at
  // the origin, which keeps the click point valid.
  panel->addChild(b);
  SDK::DISPLAY::SSpriteUtil::MouseEnableAll(panel.get(), false);
  Click(150, 110);
  EXPECT_TRUE(calls.empty());
  SDK::DISPLAY::SSpriteUtil::MouseEnableAll(panel.get(), true);
  Click(150, 110);
  EXPECT_EQ(calls.size(), 1u);
  panel->mouseChildren = false;  // a parent that keeps the pointer to itself
  Click(150, 110);
  EXPECT_EQ(calls.size(), 1u);
}

// In steps of 16 ms, the press calls once, 144 ms adds nothing, 160 ms gives the second call, 240
// ms still shows two and 320 ms shows three.
TEST_F(DevWidgetsTest, RepeatCallsAtThePressThenEveryDelayUntilAnyRelease) {
  auto b = Button("+", true);
  Mouse(NativeStage::MOUSE_DOWN, 150, 110);
  EXPECT_EQ(calls.size(), 1u);
  fp->Frames(9, 16);  // 144 ms: not yet more than 150
  EXPECT_EQ(calls.size(), 1u);
  fp->Frame(16);  // 160 ms
  EXPECT_EQ(calls.size(), 2u);
  fp->Frames(5, 16);
  EXPECT_EQ(b->GetTimeClick(), 240) << "counted from the press, not the last call";
  b->Disable();  // the repeat does not look at it
  fp->Frames(5, 16);
  EXPECT_EQ(calls.size(), 3u);
  // The release lands far outside the button and must still end the repeat.
  Mouse(NativeStage::MOUSE_UP, 600, 500);
  EXPECT_FALSE(b->isRepeating());
  fp->Frames(20, 16);
  EXPECT_EQ(calls.size(), 3u);

  b->Enable();
  // This press makes the fourth call. Free then has to end a repeat that is still held down, and a
  // second Free must be harmless.
  Mouse(NativeStage::MOUSE_DOWN, 150, 110);
  b->Free();
  b->Free();
  EXPECT_FALSE(b->isRepeating());
  fp->Frames(20, 16);
  EXPECT_EQ(calls.size(), 4u);
  Click(150, 110);
  EXPECT_EQ(calls.size(), 4u) << "a released button listens no more";
}

TEST_F(DevWidgetsTest, CaptionIsCentredAndAnEmptyOneAddsNothing) {
  auto b = Button("Apply");
  ASSERT_EQ(b->numChildren(), 1);
  auto* label = dynamic_cast<SSimpleTextField*>(b->children()[0].get());
  ASSERT_TRUE(label);
  // The label's middle sits at 45 by 10, so the check holds whatever size the font gives the text.
  EXPECT_NEAR(label->_x() + label->_width() / 2, 45, 1e-9);
  EXPECT_NEAR(label->_y() + label->_height() / 2, 10, 1e-9);
  EXPECT_EQ(Button("")->numChildren(), 0);
}

TEST_F(DevWidgetsTest, TextShrinksToItsBoxOnePixelAtATime) {
  const std::string longText = "a rather long caption for a small box";
  auto boxed = Create<SSimpleTextField>(std::string(), 14, 0, SSimpleTextField::ALIGN_LEFT, 100);
  boxed->_text("short");
  EXPECT_EQ(boxed->_textfield()->format().size, 14);
  boxed->_text("a caption of medium size");
  double size = boxed->_textfield()->format().size;
  EXPECT_LT(size, 14);
  // For a box 100 wide the text has to come within 75, not the full 100.
  EXPECT_LE(boxed->_textfield()->textWidth(), 75);
  auto larger = Create<SSimpleTextField>(std::string(), 14, 0, SSimpleTextField::ALIGN_LEFT, 100);
  // Writes to the inner text field directly, which goes round the fitting done by _text, to show
  // that the next larger size is too wide.
  larger->_textfield()->setTextFormat({"", size + 1, 0, false, platform::TextAlign::Left});
  larger->_textfield()->text("a caption of medium size");
  EXPECT_GT(larger->_textfield()->textWidth(), 75) << "one pixel more would not fit";
  boxed->_text(longText);
  EXPECT_EQ(boxed->_textfield()->format().size, 6) << "never below 6";

  // Made without a box width, so even the long text keeps size 14.
  auto free = Create<SSimpleTextField>();
  free->_text(longText);
  EXPECT_EQ(free->_textfield()->format().size, 14);
}

TEST_F(DevWidgetsTest, FocusWaitsForTheStageAndKeepsAnEmptyFieldEmpty) {
  auto field = Create<SSimpleTextField>(std::string(), 14, 0, SSimpleTextField::ALIGN_LEFT, 100,
                                        SSimpleTextField::TYPE_INPUT);
  // Asking for focus off the stage leaves the stage's focus unset; the request is kept and met on
  // a frame after the field is added.
  field->setFocus();
  fp->Frame();
  EXPECT_TRUE(fp->stage().focus.expired());
  fp->stage().addChild(field);
  fp->Frame();
  EXPECT_EQ(fp->stage().focus.lock(), field->_textfield());
  EXPECT_EQ(field->_text(), "");
  EXPECT_DOUBLE_EQ(field->_textfield()->height(), 14 * 1.2);

  auto named = Create<SSimpleTextField>();
  named->_text("abc");
  named->setFocus();
  fp->stage().addChild(named);
  fp->Frame();
  // The caret goes behind the last character, position 3 for a text of three.
  EXPECT_EQ(named->_textfield()->selectionBegin, 3);
  EXPECT_EQ(fp->stage().focus.lock(), named->_textfield());

  auto released = Create<SSimpleTextField>();
  released->setFocus();
  released->Free();
  released->Free();
  fp->stage().addChild(released);
  fp->Frame();
  EXPECT_EQ(fp->stage().focus.lock(), named->_textfield()) << "a released field's wait is cancelled";
}

}  // namespace
