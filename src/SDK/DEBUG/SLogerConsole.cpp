/*
 * Builds and runs the on-screen log console: a dimmed panel with a text view, a set of buttons and
 * a scroll thumb, which Toggle puts on the stage and takes off again. Construct makes the children
 * and the stage listeners once, Layout places the panel's parts from the current stage size, and
 * OnButton tells the buttons apart by object identity. The [LOG] button is a child of the stage
 * itself, so it can be clicked while the panel is off. Text and thumb drive each other through
 * FollowText and MoveThumb, with iIsMouseScroll deciding which of them leads.
 */
#include <cairo.h>

#include <chrono>
#include <cmath>
#include <stdexcept>

#include "SDK/CORE/SApplication.h"
#include "SDK/CORE/SApplicationMobile.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/DEBUG/SSimpleButton.h"
#include "SDK/TEXT/SStrings.h"
#include "platform/Platform.h"
#include "platform/classic/TextView.h"

namespace SDK::DEBUG {

using CORE::SApplication;
using platform::Create;
using platform::SRef;
using platform::classic::NativeStage;
using platform::classic::TextView;

platform::SRef<SLoger> SLoger::sInstance;

namespace {
// The console key is the backquote: 192 in the key codes of touch runtimes; the desktop
// platform passes the key's own character.
constexpr int KEY_CONSOLE = 192, KEY_CONSOLE_DESKTOP = '`';

// The backdrop: opaque black over the panel, shown at 0.8.
class Backdrop : public platform::classic::Node {
 public:
  double w = 0, h = 0;
  void draw(cairo_t* cr) override {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
  }
  // The open panel covers what lies under it.
  bool hitTestLocal(double x, double y) const override { return x >= 0 && y >= 0 && x < w && y < h; }
};

// The scroll thumb: a white block with three nested black outlines.
class Thumb : public platform::classic::Node {
 public:
  void draw(cairo_t* cr) override {
    double s = SApplication::SCALE;
    double r = std::round(5 * s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, 50 * s, 70 * s);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 3 * s);
    // Each outline is inset by a further r on every side: at scale 1, r is 5 and the rectangles
    // measure 50x70, 40x60 and 30x50.
    for (int i = 0; i < 3; ++i) {
      cairo_rectangle(cr, i * r, i * r, 50 * s - 2 * i * r, 70 * s - 2 * i * r);
      cairo_stroke(cr);
    }
  }
  // Width and height must match the block painted in draw, since the press test and the thumb's
  // travel are computed from them.
  double width() const { return 50 * SApplication::SCALE; }
  double height() const { return 70 * SApplication::SCALE; }
};
}  // namespace

// The constructor throws while sInstance is set, so a second call never reaches the assignment.
// The assignment stands here because a constructor has no shared reference to itself to store.
SRef<SLoger> SLoger::CreateConsole(double aWidth, double aHeight) {
  auto c = Create<SLoger>(aWidth, aHeight);
  sInstance = c;
  return c;
}

SLoger::SLoger(double aWidth, double aHeight) : iWidth(aWidth), iHeight(aHeight) {
  if (sInstance) throw std::runtime_error("SLoger is created");
}

// Undoes what Construct left outside the console: btnLog on the stage, the three stage listeners
// and a running drag's pair. The buttons hold stage listeners of their own, which dispose removes.
// sInstance is reset last because the steps before it read through it.
void SLoger::ResetForTests() {
  if (sInstance) {
    if (auto* p = sInstance->parent()) p->removeChild(sInstance.get());
    if (sInstance->btnLog && sInstance->btnLog->parent()) sInstance->btnLog->parent()->removeChild(sInstance->btnLog.get());
    for (auto* b : {&sInstance->btnLog, &sInstance->btnHide, &sInstance->btnClear, &sInstance->btnCopy,
                    &sInstance->btnPause, &sInstance->btnResume, &sInstance->btnSave})
      if (*b) (*b)->dispose();
    if (auto* st = SApplication::STAGE) {
      st->removeEventListener(NativeStage::KEY_DOWN, sInstance->iKeyDown);
      st->removeEventListener(NativeStage::RESIZE, sInstance->iResize);
      st->removeEventListener(NativeStage::MOUSE_DOWN, sInstance->iPress);
      sInstance->EndThumbDrag();
    }
  }
  sInstance.reset();
}

