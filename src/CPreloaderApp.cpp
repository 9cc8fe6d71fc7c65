/*
 * Shows the splash: a picture that covers the stage and a glowing loading text near its lower
 * edge. Construct builds the nodes and registers the object in sInstance, but the stage size is
 * unknown until the node is added, so OnAddedToStage does the first Layout and repeats it on every
 * resize. Close undoes this: it drops the listeners, leaves the parent and clears sInstance.
 */
#include "CPreloaderApp.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "CGlobal.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/LOADER/SPackagedFiles.h"

namespace {

// The splash picture, drawn smoothed at whatever scale the node carries.
class QPicture : public platform::classic::Node {
  S_CLASS(QPicture, platform::classic::Node, "")

 public:
  explicit QPicture(platform::SRef<platform::Bitmap> aPic) : pic(std::move(aPic)) {}
  void draw(cairo_t* cr) override {
    if (!pic) return;
    // Cairo does not copy these pixels, so the bitmap must outlive the surface; the reference in
    // pic sees to that. The stride of width * 4 expects rows of 32-bit pixels with no padding.
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pic->data()),
                                                             CAIRO_FORMAT_ARGB32, pic->width(), pic->height(),
                                                             pic->width() * 4);
    cairo_save(cr);
    cairo_set_source_surface(cr, s, 0, 0);
    // The filter belongs to the source pattern, so it must be set after the source is. The save
    // and restore around it keep the caller's source untouched.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
  }
  // Null when the picture could not be loaded; draw and Layout both check for it, and the text is
  // shown without a picture.
  platform::SRef<platform::Bitmap> pic;
};

}  // namespace

CPreloaderApp* CPreloaderApp::sInstance = nullptr;

CPreloaderApp::~CPreloaderApp() {
  if (sInstance == this) sInstance = nullptr;
}

void CPreloaderApp::Construct() {
  Container::Construct();
  sInstance = this;
  auto pic = platform::Bitmap::Load(SDK::LOADER::SPackagedFiles::AppFolder() + "/game_background.png");
  if (!pic) SDK::DEBUG::SLoger::WARNING("CPreloaderApp -> no splash picture");
  iBg = platform::Create<QPicture>(pic);
  addChild(iBg);
  platform::classic::TextFormat f;
  f.font = CGlobal::FONT;
  f.size = 58;
  // In the packaged typeface, sized to its text.
  auto make = [&](uint32_t color) {
    auto t = platform::Create<platform::classic::TextField>();
    t->editable = false;
    t->mouseEnabled = false;
    f.color = color;
    t->setTextFormat(f);
    t->text("Loading...");
    // Rounded up with 4 to spare: a text 210.3 wide gets a field of 215.
    t->width(std::ceil(t->textWidth()) + 4);
    t->height(std::ceil(t->textHeight()) + 4);
    return t;
  };
  // The on-screen layer draws no filters: the glow is drawn as a ring of copies under the text.
  for (int i = 0; i < 12; ++i) {
    iGlow.push_back(make(CGlobal::COLOR_GLOW));
    addChild(iGlow.back());
  }
  iTextField = make(CGlobal::COLOR_TEXT);
  iTextField->filters.push_back(platform::classic::GlowFilter{CGlobal::COLOR_GLOW, 1, 7, 7, 10});
  addChild(iTextField);
  iAddedListener = addEventListener(platform::classic::ADDED_TO_STAGE,
                                    platform::WeakCallback(this, [](CPreloaderApp* s, platform::Event&) { s->OnAddedToStage(); }));
}

void CPreloaderApp::OnAddedToStage() {
  // A second event while a stage is held would add another resize listener, so it is ignored.
  if (iStage || !stage()) return;
  iStage = stage();
  iResizeListener = iStage->addEventListener(platform::classic::NativeStage::RESIZE,
                                             platform::WeakCallback(this, [](CPreloaderApp* s, platform::Event&) { s->Layout(); }));
  Layout();
}

void CPreloaderApp::Layout() {
  if (!iStage) return;
  const double sw = iStage->stageWidth, sh = iStage->stageHeight;
  if (auto* pic = static_cast<QPicture*>(iBg.get()); pic->pic && pic->pic->width() > 0 && pic->pic->height() > 0) {
    const double pw = pic->pic->width(), ph = pic->pic->height();
    // The larger ratio makes the picture cover the stage and lets the excess hang over evenly. A
    // 1024 x 768 picture on an 800 x 480 stage takes 0.78125 rather than 0.625, becomes 800 x 600
    // and sits at y = -60.
    const double s = std::max(sw / pw, sh / ph);
    iBg->scaleX(s);
    iBg->scaleY(s);
    iBg->x((sw - pw * s) / 2);
    iBg->y((sh - ph * s) / 2);
  }
  const double tx = std::round((sw - iTextField->width()) / 2), ty = std::round(sh - iTextField->height() - 12);
  iTextField->x(tx);
  iTextField->y(ty);
  for (size_t i = 0; i < iGlow.size(); ++i) {
    // Steps of 30 degrees, so the twelve copies close a full circle of radius 3; copy 3 lies
    // straight below the text. Another number of copies needs another divisor.
    const double a = double(i) * M_PI / 6;
    iGlow[i]->x(tx + 3 * std::cos(a));
    iGlow[i]->y(ty + 3 * std::sin(a));
  }
}

// The resize listener must go before iStage is cleared, since the stage is needed to remove it. A
// second call finds zero ids and no parent to leave.
void CPreloaderApp::Close() {
  if (iAddedListener) removeEventListener(platform::classic::ADDED_TO_STAGE, iAddedListener);
  iAddedListener = 0;
  if (iStage && iResizeListener) iStage->removeEventListener(platform::classic::NativeStage::RESIZE, iResizeListener);
  iResizeListener = 0;
  iStage = nullptr;
  // Leaving the parent can drop the last other reference; this one keeps the object alive until
  // the function is done with its members.
  auto keep = Self<CPreloaderApp>();
  if (parent()) parent()->removeChild(this);
  if (sInstance == this) sInstance = nullptr;
}

void CPreloaderApp::ResetForTests() {
  if (sInstance) sInstance->Close();
  sInstance = nullptr;
}
