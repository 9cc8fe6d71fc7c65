#pragma once
// The classic layer's editable text field: one line of text in an embedded typeface, a caret,
// the characters allowed and a length limit applied to typed and pasted text alike. While it
// has the keyboard focus the platform delivers typed text to it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/TextAlign.h"
#include "platform/classic/Node.h"
#include "platform/text/Restrict.h"

namespace platform::classic {

struct TextFormat {
  std::string font;  // empty: the device's own font
  double size = 12;
  uint32_t color = 0;
  bool bold = false;
  bool italic = false;
  using Align = TextAlign;
  Align align = Align::Left;
};

// Typed text from the platform, dispatched on the native stage.
struct TextInputEvent : Event {
  inline static const std::string TEXT_INPUT = "textInput";
  TextInputEvent(std::string aText, bool aPasted) : Event(TEXT_INPUT), text(std::move(aText)), pasted(aPasted) {}
  std::string text;  // UTF-8
  bool pasted;
};

// Key codes the field reacts to (the symbols the platform passes with key events).
namespace Keys {
inline constexpr int BACKSPACE = 8, ENTER = 13, DELETE = 127, RIGHT = 0x4000004F, LEFT = 0x40000050, HOME = 0x4000004A,
                     END = 0x4000004D, UP = 0x40000052, DOWN = 0x40000051, PAGE_UP = 0x4000004B, PAGE_DOWN = 0x4000004E;
}

class TextField : public Node {
  S_CLASS(TextField, Node, "")
 public:
  TextField() = default;
  ~TextField() override;

  const std::string& text() const { return iText; }
  // Sets the text as it is: the allowed characters and the limit apply to the user's input only.
  void text(const std::string& t);
  const TextFormat& format() const { return iFormat; }
  void setTextFormat(const TextFormat& f);
  double width() const { return iWidth; }
  double height() const { return iHeight; }
  void width(double w);
  void height(double h);
  bool editable = true;
  // Allowed characters in the notation of text::Restrict; empty allows all.
  void restrict(const std::string& r) {
    iRestrict = r;
    iAllowed = text::Restrict(r);
  }
  const std::string& restrict() const { return iRestrict; }
  // Largest number of characters the user may reach; 0 for no limit.
  void maxChars(int n) { iMaxChars = n; }
  int maxChars() const { return iMaxChars; }

  // Caret as a character index; selection [begin, end).
  int caretIndex() const { return iCaret; }
  void setSelection(int begin, int end);
  int length() const;

  // Width and height of the text as drawn, in pixels.
  double textWidth() const;
  double textHeight() const;

  // The field with the keyboard focus, or null.
  static TextField* Focus();
  void takeFocus();
  void releaseFocus();

  // What the user does: typing or pasting text, and the editing keys.
  void userInput(const std::string& utf8);
  bool userKey(int keyCode);

  void draw(cairo_t* cr) override;

 private:
  std::vector<uint32_t> Codes() const;
  void SetCodes(const std::vector<uint32_t>& codes);
  std::string iText;
  TextFormat iFormat;
  double iWidth = 100, iHeight = 20;
  std::string iRestrict;
  text::Restrict iAllowed;
  int iMaxChars = 0;
  int iCaret = 0;
};

}  // namespace platform::classic
