#pragma once
// A frame animation: an image that shows one texture of an ordered list and steps through
// it on the shell's per-frame list, at a fractional and possibly negative speed, endlessly or
// for a number of passes.
#include <memory>
#include <vector>

#include "SDK/CORE/SBitmap.h"

namespace SDK::CORE {

// Frame textures in frame order, shared by a clip, its clones and the faces made from it.
using SFrameList = std::shared_ptr<const std::vector<std::shared_ptr<STexture>>>;

class SFrameClip : public SBitmap, public IAnimate {
  S_CLASS(SFrameClip, SBitmap, "SDK.CORE")

  // `frames` holds at least one texture.
  SFrameClip(SFrameList frames, double speed, std::string id, bool playing = true);

  void NextFrame();
  double currentFrame() const { return iCurFrame; }
  void currentFrame(double v);
  // loops 0 plays until Stop.
  void Play(int loops = 0);
  void Stop();
  void OnEnterFrame() override;
  int totalFrames() const { return iTotalFrame; }
  bool isPlaying() const { return iPlaying; }
  const SFrameList& textures() const { return iFrames; }
  std::vector<platform::SRef<platform::Bitmap>> bitmapDatas() const;
  double _speed() const { return iSpeed; }
  void _speed(double v) { iSpeed = v; }
  platform::SRef<SBitmap> Clone(bool full = false) override;
  void ShowFrameAndStop(double frame);
  void ShowFrameAndPlay(double frame);
  void Free() override;

 protected:
  void Construct() override;

 private:
  SFrameList iFrames;
  int iTotalFrame;
  double iSpeed;
  double iCurFrame = 0;
  bool iPlaying = false;
  bool iStartPlaying;
  double iLengthPlay = 0;
  double iLengthStop = 0;
};

}  // namespace SDK::CORE
