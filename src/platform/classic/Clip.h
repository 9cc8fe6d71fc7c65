#pragma once
// A timeline clip of the classic layer: a container whose children are those of its current
// frame. Frames count from 1; a playing clip advances once a frame.
#include <string>
#include <vector>

#include "platform/classic/Node.h"

namespace platform::classic {

class Clip : public Container {
  S_CLASS(Clip, Container, "")

  using Frame = std::vector<SRef<Node>>;

  // Shows frame 1, stopped. A clip without frames has one empty frame.
  explicit Clip(std::vector<Frame> frames = {});

  int totalFrames() const { return int(iFrames.size()); }
  int currentFrame() const { return iCurrent; }
  bool isPlaying() const { return iPlaying; }

  // Frames outside 1 ... totalFrames are held to the nearer end.
  void gotoAndStop(int frame);
  void gotoAndPlay(int frame);
  void play();
  void stop();
  // Frame labels: labels[i] names frame i + 1; a missing or empty entry is no label.
  std::vector<std::string> labels;
  std::string currentFrameLabel() const {
    return iCurrent >= 1 && size_t(iCurrent) <= labels.size() ? labels[size_t(iCurrent - 1)] : std::string();
  }

  // One frame on; after the last frame the timeline starts again at frame 1, so nested
  // animations keep moving with the clip that holds them.
  void nextFrame();

 private:
  void Show(int frame);
  std::vector<Frame> iFrames;
  int iCurrent = 0;
  bool iPlaying = false;
  ListenerId iTick = 0;
};

}  // namespace platform::classic
