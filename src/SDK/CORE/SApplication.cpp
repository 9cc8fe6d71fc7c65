/*
 * Brings the application up in stages and then drives its frame loop. Construct prepares the
 * registry and waits for the stage; after a few frames InitStage runs, which in SApplicationBase
 * starts the GPU and waits for the root layer before it builds the layers and calls
 * InitApplication. From then on stage events reach OnResize, which recomputes the shared scale and
 * offsets. Animated objects sit on two lists stepped by one per-frame listener, which exists only
 * while there is something to step. Subscriptions are recorded in iSubscriptions so that Unlisten
 * can find them again.
 */
#include "SDK/CORE/SApplication.h"
#include "SDK/CORE/SWindow.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "SDK/CORE/SNames.h"
#include "SDK/CORE/SRootLayer.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/CORE/IResourceRegistry.h"

namespace SDK::CORE {

using SDK::DEBUG::SLoger;
using platform::classic::NativeStage;

// Frames counted on the stage before InitStage; 0 calls it at once.
int SApplication::TIME_INIT_STAGE = 5;
int SApplication::WIDTH = 0;
int SApplication::HEIGHT = 0;
double SApplication::X = 0;
double SApplication::Y = 0;
double SApplication::SCALE = 1;
NativeStage* SApplication::STAGE = nullptr;
std::string SApplication::RENDER = "auto";
double SApplication::STAGE_WIDTH = 0;
double SApplication::STAGE_HEIGHT = 0;
std::string SApplication::DEVICE = "desktop";
int SApplication::FPS = 60;
SApplication* SApplication::sInstance = nullptr;
int SApplication::sAnimationType = 0;

namespace {
std::string Upper(std::string s) {
  for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
std::string Num(double v) {
  // Shortest text that reads back as the same number, as log lines show them.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}
}  // namespace

// These values repeat the initialisers above and have to change together with them. The resource
// registry is not reset here.
void SApplication::ResetForTests() {
  TIME_INIT_STAGE = 5;
  WIDTH = HEIGHT = 0;
  X = Y = 0;
  SCALE = 1;
  STAGE = nullptr;
  RENDER = "auto";
  STAGE_WIDTH = STAGE_HEIGHT = 0;
  DEVICE = "desktop";
  FPS = 60;
  sInstance = nullptr;
  sAnimationType = 0;
}

int SApplication::Clock() { return platform::Platform::Now(); }

// The step dr is in whole milliseconds: 60 FPS gives 1000 / 60 = 16, and dm = 16 * 3 = 48 is the
// lag beyond which AnimateByTimer catches up. dm reads dr, so dr must stay declared before it.
SApplication::SApplication(int aAppWidth, int aAppHeight, double aResWidth, double aResHeight, bool a_flag_scale,
                           bool a_flag_align)
    : iAppWidth(aAppWidth),
      iAppHeight(aAppHeight),
      iResWidth(aResWidth),
      iResHeight(aResHeight),
      flag_scale(a_flag_scale),
      flag_align(a_flag_align),
      dr(1000 / std::max(1, FPS)),
      dm(dr * LIMIT_ANIMATE_TIME),
      iTimeRender(Clock()) {}

SApplication::~SApplication() {
  // A shell that failed in Construct is not sInstance, and its end must not clear the pointer to
  // the running one.
  if (sInstance == this) sInstance = nullptr;
}

void SApplication::Construct() {
  Container::Construct();
  if (RENDER != SNames::RENDER_GPU)
    throw std::runtime_error("SApplication.constructor -> RENDER::" + RENDER + " not found");
  AnaliseDevice();

  // The registry refuses a second instance; the shell's statics stay those of the shell
  // that is running.
  int oldWidth = WIDTH, oldHeight = HEIGHT;
  WIDTH = iAppWidth;
  HEIGHT = iAppHeight;
  try {
    IResourceRegistry::Initialize({iAppWidth, iAppHeight, iResWidth, iResHeight, SCALE});
  } catch (...) {
    WIDTH = oldWidth;
    HEIGHT = oldHeight;
    throw;
  }
  // Set only after the registry accepted this shell, so a refused one does not replace the running
  // instance.
  sInstance = this;

  tabEnabled = false;
  tabChildren = false;
  focusRect = false;
  buttonMode = false;
  useHandCursor = false;

  RegisterAllErrors();
  // The node may already be on a stage, in which case no event would follow to start the setup.
  if (stage()) OnAddedToStage();
  else Listen(*this, platform::classic::ADDED_TO_STAGE, [this](platform::Event&) { OnAddedToStage(); });
}

void SApplication::Listen(platform::EventDispatcher& on, const std::string& type,
                          std::function<void(platform::Event&)> fn) {
  platform::ListenerId id = on.addEventListener(type, platform::WeakCallback(this, [fn](SApplication*, platform::Event& e) { fn(e); }));
  iSubscriptions.push_back({&on, type, id});
}

// Removes every recorded subscription with this dispatcher and type, not just one of them.
void SApplication::Unlisten(platform::EventDispatcher& on, const std::string& type) {
  for (auto it = iSubscriptions.begin(); it != iSubscriptions.end();) {
    if (it->on == &on && it->type == type) {
      on.removeEventListener(type, it->id);
      it = iSubscriptions.erase(it);
    } else {
      ++it;
    }
  }
}

void SApplication::OnAddedToStage() {
  Unlisten(*this, platform::classic::ADDED_TO_STAGE);
  NativeStage* st = stage();
  // A frame rate below one (or none at all) would make the fixed step divide by zero.
  FPS = st->frameRate >= 1 ? int(std::min(st->frameRate, 1000.0)) : 1;
  STAGE = st;
  OnStageReached();
  iTimerWaitStage = 0;
  if (TIME_INIT_STAGE > 0) Listen(*this, platform::classic::ENTER_FRAME, [this](platform::Event&) { OnEnterFrameWaitStage(); });
  else OnEnterFrameWaitStage();
}

void SApplication::OnEnterFrameWaitStage() {
  iTimerWaitStage += 1;
  // With a count of 5, the first four frames return here and the fifth goes on.
  if (iTimerWaitStage < TIME_INIT_STAGE) return;
  // This must come before InitStage, because SApplicationBase::InitStage listens to the same event
  // on the same node, and a later Unlisten would remove that new listener too.
  Unlisten(*this, platform::classic::ENTER_FRAME);
  InitStage();
}

void SApplication::InitApplication() {
  Listen(*STAGE, NativeStage::ACTIVATE, [this](platform::Event& e) { OnActivate(&e); });
  Listen(*STAGE, NativeStage::DEACTIVATE, [this](platform::Event& e) { OnDeactivate(&e); });
  Listen(*STAGE, NativeStage::RESIZE, [this](platform::Event& e) { OnResize(&e); });
  // The first layout is done by hand, without waiting for a resize event. It comes before
  // InitBlocker, which sizes its bitmap from SCALE.
  OnResize(nullptr);
  InitBlocker();
}

void SApplication::OnResize(platform::Event*) {
  double w = STAGE ? STAGE->stageWidth : 0, h = STAGE ? STAGE->stageHeight : 0;
  // An empty stage (minimised, not yet laid out) changes nothing: scale, offsets, layers and
  // blockers keep the last real size.
  if (!(w > 0 && h > 0)) return;
  if (flag_scale) {
    // The smaller ratio lets the whole design area fit. A design of 800x600 on a stage of
    // 1200x1200 has ratios 1.5 and 2, so SCALE becomes 1.5.
    double s = std::min(w / WIDTH, h / HEIGHT);
    // An empty stage (minimised, not yet laid out) keeps the last scale.
    if (std::isfinite(s) && s > 0) SCALE = s;
    if (auto* res = IResourceRegistry::instance()) res->SetScale(SCALE);
  }
  // The stage size in design units: 1200x1200 at scale 1.5 is 800x800, which leaves X = 0 and Y =
  // 100 for the 800x600 design.
  STAGE_WIDTH = w / SCALE;
  STAGE_HEIGHT = h / SCALE;
  if (flag_align) {
    X = (STAGE_WIDTH - WIDTH) / 2;
    Y = (STAGE_HEIGHT - HEIGHT) / 2;
    // The shell itself is placed in stage pixels, cut to whole ones; Y = 100 at scale 1.5 becomes
    // 150.
    x(std::trunc(X * SCALE));
    y(std::trunc(Y * SCALE));
  }
  SLoger::LOG("RESIZE : x = " + Num(X) + ", y = " + Num(Y) + ", w = " + Num(STAGE_WIDTH) + ", h = " +
                  Num(STAGE_HEIGHT) + ", sc = " + Num(SCALE),
              true);
  SLoger::LOG("stage = " + Num(w) + "x" + Num(h), true);
  // Windows come last, so that they see the new scale, stage size and offsets.
  ResizeWindows();
}

void SApplication::RegisterAllErrors() {
  auto* p = platform::Platform::Current();
  if (!p) return;
  Listen(p->uncaughtErrorEvents(), platform::UncaughtErrorEvent::UNCAUGHT_ERROR,
         [this](platform::Event& e) { uncaughtErrorHandler(e); });
}

// Prefers the stack to the bare message; an event of another kind is reported by its type.
void SApplication::uncaughtErrorHandler(platform::Event& e) {
  std::string text;
  try {
    if (auto* u = dynamic_cast<platform::UncaughtErrorEvent*>(&e)) text = u->stack.empty() ? u->message : u->stack;
    else text = e.type;
  } catch (...) {
    text = "Error -> unknown";
  }
  OnUncaughtError(text);
}

void SApplication::AnaliseDevice() {
  SLoger::LOG("--- Capabilities ---", true);
  std::string os, version;
  try {
    auto* p = platform::Platform::Current();
    if (!p) throw std::runtime_error("no runtime");
    const auto& c = p->capabilities();
    // Copied before the logging, because the choice of DEVICE below depends on these two strings.
    os = c.os;
    version = c.version;
    auto b = [](bool v) { return std::string(v ? "true" : "false"); };
    SLoger::LOG("os = " + c.os, true);
    SLoger::LOG("version = " + c.version, true);
    SLoger::LOG("playerType = " + c.playerType, true);
    SLoger::LOG("cpuArchitecture = " + c.cpuArchitecture, true);
    SLoger::LOG("isDebugger = " + b(c.isDebugger), true);
    SLoger::LOG("language = " + c.language, true);
    SLoger::LOG("localFileReadDisable = " + b(c.localFileReadDisable), true);
    SLoger::LOG("manufacturer = " + c.manufacturer, true);
    SLoger::LOG("screenResolutionX = " + std::to_string(c.screenResolutionX), true);
    SLoger::LOG("screenResolutionY = " + std::to_string(c.screenResolutionY), true);
    SLoger::LOG("supports32BitProcesses = " + b(c.supports32BitProcesses), true);
    SLoger::LOG("supports64BitProcesses = " + b(c.supports64BitProcesses), true);
    SLoger::LOG("touchscreenType = " + c.touchscreenType, true);
  } catch (const std::exception& ex) {
    SLoger::ERROR(std::string("SApplication.AnaliseDevice -> ") + ex.what(), true);
  }
  SLoger::LOG("--------------------", true);
  // The os name is tested first, so an iPhone or iPad is settled before version is looked at. With
  // no runtime both strings are empty, neither search matches, and DEVICE becomes the desktop one.
  std::string uos = Upper(os);
  if (uos.find("IPHONE") != std::string::npos || uos.find("IPAD") != std::string::npos) DEVICE = SNames::DEVICE_IOS;
  else if (Upper(version).find("AND") != std::string::npos) DEVICE = SNames::DEVICE_ANDROID;
  else DEVICE = SNames::DEVICE_DESKTOP;
  SLoger::LOG("Device = " + DEVICE, true);
}

// Gives null until InitBlocker has made the source bitmap, so callers have to check the result.
platform::SRef<SBitmap> SApplication::MakeBlocker() { return iBlockerSrc ? iBlockerSrc->Clone(false) : nullptr; }

void SApplication::Free() {
  if (STAGE) {
    Unlisten(*STAGE, NativeStage::ACTIVATE);
    Unlisten(*STAGE, NativeStage::DEACTIVATE);
    Unlisten(*STAGE, NativeStage::RESIZE);
  }
  Unlisten(*this, platform::classic::ADDED_TO_STAGE);
  // The frame-loop listener is recorded under this same node and type, so it goes as well, and its
  // id is cleared to let AddAnimate register a new one.
  Unlisten(*this, platform::classic::ENTER_FRAME);
  iAnimateListener = 0;
  CloseAllWindows();
}

// ---- frame loop ----

void SApplication::ANIMATION_TYPE(int aAnimationType) {
  // Without a running shell the call has no effect; the mode is not remembered for a later one.
  if (!sInstance) return;
  sInstance->dr = 1000 / std::max(1, FPS);
  sInstance->dm = sInstance->dr * LIMIT_ANIMATE_TIME;
  // Restarting the clock keeps a switch to timed stepping from beginning with a burst of catch-up
  // steps.
  sInstance->iTimeRender = Clock();
  sAnimationType = aAnimationType;
}

namespace {
std::shared_ptr<IAnimate> Hold(IAnimate* a) {
  // A runtime object owned by shared pointers is kept alive while it is on a list. Any other
  // object (not a runtime object, or not yet owned, as inside its constructor) is held
  // without ownership: its owner keeps it and takes it off the lists before it goes.
  if (auto* obj = dynamic_cast<platform::Object*>(a))
    if (auto owner = obj->weak_from_this().lock()) return std::shared_ptr<IAnimate>(owner, a);
  // The empty owner makes a pointer that can be used and compared but deletes nothing.
  return std::shared_ptr<IAnimate>(std::shared_ptr<IAnimate>(), a);
}
bool Has(const std::vector<std::shared_ptr<IAnimate>>& list, const IAnimate* a) {
  return std::any_of(list.begin(), list.end(), [a](const auto& p) { return p.get() == a; });
}
}  // namespace

void SApplication::AddAnimate(std::vector<std::shared_ptr<IAnimate>>& list, IAnimate* a, bool resetClock) {
  if (!a) return;
  // Adding cancels a removal still waiting, so an object removed and added again between two
  // frames keeps its place on the list.
  std::erase_if(iListAnimateDeleted, [a](const auto& p) { return p.get() == a; });
  if (Has(list, a)) return;
  list.push_back(Hold(a));
  // The clock stands still while the timed list is empty. Without a restart, the first object
  // after a long pause would be stepped for all the time that had passed.
  if (resetClock && list.size() == 1) {
    dr = 1000 / std::max(1, FPS);
    dm = dr * LIMIT_ANIMATE_TIME;
    iTimeRender = Clock();
  }
  // Only the first object across both lists starts the listener; later ones share it.
  if (iListAnimateByTime.size() + iListAnimateByRender.size() == 1 && !iAnimateListener) {
    iAnimateListener = addEventListener(platform::classic::ENTER_FRAME,
                                        platform::WeakCallback(this, [](SApplication* s, platform::Event&) {
                                          s->OnEnterFrameAnimate();
                                        }));
    // Recorded by hand because Listen does not return the id, which is needed to stop this one
    // listener later.
    iSubscriptions.push_back({this, platform::classic::ENTER_FRAME, iAnimateListener});
    SLoger::LOG("SApplication -> Animate is Run");
  }
}

void SApplication::AddAnimateByTimer(IAnimate* a) { AddAnimate(iListAnimateByTime, a, true); }
void SApplication::AddAnimateByRender(IAnimate* a) { AddAnimate(iListAnimateByRender, a, false); }

void SApplication::RemoveAnimate(IAnimate* a) {
  if (!a || Has(iListAnimateDeleted, a)) return;
  // Removal is only queued, since it may be asked for during a pass, and erasing then would shift
  // the list being walked by index. The object can therefore still be stepped until the next frame
  // begins.
  iListAnimateDeleted.push_back(Hold(a));
}

void SApplication::OnEnterFrameAnimate() {
  if (!iListAnimateDeleted.empty()) {
    while (!iListAnimateDeleted.empty()) {
      IAnimate* a = iListAnimateDeleted.back().get();
      std::erase_if(iListAnimateByTime, [a](const auto& p) { return p.get() == a; });
      std::erase_if(iListAnimateByRender, [a](const auto& p) { return p.get() == a; });
      // Popped last, so the queue's own reference keeps an owned object alive until both lists
      // have let go of it.
      iListAnimateDeleted.pop_back();
    }
    if (iListAnimateByTime.empty() && iListAnimateByRender.empty()) {
      // Matched by id and not through Unlisten, which would also drop other per-frame
      // subscriptions of this node.
      for (auto it = iSubscriptions.begin(); it != iSubscriptions.end(); ++it)
        if (it->id == iAnimateListener) {
          iSubscriptions.erase(it);
          break;
        }
      removeEventListener(platform::classic::ENTER_FRAME, iAnimateListener);
      iAnimateListener = 0;
      SLoger::LOG("SApplication -> Animate is Turn Off");
      return;
    }
  }
  // Render objects are stepped before timed ones. ANIMATE_BY_TIMER puts both lists on the clock,
  // ANIMATE_BY_RENDER steps both once per frame, and otherwise each list follows its own way.
  if (!iListAnimateByRender.empty()) {
    if (sAnimationType == ANIMATE_BY_TIMER) AnimateByTimer(iListAnimateByRender);
    else AnimateByRender(iListAnimateByRender);
  }
  if (!iListAnimateByTime.empty()) {
    if (sAnimationType == ANIMATE_BY_RENDER) AnimateByRender(iListAnimateByTime);
    else AnimateByTimer(iListAnimateByTime);
  }
}

void SApplication::AnimateByRender(std::vector<std::shared_ptr<IAnimate>>& list) {
  // The length is read again before every call: objects added during the pass are stepped
  // in it. Each object is held while it steps.
  for (size_t i = 0; i < list.size(); ++i) {
    std::shared_ptr<IAnimate> a = list[i];
    a->OnEnterFrame();
  }
}

void SApplication::AnimateByTimer(std::vector<std::shared_ptr<IAnimate>>& list) {
  int now = Clock();
  // With dr = 16, dm = 48 and iTimeRender = 1000, a frame at 1060 lags by 60, so four passes run
  // and the clock ends at 1064. A lag of 48 or less gets a single pass, and the rest stays in
  // iTimeRender until it passes the limit.
  if (now - iTimeRender > dm) {
    while (iTimeRender < now) {
      // The loop ends only if dr is positive; OnAddedToStage caps FPS at 1000, which gives 1000 /
      // 1000 = 1.
      iTimeRender += dr;
      AnimateByRender(list);
    }
  } else {
    iTimeRender += dr;
    AnimateByRender(list);
  }
}

// ---- SApplicationBase ----

SApplicationBase::SApplicationBase(int aAppWidth, int aAppHeight, double aResWidth, double aResHeight,
                                   bool a_flag_scale, bool a_flag_align)
    : SApplication(aAppWidth, aAppHeight, aResWidth, aResHeight, a_flag_scale, a_flag_align) {
  // Has to be set in the constructor, because Construct throws for any other renderer.
  RENDER = SNames::RENDER_GPU;
}

void SApplicationBase::InitStage() {
  SApplication::InitStage();
  auto* p = platform::Platform::Current();
  p->StartGpu([] { return platform::Create<SRootLayer>(); });
  SLoger::LOG("GPU display list 1.0");
  // The root layer may not exist yet when StartGpu returns, so it is looked for on each frame.
  Listen(*this, platform::classic::ENTER_FRAME, [this](platform::Event&) { OnEnterFrameWaitRoot(); });
}

void SApplicationBase::OnEnterFrameWaitRoot() {
  if (!SRootLayer::sInstance) return;
  Unlisten(*this, platform::classic::ENTER_FRAME);
  iBaseLayer = SRootLayer::sInstance;
  iLayerBackground = platform::Create<SSprite>();
  iLayerWnd = platform::Create<SSprite>();
  iLayerBlocker = platform::Create<SSprite>();
  // Added from back to front: background, windows, then the blocker above both.
  iBaseLayer->addChild(iLayerBackground);
  iBaseLayer->addChild(iLayerWnd);
  iBaseLayer->addChild(iLayerBlocker);
  // This layer belongs to the classic stage and not to the GPU display list.
  iLayerAPI = platform::Create<platform::classic::Container>();
  STAGE->addChild(iLayerAPI);
  // Called once iBaseLayer is set, because the first OnResize inside it moves that layer to the
  // centred area.
  InitApplication();
}

void SApplicationBase::OnResize(platform::Event* e) {
  SApplication::OnResize(e);
  if (iBaseLayer) {
    // The root layer takes design units, so X and Y are passed without SCALE, unlike the shell's
    // own position.
    iBaseLayer->_x(X);
    iBaseLayer->_y(Y);
  }
}

void SApplicationBase::InitBlocker() {
  // The side is 100 design units in pixels, 150 at scale 1.5; the lower limit keeps a tiny scale
  // from asking for an empty bitmap.
  int side = std::max(1, int(100 * SCALE));
  auto bmp = platform::Bitmap::Make(side, side, false, SWindow::BLOCKER_COLOR);
  iBlockerSrc = platform::Create<SBitmap>(STexture::FromBitmap(bmp), "app.blocker");
}

}  // namespace SDK::CORE