void SLoger::Construct() {
  Container::Construct();
  // X and Y count on both sides, so btnLog, 50 wide, ends at the right edge of the widened area:
  // width 800 and X 20 give 840, and the button starts at 790.
  iWidth += 2 * SApplication::X;
  iHeight += 2 * SApplication::Y;
  // The buttons share this callback and are created with an empty parameter, which makes each pass
  // itself as `who`; OnButton depends on that. A strong capture of the console would form a cycle,
  // since the console holds the buttons and they hold the callback.
  auto onClick = platform::WeakCallback(this, [](SLoger* c, const platform::SValue& who) { c->OnButton(who); });

  btnLog = Create<SSimpleButton>("[LOG]", onClick, platform::SValue{}, 50, 50);
  btnLog->_x(iWidth - 50);
  if (auto* st = SApplication::STAGE) st->addChild(btnLog);

  iHolder = Create<platform::classic::Container>();
  auto backdrop = Create<Backdrop>();
  backdrop->alpha(0.8);
  iBlocker = backdrop;
  iHolder->addChild(iBlocker);
  iTextField = Create<TextView>();
  iTextField->setTextFormat({"", 14 * SApplication::SCALE, 0xFFFFFF, false, platform::TextAlign::Left});
  iTextField->multiline = true;
  iTextField->selectable = false;
  iTextField->addEventListener(TextView::SCROLL, platform::WeakCallback(this, [](SLoger* c, platform::Event&) { c->FollowText(); }));
  iHolder->addChild(iTextField);
  addChild(iHolder);

  btnHide = Create<SSimpleButton>("[X]", onClick, platform::SValue{}, 50, 50);
  btnClear = Create<SSimpleButton>("[CLEAR]", onClick, platform::SValue{}, 70, 50);
  btnCopy = Create<SSimpleButton>("[COPY]", onClick, platform::SValue{}, 70, 50);
  btnPause = Create<SSimpleButton>("[PAUSE]", onClick, platform::SValue{}, 75, 50);
  btnResume = Create<SSimpleButton>("[RESUME]", onClick, platform::SValue{}, 75, 50);
  btnSave = Create<SSimpleButton>("[SAVE]", onClick, platform::SValue{}, 70, 50);
  for (auto& b : {btnHide, btnClear, btnCopy, btnPause, btnResume, btnSave}) addChild(b);
  // Must follow the creation of btnPause and btnResume, as SetPause dereferences both; it leaves
  // only btnPause showing.
  SetPause(false);

  iScroller = Create<Thumb>();
  addChild(iScroller);
  if (auto* st = SApplication::STAGE) {
    iPress = st->addEventListener(NativeStage::MOUSE_DOWN, platform::WeakCallback(this, [](SLoger* c, platform::Event& e) {
                                    auto& m = static_cast<platform::classic::MouseEvent&>(e);
                                    auto* t = static_cast<Thumb*>(c->iScroller.get());
                                    // This listener stays registered while the panel is closed, so
                                    // it has to ignore such presses itself. A second press during
                                    // a drag would overwrite the two drag ids, and the first pair
                                    // of listeners could no longer be removed.
                                    if (!c->stage() || c->iIsMouseScroll) return;
                                    if (m.stageX < t->x() || m.stageX >= t->x() + t->width() || m.stageY < t->y() ||
                                        m.stageY >= t->y() + t->height())
                                      return;
                                    c->iIsMouseScroll = true;
                                    auto* stage = SApplication::STAGE;
                                    // Movement and release are heard on the stage, so the drag
                                    // goes on when the pointer leaves the thumb. Both listeners
                                    // exist only until EndThumbDrag.
                                    c->iDragMove = stage->addEventListener(
                                        NativeStage::MOUSE_MOVE, platform::WeakCallback(c, [](SLoger* c2, platform::Event& ev) {
                                          c2->MoveThumb(static_cast<platform::classic::MouseEvent&>(ev).stageY);
                                        }));
                                    c->iDragUp = stage->addEventListener(
                                        NativeStage::MOUSE_UP,
                                        platform::WeakCallback(c, [](SLoger* c2, platform::Event&) { c2->EndThumbDrag(); }));
                                  }));
    iKeyDown = st->addEventListener(NativeStage::KEY_DOWN, platform::WeakCallback(this, [](SLoger* c, platform::Event& e) {
                                      int code = static_cast<platform::classic::KeyboardEvent&>(e).keyCode;
                                      if (code == KEY_CONSOLE || code == KEY_CONSOLE_DESKTOP) c->Toggle();
                                    }));
    iResize = st->addEventListener(NativeStage::RESIZE,
                                   platform::WeakCallback(this, [](SLoger* c, platform::Event&) { c->Layout(); }));
  }
  // Comes last because Layout dereferences the text view, the backdrop, the buttons and the thumb.
  Layout();
}

