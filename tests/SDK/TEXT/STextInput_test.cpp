/*
 * Checks the editable text field, whose typing happens in an overlay placed on the native stage
 * and not inside the field's own container. Tests start the shell, create a field, and send keys,
 * typed text or pasted text through it. Focus is requested first and takes effect on the next
 * frame, so a frame must run before input is sent or the caret is read. The remaining tests cover
 * how positions, sizes and clipping follow the global scale, and what is drawn.
 */
#include "SDK/TEXT/STextInput.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "SDK/CORE/SApplication.h"
#include "SDK/TEXT/SFontManager.h"
#include "SDK/TEXT/STextField.h"
#include "ShellFixture.h"
#include "platform/classic/TextField.h"

using platform::classic::TextField;
namespace Keys = platform::classic::Keys;
using SDK::CORE::SApplication;
using SDK::TEXT::SFontManager;
using SDK::TEXT::STextField;
using SDK::TEXT::STextInput;

namespace {

class TextInputTest : public testing_support::ShellTest {
 protected:
  void SetUp() override { StartShell(); }
  void TearDown() override { SFontManager::ResetForTests(); }
  // The player-name entry: letters, digits, underscore and space, at most 12.
  platform::SRef<STextField> NameField() {
    // The size of 45 and the box of 300 x 60 are design units; the overlay multiplies them by the
    // scale.
    auto f = platform::Create<STextField>(std::string("arial"), 45, 0x3B2616, STextField::ALIGN_CENTER, 300,
                                          STextField::TYPE_INPUT, 60);
    f->_restrict("a-zA-Z0-9_ ");
    f->_maxChars(12);
    return f;
  }
};

}  // namespace

TEST_F(TextInputTest, TypedAndPastedTextKeepToTheAllowedCharactersAndTheLimit) {
  auto f = NameField();
  f->setFocus();
  EXPECT_FALSE(fp->textInputActive()) << "the focus comes on the next frame";
  fp->Frame();
  ASSERT_TRUE(fp->textInputActive());
  fp->TypeText("Ann-a!");
  // The hyphens in the allowed set mark ranges, so a typed hyphen is dropped, as is the
  // exclamation mark.
  EXPECT_EQ(f->_text(), "Anna");
  fp->Paste("_Lee 42\nxyzw");
  // Four letters are there already, "_Lee 42" brings the count to eleven, and one more letter
  // fits.
  EXPECT_EQ(f->_text(), "Anna_Lee 42x") << "twelve characters, the line feed dropped";
  fp->TypeText("q");
  EXPECT_EQ(f->_text(), "Anna_Lee 42x");
  // Backspace makes room for one character under the limit; without it the Z would be refused as
  // the q was. Two steps left then put the caret before "42".
  fp->PressKey(Keys::BACKSPACE);
  fp->PressKey(Keys::LEFT);
  fp->PressKey(Keys::LEFT);
  fp->TypeText("Z");
  EXPECT_EQ(f->_text(), "Anna_Lee Z42");
  fp->PressKey(Keys::HOME);
  fp->PressKey(Keys::DELETE);
  EXPECT_EQ(f->_text(), "nna_Lee Z42");
  // Delete removes the character after the caret, so the caret stays at the start.
  EXPECT_EQ(f->_textInput()->_textfield()->caretIndex(), 0);
}

TEST_F(TextInputTest, FocusPutsTheCaretAtTheEndAndLeavesAnEmptyFieldEmpty) {
  auto empty = NameField();
  empty->setFocus();
  fp->Frame();
  EXPECT_EQ(empty->_text(), "");
  EXPECT_EQ(empty->_textInput()->_textfield()->caretIndex(), 0);
  EXPECT_EQ(TextField::Focus(), empty->_textInput()->_textfield().get());

  auto three = NameField();
  three->_text("abc");
  three->setFocus();
  fp->Frame();
  EXPECT_EQ(three->_textInput()->_textfield()->caretIndex(), 3);
  EXPECT_EQ(TextField::Focus(), three->_textInput()->_textfield().get()) << "the focus moved";

  auto space = NameField();
  space->_text(" ");
  space->setFocus();
  fp->Frame();
  // A text of one space is emptied when the field takes the focus.
  EXPECT_EQ(space->_text(), "");

  auto dropped = NameField();
  dropped->setFocus();
  // Freed between the request and the frame that would carry it out, so the focus must stay with
  // the previous field.
  dropped->Free();
  fp->Frame();
  EXPECT_NE(TextField::Focus(), nullptr);
  EXPECT_EQ(TextField::Focus(), space->_textInput()->_textfield().get()) << "a freed field's request is dropped";
}

