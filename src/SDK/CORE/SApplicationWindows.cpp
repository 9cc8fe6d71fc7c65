// The shell's window stack.
#include <algorithm>
#include <stdexcept>

#include "SDK/ANIMATORS/STween.h"
#include "SDK/CORE/SApplication.h"
#include "SDK/CORE/SWindow.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/CORE/IResourceRegistry.h"

namespace SDK::CORE {

using SDK::DEBUG::SLoger;

void SApplication::OnStageReached() { SDK::ANIMATORS::STween::Initialize(this); }

void SApplication::ResizeWindows() {
  // The loop runs over a copy because OnResize may open or close windows, which would invalidate
  // iterators into iListWnd. The copied references also keep each window alive until the loop
  // ends.
  auto windows = iListWnd;
  for (auto& w : windows) w->OnResize();
}

void SApplication::RequestGC() {
  try {
    // Collection is only a request: with no platform it is skipped, and a standard exception is
    // logged instead of reaching the window code that asked for it.
    if (auto* p = platform::Platform::Current()) p->RequestGarbageCollection();
  } catch (const std::exception& e) {
    SLoger::ERROR(std::string("System.gc() -> ") + e.what());
  }
}

platform::SRef<SWindow> SApplication::OpenWindow(const platform::ClassInfo& aWndClass, platform::SParams aP,
                                                 int aDelayInit, bool aModalMode) {
  // Active modal windows are paused before the new one is created, so the new window is not
  // touched by this loop. Windows that are not modal stay active. aModalMode decides only this
  // pause and is not passed on to the new window.
  if (aModalMode && !iListWnd.empty()) {
    auto windows = iListWnd;
    for (auto& w : windows)
      if (w->_active() && w->_modal()) w->_active(false);
  }
  auto wnd = CreateWindow(aWndClass, std::move(aP));
  wnd->StartLoadingResource(aDelayInit);
  return wnd;
}

platform::SRef<SWindow> SApplication::CreateWindow(const platform::ClassInfo& aWndClass, platform::SParams aP) {
  constexpr size_t MAX_PARAMS = 10;
  // Extra parameters are dropped from the end: with 12 given, the warning reports 12 and the
  // factory receives the first 10.
  if (aP.size() > MAX_PARAMS) {
    SLoger::WARNING("SApplication.CreateWindow -> parameters = " + std::to_string(aP.size()) + ", max = 10");
    aP.resize(MAX_PARAMS);
  }
  if (!aWndClass.factory) throw std::runtime_error("SApplication.CreateWindow -> " + aWndClass.QualifiedName() + " cannot be made");
  auto wnd = std::dynamic_pointer_cast<SWindow>(aWndClass.factory(aP));
  // Both failures throw before the list is changed, so iListWnd never receives a null entry here.
  if (!wnd) throw std::runtime_error("SApplication.CreateWindow -> " + aWndClass.QualifiedName() + " is not a window");
  // The end of the list is the top of the stack; RemoveWindow and GetWindowByClass rely on this
  // when they walk it backwards.
  iListWnd.push_back(wnd);
  if (iLayerWnd) iLayerWnd->addChild(wnd);
  RequestGC();
  SLoger::LOG("SApplication (cw) : listWindow.length = " + std::to_string(iListWnd.size()));
  return wnd;
}

void SApplication::RemoveWindow(SWindow* wnd) {
  auto it = std::find_if(iListWnd.begin(), iListWnd.end(), [wnd](const auto& w) { return w.get() == wnd; });
  if (it != iListWnd.end()) {
    // The extra reference keeps the window alive once it is erased. Erasing comes before Free so
    // that a nested RemoveWindow call for the same window finds nothing and cannot free it twice.
    platform::SRef<SWindow> keep = *it;
    iListWnd.erase(it);
    keep->Free();
    keep->removeFromParent();
    // Only the topmost remaining modal window is woken. With modal windows A, B and C, closing C
    // activates B and leaves A paused until B closes too.
    for (auto top = iListWnd.rbegin(); top != iListWnd.rend(); ++top) {
      if (!(*top)->_modal()) continue;
      if (!(*top)->_active()) (*top)->_active(true);
      break;
    }
  }
  CheckClearAssets();
  SLoger::LOG("SApplication (rm) : listWindow.length = " + std::to_string(iListWnd.size()), true);
}

void SApplication::CloseAllWindows() {
  // Free may change iListWnd through RemoveWindow or OpenWindow, so the windows to close are fixed
  // in a copy first.
  auto windows = iListWnd;
  for (auto& w : windows) {
    w->Free();
    w->removeFromParent();
  }
  // Windows opened while the old ones were freed stay.
  std::erase_if(iListWnd, [&](const auto& w) { return std::find(windows.begin(), windows.end(), w) != windows.end(); });
  CheckClearAssets();
  SLoger::LOG("SApplication (ca) : listWindow.length = " + std::to_string(iListWnd.size()), true);
}

void SApplication::CheckClearAssets() {
  // Shared resources are cleared only when no window is left that could still use them; the
  // collection request below is made either way.
  if (iListWnd.empty())
    if (auto* res = IResourceRegistry::instance()) res->ClearResource();
  RequestGC();
}

std::vector<platform::SRef<SWindow>> SApplication::GetWindowByClass(const platform::ClassInfo& aClass,
                                                                    bool aIsExtends) const {
  std::vector<platform::SRef<SWindow>> found;
  std::string name = aClass.QualifiedName();
  // Results run from the newest window to the oldest, and the list is empty when nothing matches.
  // Without aIsExtends a window of a derived class is left out, because the qualified names must
  // be equal.
  for (auto it = iListWnd.rbegin(); it != iListWnd.rend(); ++it) {
    bool match = aIsExtends ? (*it)->IsInstanceOf(aClass) : (*it)->GetClass().QualifiedName() == name;
    if (match) found.push_back(*it);
  }
  return found;
}

}  // namespace SDK::CORE
