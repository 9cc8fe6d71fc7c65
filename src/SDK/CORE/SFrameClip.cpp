/*
 * Steps a bitmap through a shared list of textures, one move per render tick. Play puts the clip
 * on the application's animation list, the application then calls OnEnterFrame, and that moves the
 * fractional position through currentFrame, which wraps it and swaps the texture. Stop takes the
 * clip off the list again, either on request or when the planned length has been played. A clip
 * with fewer than two frames never plays or changes frame.
 */
#include "SDK/CORE/SFrameClip.h"

#include <cmath>

#include "SDK/CORE/SApplication.h"

namespace SDK::CORE {

// The base is initialized before the members, so it reads the first frame while the list has not
// been moved yet.
SFrameClip::SFrameClip(SFrameList frames, double speed, std::string id, bool playing)
    : SBitmap(frames && !frames->empty() ? frames->front() : nullptr, std::move(id)),
      iFrames(std::move(frames)),
      iTotalFrame(iFrames ? int(iFrames->size()) : 0),
      iSpeed(speed),
      iStartPlaying(playing) {}

void SFrameClip::Construct() {
  SBitmap::Construct();
  if (iStartPlaying) Play();
}

void SFrameClip::NextFrame() {
  if (iTotalFrame > 1) currentFrame(iCurFrame + iSpeed);
}

void SFrameClip::currentFrame(double v) {
  if (iTotalFrame <= 1 || !std::isfinite(v)) return;
  const double n = iTotalFrame;
  v = std::fmod(v, n);
  if (v < 0) v += n;
  if (v >= n) v -= n;  // a tiny negative value rounds up to n when n is added
  iCurFrame = v;
  // Only the GPU texture changes: every frame has the first frame's size and border.
  const auto& frame = (*iFrames)[size_t(std::floor(v))];
  texture(frame && frame->texture ? frame->texture : sEmptyTexture());
}

void SFrameClip::Play(int loops) {
  if (iPlaying || iTotalFrame <= 1) return;
  iPlaying = true;
  iLengthPlay = 0;
  // Two loops of 5 frames give 9, so at speed 1 a clip starting at frame 0 ends on frame 4. Zero
  // loops give -1, which OnEnterFrame treats as no limit.
  iLengthStop = double(loops) * iTotalFrame - 1;
  if (SApplication::sInstance) SApplication::sInstance->AddAnimateByRender(this);
}

void SFrameClip::Stop() {
  if (!iPlaying) return;
  iPlaying = false;
  if (SApplication::sInstance) SApplication::sInstance->RemoveAnimate(this);
}

void SFrameClip::OnEnterFrame() {
  NextFrame();
  if (iLengthStop > 0) {
    // The absolute speed is summed, so reverse play also reaches the limit.
    iLengthPlay += std::fabs(iSpeed);
    if (iLengthPlay >= iLengthStop) Stop();
  }
}

std::vector<platform::SRef<platform::Bitmap>> SFrameClip::bitmapDatas() const {
  std::vector<platform::SRef<platform::Bitmap>> out;
  if (iFrames)
    for (auto& t : *iFrames) out.push_back(t ? t->bitmapData() : nullptr);
  return out;
}

platform::SRef<SBitmap> SFrameClip::Clone(bool full) {
  // The clone shares the frame list, begins at frame 0 and plays at once, whatever this clip is
  // doing.
  auto c = platform::Create<SFrameClip>(iFrames, full ? iSpeed : 1.0, _id(), true);
  if (full) {
    c->_x(_x());
    c->_y(_y());
    c->_scale(_scale());
  }
  return c;
}

void SFrameClip::ShowFrameAndStop(double frame) {
  if (iTotalFrame <= 1) return;
  currentFrame(frame);
  Stop();
}

void SFrameClip::ShowFrameAndPlay(double frame) {
  if (iTotalFrame <= 1) return;
  currentFrame(frame);
  // Has no effect on a clip that is already playing, so its running loop count goes on.
  Play();
}

void SFrameClip::Free() {
  // Leaves the animation list first, so no tick reaches a released clip.
  Stop();
  SBitmap::Free();
}

}  // namespace SDK::CORE