TEST_F(TextInputTest, OverlayStandsOnTheNativeStageAtTheDesignPosition) {
  SApplication::SCALE = 2;
  SApplication::X = 33.5;
  SApplication::Y = 0;
  auto f = NameField();
  ASSERT_TRUE(f->_textInput());
  EXPECT_EQ(f->_textInput()->parent(), SApplication::STAGE);
  f->_x(195);
  f->_y(256);
  // The offset is added before scaling: (195 + 33.5) x 2 = 457, and likewise (256 + 0) x 2 = 512.
  EXPECT_EQ(f->_textInput()->x(), 457);
  EXPECT_EQ(f->_textInput()->y(), 512);
  EXPECT_EQ(f->_width(), 0) << "the container holds nothing";
  f->visible(false);
  // The overlay is a child of the stage, so hiding the field's container does not hide it.
  EXPECT_TRUE(f->_textInput()->visible());
  EXPECT_EQ(f->_textInput()->pixelSize(), 90);

  // This reference keeps the overlay readable after the field has let go of it.
  auto overlay = f->_textInput();
  f->Free();
  EXPECT_EQ(overlay->parent(), nullptr) << "freeing the field takes the overlay off the stage";
  EXPECT_TRUE(overlay->_isRunDispose());
  overlay->_text("late");
  overlay->_maxChars(1);
  EXPECT_EQ(overlay->_text(), "") << "setters after dispose do nothing";
}

TEST_F(TextInputTest, SizesShrinkAndScrollRectFollowTheScale) {
  SApplication::SCALE = 1;
  auto tall = platform::Create<STextInput>(std::string("arial"), 45);
  EXPECT_EQ(tall->_textfield()->height(), 54);
  SApplication::SCALE = 1.5;
  auto frac = platform::Create<STextInput>(std::string("arial"), 45);
  // 45 x 1.5 is kept as a fraction here, whereas the bitmap field rounds its size.
  EXPECT_EQ(frac->pixelSize(), 67.5);
  SApplication::SCALE = 1;
  auto shrink = platform::Create<STextInput>(std::string("arial"), 40, 0, STextInput::ALIGN_LEFT, 100);
  shrink->_text("a long name here");
  EXPECT_LE(shrink->textWidth(), 75);
  EXPECT_GT(shrink->_textfield()->format().size, 5);
  EXPECT_EQ(platform::Create<STextInput>(std::nullopt, 14, 0, STextInput::ALIGN_NONE)->_textfield()->format().align,
            platform::classic::TextFormat::Align::Justify);
  SApplication::SCALE = 2;
  auto sr = platform::Create<STextInput>(std::string("arial"));
  sr->_scrollRect(std::make_shared<platform::Rect>(platform::Rect{10, 0, 200, 50}));
  ASSERT_TRUE(sr->nativeScrollRect());
  // The native rectangle is the given one times 2, while the getter further down still returns
  // design units.
  EXPECT_EQ(sr->nativeScrollRect()->x, 20);
  EXPECT_EQ(sr->nativeScrollRect()->width, 400);
  EXPECT_EQ(sr->nativeScrollRect()->height, 100);
  EXPECT_EQ(sr->_scrollRect()->width, 200);
}

TEST_F(TextInputTest, FieldDrawsItsTextAndCaretWithCairo) {
  auto f = NameField();
  f->_text("Tolvaran");
  f->setFocus();
  fp->Frame();
  auto tf = f->_textInput()->_textfield();
  const int w = int(tf->width()), h = int(tf->height());
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  tf->draw(cr);
  cairo_destroy(cr);
  // Cairo may hold back drawing, so the surface is flushed before its memory is read.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  int inked = 0, brown = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      // Alpha is in the top eight bits of a pixel. Half-covered edge pixels hold colours already
      // multiplied by alpha and would not match, so just the opaque ones are compared.
      if ((p >> 24) == 255) {
        ++inked;
        brown += (p & 0xFFFFFF) == 0x3B2616;
      }
    }
  cairo_surface_destroy(surface);
  // Without this lower bound, the colour check below would also pass on a blank surface.
  EXPECT_GT(inked, 300) << "the name is drawn";
  EXPECT_EQ(brown, inked) << "in the field's colour";
}
