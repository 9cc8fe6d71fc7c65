#pragma once
// The shell for phones and tablets: a longer wait for the stage, the application's file
// system object, 4 frames a second and paused sounds while inactive, and on Android the
// design orientation re-asserted after each activation and orientation change.
#include <memory>

#include "SDK/CORE/SApplication.h"
#include "SDK/GAME/SFileSystem.h"

namespace SDK::CORE {

class SApplicationMobile : public SApplicationBase {
  S_CLASS(SApplicationMobile, SApplicationBase, "SDK.CORE")

  SApplicationMobile(int aAppWidth, int aAppHeight, double aResWidth, double aResHeight, bool a_flag_rotate,
                     bool a_flag_scale = true, bool a_flag_align = true);
  ~SApplicationMobile() override;

  SDK::GAME::SFileSystem& fileSystem() { return *iFileSystem; }

 protected:
  void OnAddedToStage() override;
  void OnActivate(platform::Event* e) override;
  void OnDeactivate(platform::Event* e) override;
  void OnResize(platform::Event* e = nullptr) override { SApplicationBase::OnResize(e); }

  static constexpr double INACTIVE_FPS = 4;

 private:
  static constexpr int TIME_CHECK_AUTOORIENTATION = 1000;
  static constexpr int COUNT_CHECK_AUTOROTATE = 3;

  void CheckOrientation();
  void ScheduleCheck();
  void OnOrientationChange(platform::Event& e);
  void OnOrientationChanging(platform::Event& e);

  std::unique_ptr<SDK::GAME::SFileSystem> iFileSystem;
  bool flag_autorotate;
  bool flag_activate = true;
  int count_normal_autorotate = 0;
  int iOrientationTimer = 0;  // the one pending check
};

}  // namespace SDK::CORE
