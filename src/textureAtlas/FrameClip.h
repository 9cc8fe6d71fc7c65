#pragma once
// A classic object that shows one of several frames, some of them labelled. The clip atlas
// draws each of its frames as an item of its own.
#include <string>

namespace textureAtlas {

class IFrameClip {
 public:
  virtual ~IFrameClip() = default;
  virtual int totalFrames() const = 0;
  // Frames count from 1.
  virtual void gotoAndStop(int frame) = 0;
  // The label of the current frame; empty when it has none.
  virtual std::string currentFrameLabel() const = 0;
};

}  // namespace textureAtlas