SSimpleButton* SLoger::button(const std::string& caption) const {
  for (auto* b : {&btnLog, &btnHide, &btnClear, &btnCopy, &btnPause, &btnResume, &btnSave})
    if (*b && (*b)->caption() == caption) return b->get();
  return nullptr;
}

void SLoger::OnButton(const platform::SValue& who) {
  // A value that holds no object gives null, which matches none of the created buttons, so nothing
  // happens.
  auto* obj = std::holds_alternative<SRef<platform::Object>>(who) ? std::get<SRef<platform::Object>>(who).get() : nullptr;
  if (obj == btnLog.get() || obj == btnHide.get()) {
    Toggle();
  } else if (obj == btnClear.get()) {
    iLogMessage.clear();
    iLogPause.clear();
    iLogVisible.clear();
    iTextField->text("");
  } else if (obj == btnCopy.get()) {
    if (auto* p = platform::Platform::Current()) p->SetClipboardText(iLogMessage);
  } else if (obj == btnPause.get()) {
    SetPause(true);
  } else if (obj == btnResume.get()) {
    SetPause(false);
  } else if (obj == btnSave.get()) {
    Save();
  }
}

void SLoger::Toggle() {
  auto* st = SApplication::STAGE;
  // Being on a stage is what counts as open here, and iVisible only records the outcome for
  // visible().
  if (!stage()) {
    if (st) st->addChild(Self<SLoger>());
    iVisible = true;
    iTextField->text(iLogVisible);
    // Asks for the last line, so the panel opens at the end of the log; the thumb is then set from
    // the scroll position reached.
    iTextField->scrollV(iTextField->numLines());
    FollowText();
    btnLog->visible(false);
  } else {
    if (auto* p = parent()) p->removeChild(this);
    iVisible = false;
    iTextField->text("");
    // The key can close the panel in mid-drag. Without this the drag listeners would stay on the
    // stage and iIsMouseScroll would still be set at the next opening, blocking new drags.
    EndThumbDrag();
    // Focus may still lie inside the removed panel, so it is handed back to the stage.
    if (st) st->focus = st->Self<platform::classic::Node>();
    btnLog->visible(true);
  }
}

void SLoger::SetPause(bool v) {
  iIsPause = v;
  btnPause->visible(!v);
  btnResume->visible(v);
  if (!v) {
    // What iLogPause holds goes out as one DebugPanel line before it is cleared; the other order
    // would lose it.
    DebugPanel(iLogPause);
    iLogPause.clear();
  }
}

std::string SLoger::LogFileName(const std::tm& t) {
  using TEXT::SStrings;
  // Seconds since midnight: 01:00:05 gives 3605, written 03605. The end of the day, 23:59:59,
  // gives 86399, so five digits are enough and the names of one day sort by time.
  int second = t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
  return "log_" + std::to_string(t.tm_year + 1900) + "-" + SStrings::FillChar(t.tm_mon + 1, 2) + "-" +
         SStrings::FillChar(t.tm_mday, 2) + "_" + SStrings::FillChar(second, 5) + ".txt";
}

void SLoger::Save() {
  // The file store is reached through the mobile application. With another kind of application, or
  // none, the cast gives null and nothing is saved.
  auto* mobile = dynamic_cast<CORE::SApplicationMobile*>(SApplication::sInstance);
  if (!mobile) return;
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  mobile->fileSystem().SaveToFile(LogFileName(local), "text", iLogMessage, true, "doc");
}

