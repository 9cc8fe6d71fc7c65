/*
 * Plays frame lists one step at a time and checks which frame is on screen after each step. A clip
 * holds a fractional current frame that grows by its speed on every frame, wraps at the frame
 * count and is cut to a whole number to pick the texture. A loop count ends play after a covered
 * distance, so stopping, restarting and jumping are checked for what they do to that distance. The
 * frame list is shared between clones, while position in it and play state belong to each clip.
 */
#include <gtest/gtest.h>

#include "SDK/CORE/SFrameClip.h"
#include "SDK/CORE/SSprite.h"
#include "ShellFixture.h"

using namespace SDK::CORE;
using platform::Create;

namespace {

// Every frame gets a bitmap and a GPU texture of its own, so Shown can tell frames apart by
// comparing texture pointers.
SFrameList Frames(int n) {
  auto list = std::make_shared<std::vector<std::shared_ptr<STexture>>>();
  for (int i = 0; i < n; ++i) {
    auto bmp = platform::Bitmap::Make(8, 8, true, 0xFF000000u | unsigned(i));
    list->push_back(std::make_shared<STexture>(platform::gpu::Texture::FromBitmap(bmp), bmp, ""));
  }
  return list;
}

class FrameClipTest : public testing_support::ShellTest {
 protected:
  FrameClipTest() { StartShell(); }
  // The frame whose GPU texture the clip shows.
  static int Shown(const SFrameClip& c) {
    for (size_t i = 0; i < c.textures()->size(); ++i)
      if ((*c.textures())[i]->texture == c.texture()) return int(i);
    // -1 means the clip shows a texture that is not in its list.
    return -1;
  }
  // Records after each step, so the first entry is the frame reached by one step and not the
  // starting frame.
  std::vector<int> Steps(const SFrameClip& c, int n) {
    std::vector<int> shown;
    for (int i = 0; i < n; ++i) {
      fp->Frame(16);
      shown.push_back(Shown(c));
    }
    return shown;
  }
};

}  // namespace

TEST_F(FrameClipTest, PlaysPassesAtFractionalAndNegativeSpeeds) {
  // Play ends once the distance covered reaches loops * 4 - 1. At speed 0.5 one pass needs 3 / 0.5
  // = 6 steps; two loops at speed 1 need 7. Speed 2 passes the limit of 3 on its second step, at
  // 4, and stops on frame 0.
  struct Case {
    double speed;
    int loops;
    std::vector<int> shown;  // one step more than it plays: the last repeats once stopped
  } cases[] = {
      {0.5, 1, {0, 1, 1, 2, 2, 3, 3}},
      {-1, 1, {3, 2, 1, 1}},
      {1, 2, {1, 2, 3, 0, 1, 2, 3, 3}},
      {2, 1, {2, 0, 0}},
  };
  for (auto& c : cases) {
    auto clip = Create<SFrameClip>(Frames(4), c.speed, "clip", false);
    EXPECT_FALSE(clip->isPlaying());
    clip->Play(c.loops);
    EXPECT_EQ(Steps(*clip, int(c.shown.size())), c.shown) << "speed " << c.speed;
    EXPECT_FALSE(clip->isPlaying());
  }
}

TEST_F(FrameClipTest, CurrentFrameWrapsIntoTheFrameCount) {
  auto clip = Create<SFrameClip>(Frames(4), 1, "clip", false);
  // Whole multiples of the count are added or removed: 9.5 - 8 = 1.5 and -0.5 + 4 = 3.5. The
  // fraction survives, and only the choice of texture cuts it.
  std::pair<double, double> cases[] = {{9.5, 1.5}, {-0.5, 3.5}, {4, 0}, {-8, 0}, {3.999, 3.999}};
  for (auto [set, stored] : cases) {
    clip->currentFrame(set);
    EXPECT_NEAR(clip->currentFrame(), stored, 1e-12) << set;
    EXPECT_EQ(Shown(*clip), int(stored)) << set;
  }
}

