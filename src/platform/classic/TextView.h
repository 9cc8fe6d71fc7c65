#pragma once
// Text of the classic layer for display: one format for the whole text, lines broken at newlines,
// measured, aligned, scrolled by whole lines, and an input mode with a character filter and
// a length limit.
#include <cstdint>
#include <string>

#include "platform/classic/Node.h"

namespace platform::classic {

// Display text for the developer tools; typed text for game screens goes through TextField.
class TextView : public Node {
  S_CLASS(TextView, Node, "")

  struct Format {
    std::string font;  // empty: the device's plain face
    double size = 12;  // pixels
    uint32_t color = 0;
    bool bold = false;
    std::string align = "left";  // "left", "center", "right", "justify"
  };

  inline static const std::string SCROLL = "scroll";
  inline static const std::string CHANGE = "change";

  enum class AutoSize { None, Left, Center, Right };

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
  // Characters an input field accepts, as ranges ("a-z0-9"); empty accepts all.
  std::string restrict;
  int maxChars = 0;  // 0: no limit
  int selectionBegin = 0, selectionEnd = 0;
  void setSelection(int b, int e) {
    selectionBegin = b;
    selectionEnd = e;
  }
  // Typed text, filtered by `restrict` and `maxChars`.
  void type(const std::string& typed);

  int numLines() const { return int(iLines.size()); }
  // First line shown, from 1; held within 1 and maxScrollV.
  int scrollV() const { return iScrollV; }
  void scrollV(int v);
  int maxScrollV() const;

  void draw(cairo_t* cr) override;

 private:
  void Relayout();
  double LineHeight() const;
  std::string iText;
  Format iFormat;
  AutoSize iAutoSize = AutoSize::None;
  double iWidth = 100, iHeight = 100;
  double iTextWidth = 0, iTextHeight = 0;
  std::vector<std::string> iLines;
  std::vector<double> iLineWidths;
  int iScrollV = 1;
};

}  // namespace platform::classic