void SLoger::Layout() {
  auto* st = SApplication::STAGE;
  if (!st) return;
  double s = SApplication::SCALE;
  // w and h are in design units, which the buttons' _x and _y scale themselves, while the text
  // view and backdrop need pixels and so multiply by s again. A stage 1600 wide at scale 2 gives w
  // = 800; btnHide goes to 750, which is pixel 1500, and its 100 pixels reach the right edge.
  double w = st->stageWidth / s, h = st->stageHeight / s;
  iTextField->width(w * s);
  iTextField->height(h * s);
  auto* b = static_cast<Backdrop*>(iBlocker.get());
  b->w = w * s;
  b->h = h * s;
  b->invalidate();
  // btnPause and btnResume share one place because SetPause shows just one of them. The bottom row
  // is built from the right with gaps of 5: btnCopy, 70 wide, starts at w - 145 and ends at w -
  // 75, next to btnClear at w - 70.
  struct Place {
    SSimpleButton* btn;
    double x, y;
  } places[] = {{btnHide.get(), w - 50, 0},       {btnClear.get(), w - 70, h - 50}, {btnCopy.get(), w - 145, h - 50},
                {btnPause.get(), w - 225, h - 50}, {btnResume.get(), w - 225, h - 50}, {btnSave.get(), w - 300, h - 50}};
  for (auto& p : places) {
    p.btn->_x(p.x);
    p.btn->_y(p.y);
  }
  DrawThumb();
}

// Needs a stage, which Layout has tested before calling.
void SLoger::DrawThumb() {
  auto* st = SApplication::STAGE;
  auto* t = static_cast<Thumb*>(iScroller.get());
  double s = SApplication::SCALE;
  // The limits keep the thumb clear of the buttons above and below. At scale 1 and stage height
  // 800 its top runs from 70 to 800 - 70 - 115 = 615, so its lower end stops at 685 while the
  // bottom row starts at 750.
  iScrolMinY = 70 * s;
  iScrolMaxY = st->stageHeight - t->height() - 115 * s;
  t->x(st->stageWidth - t->width());
  t->y(iScrolMinY);
  t->invalidate();
  FollowText();
}

void SLoger::FollowText() {
  // During a drag the pointer places the thumb; a SCROLL event from the text must not pull it
  // elsewhere.
  if (iIsMouseScroll) return;
  int maxV = iTextField->maxScrollV();
  if (iTextField->numLines() <= maxV) return;
  // Linear in the scroll position: with limits 70 and 615, scrollV 30 of 60 gives 70 + 545 / 2 =
  // 342.5.
  iScroller->y(iScrolMinY + (iScrolMaxY - iScrolMinY) * iTextField->scrollV() / maxV);
}

void SLoger::MoveThumb(double stageY) {
  if (!iIsMouseScroll) return;
  auto* t = static_cast<Thumb*>(iScroller.get());
  // Centres the thumb on the pointer: stageY 200 with a thumb 70 high and the console at y 0 gives
  // 165. On a low stage iScrolMaxY can fall below iScrolMinY, and std::clamp requires ordered
  // bounds, hence the inner max.
  double top = std::clamp(stageY - y() - t->height() / 2, iScrolMinY, std::max(iScrolMinY, iScrolMaxY));
  iScroller->y(top);
  int maxV = iTextField->maxScrollV();
  if (iTextField->numLines() > maxV && iScrolMaxY > iScrolMinY)
    iTextField->scrollV(int(maxV * (top - iScrolMinY) / (iScrolMaxY - iScrolMinY)));
}

void SLoger::EndThumbDrag() {
  iIsMouseScroll = false;
  if (auto* st = SApplication::STAGE) {
    // An id of 0 means that no listener is registered, so the method can also be called when no
    // drag is running, as Toggle does.
    if (iDragMove) st->removeEventListener(NativeStage::MOUSE_MOVE, iDragMove);
    if (iDragUp) st->removeEventListener(NativeStage::MOUSE_UP, iDragUp);
  }
  iDragMove = iDragUp = 0;
}

void SLoger::HideClearButton() {
  if (sInstance) sInstance->btnClear->visible(false);
}
void SLoger::HideCloseButton() {
  if (sInstance) sInstance->btnHide->visible(false);
}
void SLoger::ShowConsole() {
  // Works as a switch: a call while the panel is open closes it.
  if (sInstance) sInstance->Toggle();
}
bool SLoger::visible() { return sInstance && sInstance->iVisible; }

}  // namespace SDK::DEBUG
