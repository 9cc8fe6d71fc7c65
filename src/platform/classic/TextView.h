#pragma once
// Text of the classic layer: one format for the whole text, lines broken at newlines,
// measured, aligned and scrolled by whole lines. In input mode it is edited: a caret and a
// selection moved by the editing keys or by the pointer (a press places the caret, a drag or a
// press with Shift selects), typed and pasted text filtered by `restrict` and `maxChars`, copy
// and cut through the platform's clipboard, and the view following the caret.
#include <cstdint>
#include <string>

#include "platform/TextAlign.h"
#include "platform/classic/Node.h"

namespace platform::classic {

class TextView : public Node {
  S_CLASS(TextView, Node, "")

  struct Format {
    std::string font;  // empty: the device's plain face
    double size = 12;  // pixels
    uint32_t color = 0;
    bool bold = false;
    TextAlign align = TextAlign::Left;
  };

  inline static const std::string SCROLL = "scroll";
  inline static const std::string CHANGE = "change";

  enum class AutoSize { None, Left, Center, Right };

  ~TextView() override;

  const std::string& text() const { return iText; }
  void text(const std::string& t);
  // Markup: tags are dropped, entities and <br> read.
  void htmlText(const std::string& t);

  const Format& format() const { return iFormat; }
  void setTextFormat(const Format& f);

  AutoSize autoSize() const { return iAutoSize; }
  void autoSize(AutoSize a);
  double width() const { return iWidth; }
  void width(double w);
  double height() const { return iHeight; }
  void height(double h);
  // Size of the text itself, in pixels.
  double textWidth() const { return iTextWidth; }
  double textHeight() const { return iTextHeight; }

  bool embedFonts = false;
  bool selectable = true;
  bool multiline = false;
  bool input = false;
  // Background and border, drawn under the text when set.
  bool background = false, border = false;
  uint32_t backgroundColor = 0xFFFFFF, borderColor = 0;
  // Characters an input field accepts, in the notation of text::Restrict; empty accepts all.
  std::string restrict;
  int maxChars = 0;  // 0: no limit
  // Byte offsets into the text: the selection runs between them and the caret stands at
  // selectionEnd.
  int selectionBegin = 0, selectionEnd = 0;
  void setSelection(int b, int e);
  int caretIndex() const { return selectionEnd; }
  std::string selectedText() const;
  // Typed or pasted text: filtered, it replaces the selection.
  void type(const std::string& typed);
  // An editing key; true when the view used it. Ctrl with A selects all, with C copies and
  // with X cuts the selection (pasting comes as typed text from the platform).
  bool key(int keyCode, bool ctrl = false, bool shift = false);

  // The keyboard focus of the classic layer (an input view edits only while it has it).
  void takeFocus();
  void releaseFocus();
  bool hasFocus() const;

  int numLines() const { return int(iLines.size()); }
  // First line shown, from 1; held within 1 and maxScrollV.
  int scrollV() const { return iScrollV; }
  void scrollV(int v);
  int maxScrollV() const;
  // Lines that fit the height.
  int linesShown() const;
  // The line (from 0) of a byte offset.
  int lineOf(int offset) const;
  // The character boundary nearest a point of the view's coordinates: the line under it
  // (above or below the view, the line there, so that a drag past an edge scrolls), the
  // column nearest it on that line.
  int offsetAt(double x, double y) const;

  bool hitTestLocal(double x, double y) const override { return x >= 0 && y >= 0 && x < iWidth && y < iHeight; }
  void draw(cairo_t* cr) override;

 protected:
  void onStageChanged(bool added) override;

 private:
  enum class Pointer { Down, Move, Up };
  void OnPointer(const MouseEvent& e, Pointer what);
  double LineX(size_t line) const;
  void Relayout();
  double LineHeight() const;
  int LineStart(int line) const;
  void Replace(const std::string& s);
  void MoveCaret(int to, bool extend);
  void FollowCaret();
  std::string iText;
  Format iFormat;
  AutoSize iAutoSize = AutoSize::None;
  double iWidth = 100, iHeight = 100;
  double iTextWidth = 0, iTextHeight = 0;
  std::vector<std::string> iLines;
  std::vector<double> iLineWidths;
  int iScrollV = 1;
  ListenerId iPointerDown = 0, iPointerMove = 0, iPointerUp = 0;
  bool iDragging = false;
};

}  // namespace platform::classic
