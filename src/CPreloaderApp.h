#pragma once
// The native splash: the packaged background picture and "Loading..." on the native stage,
// above the GPU display, from launch until the loading screen's first frame step.
#include "platform/Bitmap.h"
#include "platform/classic/Node.h"
#include "platform/classic/TextField.h"

class CPreloaderApp : public platform::classic::Container {
  S_CLASS(CPreloaderApp, platform::classic::Container, "")

 public:
  // The open splash, or null.
  static CPreloaderApp* sInstance;

  CPreloaderApp() = default;
  ~CPreloaderApp() override;

  // Leaves the stage for good.
  void Close();
  static void ResetForTests();

  const platform::SRef<platform::classic::Node>& picture() const { return iBg; }
  const platform::SRef<platform::classic::TextField>& textField() const { return iTextField; }

 protected:
  void Construct() override;

 private:
  void OnAddedToStage();
  void Layout();

  platform::SRef<platform::classic::Node> iBg;
  platform::SRef<platform::classic::TextField> iTextField;
  std::vector<platform::SRef<platform::classic::TextField>> iGlow;
  platform::classic::NativeStage* iStage = nullptr;
  platform::ListenerId iAddedListener = 0, iResizeListener = 0;
};
