#include "platform/gpu/Stage.h"

namespace platform::gpu {

DisplayObject* Stage::hitTest(Point local) {
  if (!visible() || !touchable()) return nullptr;
  DisplayObject* hit = Container::hitTest(local);
  if (hit) return hit;
  return Rect{0, 0, double(iStageWidth), double(iStageHeight)}.contains(local.x, local.y) ? this : nullptr;
}

void Stage::enqueueTouch(int id, TouchPhase phase, double x, double y) { iQueue.push_back({id, phase, x, y}); }

void Stage::processTouches() {
  // Input queued while handling is processed in the same pass.
  while (!iQueue.empty()) {
    Input in = iQueue.front();
    iQueue.pop_front();
    processOne(in);
  }
}

void Stage::processOne(const Input& in) {
  auto it = iTouches.find(in.id);
  Touch touch;
  if (it != iTouches.end()) touch = it->second;
  touch.id = in.id;
  touch.globalX = in.x;
  touch.globalY = in.y;
  touch.phase = in.phase;

  SRef<DisplayObject> previousHover;
  switch (in.phase) {
    case TouchPhase::Began:
    case TouchPhase::Hover: {
      DisplayObject* hit = hitTest({in.x, in.y});
      touch.target = hit ? hit->Self<DisplayObject>() : nullptr;
      if (in.phase == TouchPhase::Hover) {
        previousHover = iLastHoverTarget;
        iLastHoverTarget = touch.target;
      } else {
        previousHover = iLastHoverTarget;
        iLastHoverTarget.reset();
      }
      break;
    }
    case TouchPhase::Moved:
    case TouchPhase::Ended:
    case TouchPhase::Stationary:
      if (it == iTouches.end()) return;  // moves of a touch that never began
      break;
  }

  if (in.phase == TouchPhase::Ended) iTouches.erase(in.id);
  else iTouches[in.id] = touch;

  TouchEvent event;
  event.touches.push_back(touch);
  for (auto& [id, other] : iTouches)
    if (id != in.id) {
      Touch t = other;
      t.phase = TouchPhase::Stationary;
      event.touches.push_back(t);
    }

  // The touch's target and its ancestors hear it; an object the pointer just left hears it
  // too, without a touch of its own, so it can tell that the pointer has gone. Each object
  // hears the event once.
  std::vector<SRef<DisplayObject>> chain;
  auto addChain = [&](const SRef<DisplayObject>& from) {
    if (!from || from->isDisposed()) return;
    for (DisplayObject* o = from.get(); o; o = o->parent()) {
      bool seen = false;
      for (auto& c : chain) seen = seen || c.get() == o;
      if (!seen) chain.push_back(o->Self<DisplayObject>());
    }
  };
  addChain(touch.target);
  if (previousHover != touch.target) addChain(previousHover);
  if (chain.empty()) return;
  event.target = touch.target ? touch.target.get() : previousHover.get();
  DispatchChain(event, chain);
}

}  // namespace platform::gpu
