#pragma once
#include <memory>
#include <string>
#include <vector>

#include "SDK/CORE/IDisplay.h"
#include "SDK/CORE/SBitmap.h"
#include "SDK/CORE/SSprite.h"
#include "platform/Platform.h"
#include "platform/classic/Node.h"

namespace SDK::CORE {

class SRootLayer;
class SWindow;

// The application shell: design space, scale and centring, layers, blocker, uncaught
// errors and the frame loop. The shell itself is a container of the classic layer, whose
// per-frame event drives the frame loop.
class SApplication : public platform::classic::Container {
  S_CLASS(SApplication, platform::classic::Container, "SDK.CORE")

  static constexpr int ANIMATE_BY_SEPARATE = 0;
  static constexpr int ANIMATE_BY_RENDER = 1;
  static constexpr int ANIMATE_BY_TIMER = 2;

  static int WIDTH, HEIGHT;
  static double X, Y, SCALE;
  static platform::classic::NativeStage* STAGE;
  static std::string RENDER;
  static double STAGE_WIDTH, STAGE_HEIGHT;
  static std::string DEVICE;
  static int FPS;
  static SApplication* sInstance;

  SApplication(int aAppWidth, int aAppHeight, double aResWidth, double aResHeight, bool a_flag_scale = true,
               bool a_flag_align = true);
  ~SApplication() override;

  static void ANIMATION_TYPE(int aAnimationType);

  // Frame loop.
  void AddAnimateByTimer(IAnimate* a_animate);
  void AddAnimateByRender(IAnimate* a_animate);
  void RemoveAnimate(IAnimate* a_animate);

  const platform::SRef<SSprite>& layerBackground() const { return iLayerBackground; }
  const platform::SRef<SSprite>& layerWindow() const { return iLayerWnd; }
  const platform::SRef<SSprite>& layerBlocker() const { return iLayerBlocker; }

  // A new clone of the blocker bitmap, sharing its texture.
  platform::SRef<SBitmap> MakeBlocker();
  void Lock(bool aShowBlocker = true) { (void)aShowBlocker; }
  void UnLock() {}

  virtual void Free();

  // Window stack.
  void RemoveWindow(SWindow* wnd);
  void CloseAllWindows();
  // Opens a window of the class with up to ten parameters; returns it at once.
  platform::SRef<SWindow> OpenWindow(const platform::ClassInfo& aWndClass, platform::SParams aP = {},
                                     int aDelayInit = 0, bool aModalMode = false);
  int GetCountOpenWindow() const { return int(iListWnd.size()); }
  // Windows on the stack, top first, of exactly the class or (aIsExtends) of it or a subclass.
  std::vector<platform::SRef<SWindow>> GetWindowByClass(const platform::ClassInfo& aClass, bool aIsExtends = false) const;
  const std::vector<platform::SRef<SWindow>>& listWindows() const { return iListWnd; }

  // Resets the statics; for tests only.
  static void ResetForTests();

 protected:
  static int TIME_INIT_STAGE;

  void Construct() override;
  virtual void OnAddedToStage();
  virtual void InitStage() {}
  virtual void InitApplication();
  virtual void OnDeactivate(platform::Event*) {}
  virtual void OnActivate(platform::Event*) {}
  virtual void OnResize(platform::Event* e = nullptr);
  virtual void RegisterAllErrors();
  virtual void InitBlocker() {}
  virtual void OnUncaughtError(const std::string& msg) { (void)msg; }
  const platform::SRef<platform::classic::Container>& getLayerAPI() const { return iLayerAPI; }
  platform::SRef<SWindow> getTopWindow() const { return iListWnd.empty() ? nullptr : iListWnd.back(); }

  platform::SRef<SSprite> iLayerBackground, iLayerWnd, iLayerBlocker;
  platform::SRef<platform::classic::Container> iLayerAPI;
  platform::SRef<SBitmap> iBlockerSrc;

  // Listens to an event of this node or the stage and keeps the subscription for Free().
  void Listen(platform::EventDispatcher& on, const std::string& type, std::function<void(platform::Event&)> fn);
  void Unlisten(platform::EventDispatcher& on, const std::string& type);

 private:
  void OnEnterFrameWaitStage();
  void uncaughtErrorHandler(platform::Event& e);
  void OnEnterFrameAnimate();
  void AnimateByRender(std::vector<std::shared_ptr<IAnimate>>& list);
  void AnimateByTimer(std::vector<std::shared_ptr<IAnimate>>& list);
  void AnaliseDevice();
  static int Clock();
  void AddAnimate(std::vector<std::shared_ptr<IAnimate>>& list, IAnimate* a, bool resetClock);
  void OnStageReached();
  void ResizeWindows();
  platform::SRef<SWindow> CreateWindow(const platform::ClassInfo& aWndClass, platform::SParams aP);
  void CheckClearAssets();
  static void RequestGC();

  static constexpr int LIMIT_ANIMATE_TIME = 3;
  static int sAnimationType;

  int iAppWidth, iAppHeight;
  double iResWidth, iResHeight;
  int iTimerWaitStage = 0;
  bool flag_scale, flag_align;

  std::vector<platform::SRef<SWindow>> iListWnd;
  std::vector<std::shared_ptr<IAnimate>> iListAnimateByTime, iListAnimateByRender, iListAnimateDeleted;
  int dr, dm, iTimeRender;
  platform::ListenerId iAnimateListener = 0;

  struct Subscription {
    platform::EventDispatcher* on;
    std::string type;
    platform::ListenerId id;
  };
  std::vector<Subscription> iSubscriptions;
};

// Adds the GPU display list, its layers, the blocker bitmap and keeps the root layer on the
// centred design area.
class SApplicationBase : public SApplication {
  S_CLASS(SApplicationBase, SApplication, "SDK.CORE")

  SApplicationBase(int aAppWidth, int aAppHeight, double aResWidth, double aResHeight, bool a_flag_scale = true,
                   bool a_flag_align = true);

 protected:
  void InitStage() override;
  void OnResize(platform::Event* e = nullptr) override;
  void InitBlocker() override;

 private:
  void OnEnterFrameWaitRoot();
  SRootLayer* iBaseLayer = nullptr;
};

}  // namespace SDK::CORE
