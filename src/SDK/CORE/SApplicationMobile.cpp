/*
 * Adapts the application shell to a mobile device that can be rotated or put in the background.
 * Orientation is held by a repeating check: CheckOrientation compares design and stage, and
 * ScheduleCheck runs it again after a delay until enough matches have been counted. Activation
 * starts a new count, while an orientation event only runs one more check. flag_activate gates the
 * check, so a timer that fires while the application is inactive does nothing and the series ends
 * there.
 */
#include "SDK/CORE/SApplicationMobile.h"

#include "SDK/DEBUG/SLoger.h"
#include "SDK/MATH/SMath.h"
#include "SDK/SOUND/SSoundManager.h"
#include "platform/StageOrientation.h"

namespace SDK::CORE {

using platform::StageOrientation;
using SDK::DEBUG::SLoger;
using SDK::SOUND::SSoundManager;

SApplicationMobile::SApplicationMobile(int aAppWidth, int aAppHeight, double aResWidth, double aResHeight,
                                       bool a_flag_rotate, bool a_flag_scale, bool a_flag_align)
    : SApplicationBase(aAppWidth, aAppHeight, aResWidth, aResHeight, a_flag_scale, a_flag_align),
      iFileSystem(std::make_unique<SDK::GAME::SFileSystem>()),
      flag_autorotate(a_flag_rotate) {
  // Set before the shell reaches the stage, which happens in the second construction step.
  TIME_INIT_STAGE = 10;
  // The desktop runtime has no audio playback mode to choose.
}

SApplicationMobile::~SApplicationMobile() {
  // A nonzero id means that a check is still pending, so it is cancelled before the object goes.
  if (iOrientationTimer)
    if (auto* p = platform::Platform::Current()) p->ClearTimeout(iOrientationTimer);
}

void SApplicationMobile::OnAddedToStage() {
  SApplicationBase::OnAddedToStage();
  if (flag_autorotate && DEVICE == "android" && STAGE) {
    Listen(*STAGE, StageOrientation::ORIENTATION_CHANGE, [this](platform::Event& e) { OnOrientationChange(e); });
    Listen(*STAGE, StageOrientation::ORIENTATION_CHANGING, [this](platform::Event& e) { OnOrientationChanging(e); });
  }
}

void SApplicationMobile::OnDeactivate(platform::Event* e) {
  flag_activate = false;
  SApplicationBase::OnDeactivate(e);
  if (STAGE) STAGE->frameRate = INACTIVE_FPS;
  if (SSoundManager::isInit()) SSoundManager::instance().Deactivate();
}

void SApplicationMobile::OnActivate(platform::Event* e) {
  // Both fields must be set before CheckOrientation below: it returns at once while flag_activate
  // is false, and a count left at 3 by an earlier series would stop the new one after a single
  // match.
  flag_activate = true;
  count_normal_autorotate = 0;
  SApplicationBase::OnActivate(e);
  if (STAGE) STAGE->frameRate = FPS;
  if (SSoundManager::isInit()) SSoundManager::instance().Activate();
  CheckOrientation();
}

void SApplicationMobile::ScheduleCheck() {
  auto* p = platform::Platform::Current();
  if (!p) return;
  // A new series replaces the pending check, so checks never pile up.
  if (iOrientationTimer) p->ClearTimeout(iOrientationTimer);
  // The id is zeroed before the check runs, because the check may call ScheduleCheck, which would
  // otherwise try to clear the timer that has just fired.
  iOrientationTimer = p->SetTimeout(TIME_CHECK_AUTOORIENTATION, platform::WeakCallback(this, [](SApplicationMobile* s) {
                                      s->iOrientationTimer = 0;
                                      s->CheckOrientation();
                                    }));
}

void SApplicationMobile::CheckOrientation() {
  if (!flag_autorotate || !flag_activate) return;
  auto& orientation = StageOrientation::Current();
  SLoger::LOG("deviceOrientation = " + orientation.deviceOrientation(), true);
  if (DEVICE != "android" || !STAGE) return;
  using SDK::MATH::SMath;
  // Only the signs are compared, so the sizes need not match. A 1280 x 720 design on a 720 x 1280
  // stage gives 560 against -560, which differ, so landscape is requested.
  if (SMath::Sign(WIDTH - HEIGHT) == SMath::Sign(STAGE->stageWidth - STAGE->stageHeight)) {
    // Matches 1 and 2 schedule another check and match 3 ends the series, which catches a stage
    // that turns again shortly after it first looked right.
    if (++count_normal_autorotate < COUNT_CHECK_AUTOROTATE) ScheduleCheck();
  } else {
    // A mismatch starts the count again, so the three matches must come in a row.
    count_normal_autorotate = 0;
    orientation.setAspectRatio(WIDTH > HEIGHT ? StageOrientation::Aspect::Landscape : StageOrientation::Aspect::Portrait);
    ScheduleCheck();
  }
}

void SApplicationMobile::OnOrientationChange(platform::Event&) {
  SLoger::LOG("OnOrientationChange -> " + StageOrientation::Current().deviceOrientation());
  CheckOrientation();
}

void SApplicationMobile::OnOrientationChanging(platform::Event&) {
  SLoger::LOG("OnOrientationChanging -> " + StageOrientation::Current().deviceOrientation());
}

}  // namespace SDK::CORE
