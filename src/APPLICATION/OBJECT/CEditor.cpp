/*
 * Lets a level's XML be edited and played at once. ReadLevel fills the field, OnPress routes both
 * buttons, and Apply parses the text and checks it before touching the level list, so a rejected
 * text leaves the level as it was and the editor open. Once Free has set isDispose, ReadLevel and
 * OnPress do nothing.
 */
#include "APPLICATION/OBJECT/CEditor.h"

#include <cairo.h>

#include <pugixml.hpp>

#include "APPLICATION/DATA/CLevel.h"
#include "APPLICATION/WINDOW/CWndGame.h"
#include "CGlobal.h"
#include "SDK/CORE/SApplication.h"

namespace APPLICATION::OBJECT {

using SDK::CORE::SApplication;
using SDK::DEBUG::SSimpleButton;
using platform::classic::TextView;

namespace {
// A black shade over the design area at 0.3; it also keeps the pointer from what lies under it.
class Shade : public platform::classic::Node {
 public:
  void draw(cairo_t* cr) override {
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_rectangle(cr, 0, 0, Width(), Height());
    cairo_fill(cr);
  }
  // Right and bottom edges are excluded.
  bool hitTestLocal(double x, double y) const override { return x >= 0 && y >= 0 && x < Width() && y < Height(); }

 private:
  // The design size times the scale, matching the scaled coordinates the editor gives its text
  // fields.
  static double Width() { return SApplication::WIDTH * SApplication::SCALE; }
  static double Height() { return SApplication::HEIGHT * SApplication::SCALE; }
};

// Line and column (from 1) of a byte offset.
std::string Where(const std::string& text, ptrdiff_t offset) {
  int line = 1, column = 1;
  for (ptrdiff_t i = 0; i < offset && i < ptrdiff_t(text.size()); ++i) {
    if (text[size_t(i)] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}
}  // namespace

void CEditor::Construct() {
  Container::Construct();
  const double s = SApplication::SCALE, w = SApplication::WIDTH, h = SApplication::HEIGHT;
  x(SApplication::X * s);
  y(SApplication::Y * s);
  addChild(platform::Create<Shade>());

  iEditor = platform::Create<TextView>();
  iEditor->multiline = true;
  iEditor->input = true;
  iEditor->background = iEditor->border = true;
  iEditor->setTextFormat({"", 14 * s, 0, false, platform::TextAlign::Left});
  iEditor->x(10 * s);
  iEditor->y(35 * s);
  iEditor->width((w - 20) * s);
  // Starting at 35, the field ends at h - 40, ten units above the buttons at h - 30.
  iEditor->height((h - 20 - 30 - 25) * s);
  addChild(iEditor);

  iMsg = platform::Create<TextView>();
  iMsg->setTextFormat({"", 14 * s, 0xFFFFFF, false, platform::TextAlign::Left});
  iMsg->selectable = false;
  iMsg->mouseEnabled = false;
  iMsg->x(10 * s);
  iMsg->y(8 * s);
  iMsg->width((w - 20) * s);
  iMsg->height(24 * s);
  addChild(iMsg);

  // Both buttons share this callback; OnPress tells them apart by the object they pass.
  auto press = platform::WeakCallback(this, [](CEditor* e, const platform::SValue& b) { e->OnPress(b); });
  iApply = platform::Create<SSimpleButton>("Apply", press);
  // Unlike the text fields, the buttons are placed without the factor s, with a gap of 10 on each
  // side of the centre.
  iApply->_x(w / 2 - SSimpleButton::BTN_WIDTH - 10);
  iApply->_y(h - 20 - 10);
  iClose = platform::Create<SSimpleButton>("Close", press);
  iClose->_x(w / 2 + 10);
  iClose->_y(h - 20 - 10);
  addChild(iApply);
  addChild(iClose);
}

void CEditor::ReadLevel(const std::string& aLevel) {
  if (isDispose) return;
  // The heading counts levels from 1, while iCurLevel counts from 0.
  iEditor->text("<!-- level " + std::to_string(CGlobal::iCurLevel + 1) + " -->\n" + aLevel);
  iEditor->setSelection(0, 0);
  iEditor->scrollV(1);
  iMsg->text("");
  iEditor->takeFocus();
}

void CEditor::OnPress(const platform::SValue& aButton) {
  auto* who = std::get_if<platform::SRef<platform::Object>>(&aButton);
  // A value that holds no object reference gives a null pointer here and is ignored.
  if (!who || isDispose) return;
  if (who->get() == iClose.get()) Hide();
  else if (who->get() == iApply.get()) Apply();
}

void CEditor::Hide() {
  visible(false);
  // Hiding also gives up the focus that ReadLevel took.
  iEditor->releaseFocus();
}

void CEditor::Apply() {
  const std::string text = iEditor->text();
  pugi::xml_document doc;
  // Comments (the heading line among them) are not kept.
  pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), pugi::parse_default);
  if (!r) {
    iMsg->text(std::string("Not applied: ") + r.description() + " at " + Where(text, r.offset));
    return;
  }
  pugi::xml_node level = doc.document_element();
  // Only the root element counts: a level nested inside another element is refused, as is a text
  // without elements.
  if (!level || std::string(level.name()) != "level") {
    iMsg->text("Not applied: the text holds no level element");
    return;
  }
  // Guards the index that ChangeLevel is given below.
  if (CGlobal::iCurLevel < 0 || CGlobal::iCurLevel >= DATA::CLevel::getNumLevels()) {
    iMsg->text("Not applied: no current level");
    return;
  }
  iMsg->text("");
  Hide();
  auto keep = Self<CEditor>();  // closing the windows may release the screen that shows this
  // The node belongs to doc, which lives until this method returns.
  DATA::CLevel::ChangeLevel(CGlobal::iCurLevel, level);
  if (auto* app = SApplication::sInstance) {
    // The old windows close only after the level is replaced, so the new game window opens on the
    // changed one.
    app->CloseAllWindows();
    app->OpenWindow(WINDOW::CWndGame::StaticClass());
  }
}

void CEditor::Free() {
  // Makes a second call harmless to the buttons and the field.
  if (isDispose) return;
  isDispose = true;
  if (iEditor) iEditor->releaseFocus();
  if (iApply) iApply->Free();
  if (iClose) iClose->Free();
}

}  // namespace APPLICATION::OBJECT
