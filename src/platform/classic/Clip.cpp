/*
 * Runs a timeline by swapping the container's children from frame to frame. Construction, both
 * gotos and the tick end in Show, which compares the nodes now held with those of the target
 * frame.
 */
#include "platform/classic/Clip.h"

#include <algorithm>

namespace platform::classic {

Clip::Clip(std::vector<Frame> frames) : iFrames(std::move(frames)) {
  if (iFrames.empty()) iFrames.emplace_back();
  // iCurrent is still 0 here, so Show does not take frame 1 for the one already shown.
  Show(1);
}

void Clip::Show(int frame) {
  frame = std::clamp(frame, 1, totalFrames());
  if (frame == iCurrent) return;
  const Frame& next = iFrames[size_t(frame - 1)];
  auto shown = children();
  for (auto& c : shown)
    if (std::find(next.begin(), next.end(), c) == next.end()) removeChild(c.get());
  // Nodes that both frames show stay put when their order allows; otherwise the frame is
  // added again in its own order.
  Frame kept = children(), wanted;
  for (auto& n : next)
    if (n && std::find(wanted.begin(), wanted.end(), n) == wanted.end()) wanted.push_back(n);
  // addChild appends, so nodes can stay only as the head of the new list: [A, B] going to [A, B,
  // C] adds C alone, while [B] going to [A, B] adds both again.
  bool inOrder = kept.size() <= wanted.size() && std::equal(kept.begin(), kept.end(), wanted.begin());
  for (size_t i = inOrder ? kept.size() : 0; i < wanted.size(); ++i) addChild(wanted[i]);
  iCurrent = frame;
}

void Clip::gotoAndStop(int frame) {
  stop();
  Show(frame);
}

void Clip::gotoAndPlay(int frame) {
  Show(frame);
  play();
}

void Clip::play() {
  if (iPlaying) return;
  iPlaying = true;
  iTick = addEventListener(ENTER_FRAME, [this](Event&) { nextFrame(); });
}

void Clip::stop() {
  if (!iPlaying) return;
  iPlaying = false;
  removeEventListener(ENTER_FRAME, iTick);
  iTick = 0;
}

void Clip::nextFrame() { Show(iCurrent >= totalFrames() ? 1 : iCurrent + 1); }

}  // namespace platform::classic
