/*
 * Draws a clickable rectangle and finds its clicks by listening on the stage. Construct registers
 * the listeners, Contains decides whether a pointer event belongs to this button, and Press calls
 * the function. A plain button fires at the release; in repeat mode it fires at the press, and
 * StartRepeat then registers it with the application's animation so that OnEnterFrame can time
 * further calls until StopRepeat. dispose ends both ways of working. Sizes are kept in design
 * units and multiplied by SApplication::SCALE where pixels are needed.
 */
#include "SDK/DEBUG/SSimpleButton.h"

#include "platform/classic/CairoCanvas.h"

#include "SDK/CORE/SApplication.h"
#include "SDK/DEBUG/SSimpleTextField.h"
#include "platform/Platform.h"

namespace SDK::DEBUG {

using CORE::SApplication;
using platform::classic::MouseEvent;
using platform::classic::NativeStage;

uint32_t SSimpleButton::BUTTON_FILL_ENABLE = 0xFFFFFF;
uint32_t SSimpleButton::BUTTON_LINE_ENABLE = 0;
uint32_t SSimpleButton::BUTTON_FILL_DISABLE = 170;
uint32_t SSimpleButton::BUTTON_LINE_DISABLE = 0;

namespace {
void Rgb(cairo_t* cr, uint32_t c) {
  // Cairo takes channels from 0 to 1: 0xFF8000 gives 1, 128/255 and 0.
  cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
}

// A bitmap on the classic layer.
class Picture : public platform::classic::Node {
 public:
  explicit Picture(platform::SRef<platform::Bitmap> b) : bmp(std::move(b)) {}
  void draw(cairo_t* cr) override {
    const auto s = platform::classic::Source(*bmp);
    cairo_set_source_surface(cr, s.get(), 0, 0);
    cairo_paint(cr);
  }
  platform::SRef<platform::Bitmap> bmp;
};
}  // namespace

// Members are initialized in declaration order, so iParam is already filled when iParamIsSelf
// examines it; the argument itself has been moved from by then.
SSimpleButton::SSimpleButton(std::string aCaption, FuncPress aFuncPress, platform::SValue aParam, double aWidth,
                             double aHeight, bool a_flag_loop, int a_delay_press)
    : iFuncPress(std::move(aFuncPress)),
      iParam(std::move(aParam)),
      iParamIsSelf(std::holds_alternative<std::monostate>(iParam)),
      iCaption(std::move(aCaption)),
      iW(aWidth),
      iH(aHeight),
      flag_loop(a_flag_loop),
      iDelayPress(a_delay_press) {}

void SSimpleButton::Construct() {
  Container::Construct();
  DrawFace();
  if (!iCaption.empty()) {
    auto label = platform::Create<SSimpleTextField>();
    // The text is set before the label is measured, since centring needs its size: a label 40 wide
    // on a button 90 wide starts at 25.
    label->_text(iCaption);
    label->_x(iW / 2 - label->_width() / 2);
    label->_y(iH / 2 - label->_height() / 2);
    label->_textfield()->mouseEnabled = false;
    addChild(label);
  }
  buttonMode = true;
  useHandCursor = true;
  // The classic layer has no pointer routing of its own: the button tests the stage's
  // pointer events against its own rectangle.
  if (auto* stage = SApplication::STAGE) {
    iStageDown = stage->addEventListener(NativeStage::MOUSE_DOWN, platform::WeakCallback(this, [](SSimpleButton* b, platform::Event& e) {
                                           auto& m = static_cast<MouseEvent&>(e);
                                           if (!b->Contains(m.stageX, m.stageY)) return;
                                           if (b->flag_loop)
                                             b->Press();
                                           else
                                             b->iDown = true;
                                         }));
    // A repeating button gets its release listener from StartRepeat, for the time of the repeat
    // only.
    if (!flag_loop)
      iStageUp = stage->addEventListener(NativeStage::MOUSE_UP, platform::WeakCallback(this, [](SSimpleButton* b, platform::Event& e) {
                                           auto& m = static_cast<MouseEvent&>(e);
                                           // A click needs both press and release on the button.
                                           // iDown is cleared at any release, so a press that ends
                                           // elsewhere cannot be completed by a later release
                                           // here.
                                           bool click = b->iDown && b->Contains(m.stageX, m.stageY);
                                           b->iDown = false;
                                           if (click) b->Press();
                                         }));
  }
}

bool SSimpleButton::Contains(double sx, double sy) const {
  if (!stage() || !mouseEnabled) return false;
  // Only the topmost node under the pointer takes it: a button under another, or under an
  // open panel, does not.
  const Node* top = stage()->nodeAt(sx, sy);
  while (top && top != this) top = top->parent();
  // The climb from the topmost node ends at this button when the pointer is over the button or one
  // of its children, such as the caption. It ends at null for anything else.
  if (top != this) return false;
  double gx = 0, gy = 0;
  // Adds up the offsets to get the button's stage position, and refuses when an ancestor is hidden
  // or has mouseChildren off. The cast relies on parents being Containers.
  for (const Node* n = this; n; n = n->parent()) {
    if (!n->visible()) return false;
    if (n != this && !static_cast<const Container*>(n)->mouseChildren) return false;
    gx += n->x();
    gy += n->y();
  }
  double s = SApplication::SCALE;
  // Positions are already pixels, so only the size is scaled: gx 100, iW 90 and scale 2 accept sx
  // from 100 up to but not including 280.
  return sx >= gx && sy >= gy && sx < gx + iW * s && sy < gy + iH * s;
}

bool SSimpleButton::hitTestLocal(double lx, double ly) const {
  const double s = SApplication::SCALE;
  return lx >= 0 && ly >= 0 && lx < iW * s && ly < iH * s;
}

void SSimpleButton::Press() {
  if (!isEnable || isDispose) return;
  // Set before the call, so that the first repeat is timed from the press and not from the end of
  // the function.
  iTimeClick = iTimeLastCall = platform::Platform::Now();
  auto fn = iFuncPress;  // the function may release the button
  if (fn) fn(iParamIsSelf ? platform::SValue(std::static_pointer_cast<platform::Object>(shared_from_this())) : iParam);
  // isDispose is tested again because the function may have disposed the button; repeating would
  // then start after dispose had already done its cleanup.
  if (flag_loop && !isDispose) StartRepeat();
}

void SSimpleButton::StartRepeat() {
  // Starting twice would overwrite iRepeatUp and leave the first release listener registered.
  if (flag_wait) return;
  flag_wait = true;
  if (SApplication::sInstance) SApplication::sInstance->AddAnimateByRender(this);
  // A release anywhere on the stage ends the repeat, with no test of the rectangle.
  if (auto* stage = SApplication::STAGE)
    iRepeatUp = stage->addEventListener(NativeStage::MOUSE_UP,
                                        platform::WeakCallback(this, [](SSimpleButton* b, platform::Event&) { b->StopRepeat(); }));
}

void SSimpleButton::StopRepeat() {
  if (!flag_wait) return;
  flag_wait = false;
  if (SApplication::sInstance) SApplication::sInstance->RemoveAnimate(this);
  if (iRepeatUp && SApplication::STAGE) SApplication::STAGE->removeEventListener(NativeStage::MOUSE_UP, iRepeatUp);
  iRepeatUp = 0;
}

void SSimpleButton::OnEnterFrame() {
  if (!flag_wait) return;
  int now = platform::Platform::Now();
  // With a delay of 150, a frame 150 ms after the last call is too early and one at 151 ms fires.
  // The time then restarts from now, so a long frame brings one call and not a burst.
  if (now - iTimeLastCall <= iDelayPress) return;
  iTimeLastCall = now;
  auto fn = iFuncPress;
  if (fn) fn(iParamIsSelf ? platform::SValue(std::static_pointer_cast<platform::Object>(shared_from_this())) : iParam);
}

// Counts from the last Press; repeated calls leave iTimeClick alone.
int SSimpleButton::GetTimeClick() const { return platform::Platform::Now() - iTimeClick; }

void SSimpleButton::draw(cairo_t* cr) {
  if (!iFaceCleared) {
    double s = SApplication::SCALE;
    cairo_rectangle(cr, 0, 0, iW * s, iH * s);
    Rgb(cr, isEnable ? BUTTON_FILL_ENABLE : BUTTON_FILL_DISABLE);
    // Keeps the path, which the outline's stroke below uses again.
    cairo_fill_preserve(cr);
    Rgb(cr, isEnable ? BUTTON_LINE_ENABLE : BUTTON_LINE_DISABLE);
    cairo_set_line_width(cr, 3 * s);
    cairo_stroke(cr);
  }
  Container::draw(cr);
}

void SSimpleButton::AddBitmap(const platform::SRef<platform::Bitmap>& bmp, double, double dx, double dy,
                              bool aClearGraphics, double aAlpha) {
  if (!bmp) return;
  if (aClearGraphics) {
    iFaceCleared = true;
    invalidate();
  }
  auto pic = platform::Create<Picture>(bmp);
  double s = SApplication::SCALE;
  // The bitmap keeps its own pixel size, so only the centre is scaled: iW 90, dx 0, scale 2 and a
  // bitmap 60 wide give 90 - 30 = 60.
  pic->x((iW / 2 + dx) * s - bmp->width() / 2.0);
  pic->y((iH / 2 + dy) * s - bmp->height() / 2.0);
  pic->alpha(aAlpha);
  addChild(pic);
}

void SSimpleButton::AddText(const std::string& aText, double sc, const std::string& fontName, int size, uint32_t color,
                            double dx, double dy) {
  // sc scales the font size and the offsets but not the field's width, which stays iW for
  // centring. The size is cut to a whole number: 15 at 1.5 gives 22.
  auto t = platform::Create<SSimpleTextField>(fontName, int(size * sc), color, SSimpleTextField::ALIGN_CENTER, iW);
  t->_text(aText);
  t->_x(dx * sc);
  t->_y(iH / 2 - t->_height() / 2 + dy * sc);
  t->_textfield()->mouseEnabled = false;
  addChild(t);
}

void SSimpleButton::Enable() {
  isEnable = true;
  invalidate();
}
void SSimpleButton::Disable() {
  isEnable = false;
  invalidate();
}

double SSimpleButton::_x() const { return x() / SApplication::SCALE; }
void SSimpleButton::_x(double v) { x(v * SApplication::SCALE); }
double SSimpleButton::_y() const { return y() / SApplication::SCALE; }
void SSimpleButton::_y(double v) { y(v * SApplication::SCALE); }

// Final and repeatable: a second call returns at once. The node is not taken from its parent here,
// which is left to the owner.
void SSimpleButton::dispose() {
  if (isDispose) return;
  isDispose = true;
  if (auto* stage = SApplication::STAGE) {
    if (iStageDown) stage->removeEventListener(NativeStage::MOUSE_DOWN, iStageDown);
    if (iStageUp) stage->removeEventListener(NativeStage::MOUSE_UP, iStageUp);
  }
  iStageDown = iStageUp = 0;
  StopRepeat();
  // Lets go of objects held for the callback, which could otherwise hold the button in turn and
  // keep both alive.
  iParam = {};
  iUserData = {};
}

}  // namespace SDK::DEBUG
