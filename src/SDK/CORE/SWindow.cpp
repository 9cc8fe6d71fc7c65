/*
 * Runs a window from creation to its replacement. Loading the resources leads, after an optional
 * minimum delay and once the window is on the stage, to building the UI and calling Init, which
 * happens once. A blocker sprite covers the window while it is inactive and also serves as the
 * fade when it closes. Closing with a successor stores the class and parameters, removes this
 * window or all of them, and then asks the application to open the next one.
 */
#include "SDK/CORE/SWindow.h"

#include "SDK/ANIMATORS/STransit.h"
#include "SDK/ANIMATORS/STween.h"
#include "SDK/CORE/SApplication.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/CORE/IResourceRegistry.h"

namespace SDK::CORE {

using SDK::DEBUG::SLoger;

double SWindow::BLOCKER_ALPHA = 0.5;
uint32_t SWindow::BLOCKER_COLOR = 0;
int SWindow::NUM_WINDOW = 0;

SWindow::SWindow(bool aIsAnimate, bool aIsModal) : flag_animate(aIsAnimate), iTimeCreate(platform::Platform::Now()), iIsModal(aIsModal) {}

void SWindow::Construct() {
  SSprite::Construct();
  // The resource-set id is the qualified name of the real class, known from here on.
  SLoger::LOG("Window : Create -> " + _resID(), true);
  NUM_WINDOW += 1;
  iID = std::to_string(NUM_WINDOW);
  if (auto* res = IResourceRegistry::instance()) res->MemmoryCurrentResource(_resID());
}

const std::string& SWindow::_resID() {
  if (iResID.empty()) iResID = QualifiedClassName();
  return iResID;
}

// Without a registry there is nothing to load, so the window goes straight on. A loading error
// takes the same path as success, so the window still opens.
void SWindow::StartLoadingResource(int aDelayInit) {
  iTimeDelayInit = aDelayInit;
  auto* res = IResourceRegistry::instance();
  if (!res) {
    OnLoadingResourceComplete();
    return;
  }
  // Answers that come after the window is released do nothing.
  res->LoadResourceByID(_resID(), platform::WeakCallback(this, &SWindow::OnLoadingResourceComplete),
                        platform::WeakCallback(this, &SWindow::OnLoadingResourceError), this);
}

void SWindow::OnLoadingResourceComplete() { StartWaitInitWindow(); }
void SWindow::OnLoadingResourceError() { StartWaitInitWindow(); }

// The delay counts from construction, so loading time is part of it. With a delay of 500 and 300
// already elapsed the timer runs for 200; after 700 the window starts at once.
void SWindow::StartWaitInitWindow() {
  if (isDispose) return;
  int elapsed = platform::Platform::Now() - iTimeCreate;
  auto* p = platform::Platform::Current();
  if (elapsed < iTimeDelayInit && p) {
    iID_func_init_window = p->SetTimeout(iTimeDelayInit - elapsed, platform::WeakCallback(this, &SWindow::StartInitWindow));
    return;
  }
  StartInitWindow();
}

void SWindow::StartInitWindow() {
  // The value -1 means no timer is pending; Free relies on it to know whether to cancel one.
  iID_func_init_window = -1;
  if (!stage()) {
    addEventListener(SEventName::ADDED_TO_STAGE, platform::WeakCallback(this, [](SWindow* w, platform::Event&) { w->OnAddedToStage(); }));
    return;
  }
  OnAddedToStage();
}

void SWindow::OnAddedToStage() {
  removeEventListener(SEventName::ADDED_TO_STAGE);
  if (iIsInit) return;
  MakeUI();
  // Set before Init, so a nested call from there returns early and does not build the UI twice.
  iIsInit = true;
  Init();
  if (isDispose) return;  // closed inside its own Init
  EndAnimOpenWindow();
}

void SWindow::MakeUI() {
  if (!iUI_XML) return;
  if (auto* res = IResourceRegistry::instance()) res->BuildUI(this, iUI_XML);
}

// Returns true only if the id has a registered setter and that setter accepts the object.
bool SWindow::BindUIField(const std::string& aID, const platform::SRef<platform::Object>& aObject) {
  auto it = iUIFields.find(aID);
  return it != iUIFields.end() && it->second(aObject);
}

void SWindow::EndAnimOpenWindow() {
  if (iActive) removeBlocker();
}

// Repeating the current state does nothing, so an existing blocker is not rebuilt or moved.
void SWindow::_active(bool v) {
  if (v == iActive) return;
  iActive = v;
  if (!v) MakeBlocker(BLOCKER_ALPHA);
  else removeBlocker();
}

bool SWindow::blockerAttached() const { return iBlocker && iBlocker->parent() == this; }

// The sprite and its picture are made on first use and then reused with a new alpha. It is
// detached and added again, which puts it above the current children.
void SWindow::MakeBlocker(double aAlpha) {
  removeBlocker();
  if (!iBlocker) {
    iBlocker = platform::Create<SSprite>();
    if (SApplication::sInstance) {
      if (auto clone = SApplication::sInstance->MakeBlocker()) {
        iBlocker->addChild(clone);
        AddDispose(clone);
      }
    }
  }
  iBlocker->_alpha(aAlpha);
  addChild(iBlocker);
  // Sizing comes after addChild, because AlignBlocker ignores a blocker that is not attached.
  OnResize();
}

void SWindow::removeBlocker() {
  if (iBlocker && iBlocker->parent()) iBlocker->removeFromParent();
}

void SWindow::AlignBlocker() {
  if (!blockerAttached()) return;
  iBlocker->_width(SApplication::STAGE_WIDTH);
  iBlocker->_height(SApplication::STAGE_HEIGHT);
  // Enlarges the cover by a tenth, so a stage width of 1000 gives about 1100 and the cover reaches
  // past the right and bottom edges.
  iBlocker->_width(iBlocker->_width() * 1.1);
  iBlocker->_height(iBlocker->_height() * 1.1);
  iBlocker->_x(-SApplication::X);
  iBlocker->_y(-SApplication::Y);
}

void SWindow::OnResize() { AlignBlocker(); }

platform::gpu::DisplayObject* SWindow::addChild(const platform::SRef<platform::gpu::DisplayObject>& child) {
  auto* added = SSprite::addChild(child);
  // Keeps an attached blocker topmost when other children arrive, or they would show above it.
  if (blockerAttached() && child.get() != iBlocker.get()) setChildIndex(iBlocker.get(), numChildren() - 1);
  return added;
}

void SWindow::Close() {
  if (SApplication::sInstance) SApplication::sInstance->RemoveWindow(this);
}

void SWindow::CloseAndOpen(const platform::ClassInfo& aWndClass, platform::SParams aP, int aDelayInit) {
  StartClose(aWndClass, std::move(aP), aDelayInit, false);
}

void SWindow::CloseAllAndOpen(const platform::ClassInfo& aWndClass, platform::SParams aP, int aDelayInit) {
  StartClose(aWndClass, std::move(aP), aDelayInit, true);
}

void SWindow::StartClose(const platform::ClassInfo& aWndClass, platform::SParams aP, int aDelayInit, bool all) {
  // One close per window: a second request during the fade would open a second successor.
  if (iClosing || isDispose) {
    SLoger::WARNING("SWindow.CloseAndOpen -> already closing : " + _resID());
    return;
  }
  iClosing = true;
  if (all) state_close_all = true;
  // Only the address is kept, so the class info must outlive the fade.
  iOpenWndClass = &aWndClass;
  iOpenWndParam = std::move(aP);
  iOpenWndDelay = aDelayInit;
  if (flag_animate) {
    // The blocker starts fully transparent and is tweened to opaque; the weak callback does
    // nothing if the window is gone by then.
    MakeBlocker(0);
    SDK::ANIMATORS::STween::Tween(iBlocker, "_alpha", 1, TIME_ANIM, SDK::ANIMATORS::STransit::LINEAR,
                                  platform::WeakCallback(this, &SWindow::EndAnimCloseWindow));
  } else {
    EndAnimCloseWindow();
  }
}

void SWindow::EndAnimCloseWindow() {
  removeBlocker();
  SApplication* app = SApplication::sInstance;
  if (!app) return;
  // Removing the window may drop its last other reference, while the successor's class, parameters
  // and delay are still read from its members below.
  auto keep = Self<SWindow>();  // this window leaves the stack below
  if (state_close_all) app->CloseAllWindows();
  else Close();
  if (iOpenWndClass) app->OpenWindow(*iOpenWndClass, iOpenWndParam, iOpenWndDelay, false);
}

void SWindow::EditItemUI(const std::string& aItemID, const pugi::xml_node& aItemInfo) {
  if (!iListUiEdit) iListUiEdit = std::make_unique<std::map<std::string, platform::XmlDoc>>();
  auto doc = std::make_shared<pugi::xml_document>();
  // The node is copied into a document of its own, so the caller's XML need not stay alive. A
  // second edit for the same id replaces the first.
  doc->append_copy(aItemInfo);
  (*iListUiEdit)[aItemID] = doc;
}

void SWindow::DeleteItemUI(const std::string& aItemID) {
  if (!iListUiDelete) iListUiDelete = std::make_unique<std::vector<std::string>>();
  iListUiDelete->push_back(aItemID);
}

void SWindow::Free() {
  SLoger::LOG("Window : Destroy -> " + _resID(), true);
  if (iID_func_init_window != -1) {
    // Cancels a delayed start, so the timer does not fire for a released window.
    if (auto* p = platform::Platform::Current()) p->ClearTimeout(iID_func_init_window);
    iID_func_init_window = -1;
  }
  removeEventListener(SEventName::ADDED_TO_STAGE);
  SSprite::Free();
}

}  // namespace SDK::CORE