TEST_F(FrameClipTest, PlayingStateAndRestartInOneFrame) {
  auto clip = Create<SFrameClip>(Frames(4), 1, "clip");
  EXPECT_TRUE(clip->isPlaying());
  // Has no effect on a clip that is playing: it runs past the end of the pass and keeps playing.
  clip->Play(1);  // already playing endlessly
  EXPECT_EQ(Steps(*clip, 6), (std::vector<int>{1, 2, 3, 0, 1, 2}));
  EXPECT_TRUE(clip->isPlaying());
  clip->Stop();
  // Stop and Play fall between the same two frames. The clip must still be stepped, from frame 2
  // through 3 and 0 to 1, a distance of 3.
  clip->Play(1);  // one pass from the current frame, still stepped
  EXPECT_EQ(Steps(*clip, 4), (std::vector<int>{3, 0, 1, 1}));
  EXPECT_FALSE(clip->isPlaying());

  // Speed 0: a loop count never ends it, and it stays on its frame.
  clip->_speed(0);
  clip->Play(1);
  // The covered distance stays 0 and never reaches the limit of 3.
  EXPECT_EQ(Steps(*clip, 3), (std::vector<int>{1, 1, 1}));
  EXPECT_TRUE(clip->isPlaying());

  // Moving while playing keeps the loop count and the distance covered.
  clip->Stop();
  fp->Frame(16);
  clip->_speed(1);
  clip->Play(1);
  Steps(*clip, 1);
  // One step is already covered, so only two remain: 3, then 0. A restarted count would have gone
  // on to frame 1.
  clip->ShowFrameAndPlay(2);
  EXPECT_EQ(Shown(*clip), 2);
  EXPECT_EQ(Steps(*clip, 3), (std::vector<int>{3, 0, 0}));
  clip->ShowFrameAndPlay(2);
  clip->ShowFrameAndStop(1);
  EXPECT_EQ(Steps(*clip, 2), (std::vector<int>{1, 1}));
}

TEST_F(FrameClipTest, OneFrameNeverPlays) {
  auto clip = Create<SFrameClip>(Frames(1), 1, "single");
  EXPECT_FALSE(clip->isPlaying());
  clip->Play();
  EXPECT_FALSE(clip->isPlaying());
  clip->ShowFrameAndStop(3);
  // With a single frame every whole number wraps to 0.
  clip->currentFrame(2);
  EXPECT_EQ(clip->currentFrame(), 0);
  EXPECT_EQ(clip->bitmapDatas().size(), 1u);
}

TEST_F(FrameClipTest, ClonesShareTheFramesAndStartAtFrameZero) {
  auto clip = Create<SFrameClip>(Frames(4), 2, "clip", false);
  clip->currentFrame(3);
  clip->_x(40);
  clip->_scale(1.5);
  auto plain = std::dynamic_pointer_cast<SFrameClip>(clip->Clone());
  auto full = std::dynamic_pointer_cast<SFrameClip>(clip->Clone(true));
  ASSERT_TRUE(plain && full);
  EXPECT_EQ(plain->textures(), clip->textures());
  EXPECT_EQ(plain->_id(), "clip");
  EXPECT_EQ(plain->currentFrame(), 0);
  // A plain clone takes the default speed and plays at once, although its source was created
  // stopped.
  EXPECT_EQ(plain->_speed(), 1);
  EXPECT_TRUE(plain->isPlaying());
  EXPECT_EQ(full->_speed(), 2);
  EXPECT_EQ(full->_x(), 40);
  EXPECT_EQ(full->_scale(), 1.5);
  // Even the full clone does not take over the current frame, which is 3 in the source.
  EXPECT_EQ(full->currentFrame(), 0);
}

TEST_F(FrameClipTest, ReleaseLeavesThePerFrameList) {
  auto direct = Create<SFrameClip>(Frames(4), 1, "a");
  auto parent = Create<SSprite>();
  auto child = Create<SFrameClip>(Frames(4), 1, "b");
  parent->addChild(child);
  direct->Free();
  // Releasing the parent has to stop the child clip too, without a call on the child itself.
  parent->dispose();
  EXPECT_FALSE(direct->isPlaying());
  EXPECT_FALSE(child->isPlaying());
  std::weak_ptr<SFrameClip> gone = direct;
  direct.reset();
  fp->Frames(2);
  EXPECT_TRUE(gone.expired());  // the frame list no longer holds it
  // The local pointer keeps the child alive, so an unchanged frame after two more frames shows
  // that it is no longer stepped.
  EXPECT_EQ(child->currentFrame(), 0);
}
