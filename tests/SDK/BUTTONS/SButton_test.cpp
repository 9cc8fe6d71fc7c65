/*
 * Drives plain and image buttons with simulated touches and checks which callbacks run, in which
 * state, and which face or caption shows. The fixture puts a button on a live stage, and callbacks
 * made by its recorder append to one shared list, so a test compares whole sequences and clears
 * the list once setup has added to it. Image buttons take their faces from a second shared list,
 * which also tells which face is showing. The last fixture starts a full shell for the hit area
 * test. Both fixtures reset the font manager afterwards, so one test's fonts do not reach the
 * next.
 */
#include "SDK/BUTTONS/SButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SDK/BUTTONS/SButtonBitmap.h"
#include "SDK/TEXT/SFontManager.h"
#include "ShellFixture.h"

using platform::Create;
using platform::SRef;
using SDK::BUTTONS::SButton;
using SDK::BUTTONS::SButtonBitmap;
using SDK::CORE::SSprite;

namespace {

// The sprite has no size of its own; the w x h image inside gives it its extent, so a button
// holding a face can be hit by touches.
SRef<SSprite> Face(int w, int h) {
  auto s = Create<SSprite>();
  s->addChild(Create<platform::gpu::Image>(platform::gpu::Texture::FromBitmap(platform::Bitmap::Make(w, h))));
  return s;
}

// A stage whose root holds the button at (100, 100); faces are 100 x 50 pixels.
class ButtonTest : public testing_support::FrameworkTest {
 protected:
  void SetUp() override {
    fp->StartGpu([] { return Create<SSprite>(); });
    fp->Frame();
    root = fp->gpuStage()->getChildAt(0)->Self<SSprite>();
  }
  void TearDown() override { SDK::TEXT::SFontManager::ResetForTests(); }
  SButton::Callback Rec(const char* name) {
    // The state is read while the callback runs, so "press:2" means the button was still in the
    // down state when press was called, not where it ended up.
    return [this, name](SButton& b) { calls.push_back(std::string(name) + ":" + std::to_string(b.getState())); };
  }
  template <class B>
  SRef<B> Place(SRef<B> b) {
    b->_x(100);
    b->_y(100);
    root->addChild(b);
    return b;
  }
  SRef<SButtonBitmap> Bitmap(int faces) {
    for (int i = 0; i < faces; ++i) faceList.push_back(Face(100, 50));
    // The button gets the whole of faceList, not just the faces added by this call. A test that
    // builds a second image button must clear faceList first, or the new button also receives the
    // old faces.
    std::vector<SButtonBitmap::Face> list(faceList.begin(), faceList.end());
    return Place(Create<SButtonBitmap>(list, Rec("press"), Rec("down"), Rec("up"), Rec("out"), Rec("over")));
  }
  // Steps are 'b' for begin, 'm' for move and 'e' for end. Touches are processed after each step,
  // so the button handles them one at a time and a move cannot merge with the end that follows it.
  void Touch(std::vector<std::pair<char, platform::Point>> steps) {
    for (auto& [k, p] : steps) {
      if (k == 'b') fp->TouchBegin(p.x, p.y);
      if (k == 'm') fp->TouchMove(p.x, p.y);
      if (k == 'e') fp->TouchEnd(p.x, p.y);
      fp->ProcessTouches();
    }
  }
  // Gives the lowest index of a face that is both visible and attached, or -1 if there is none.
  // Both conditions matter, because a face that was never attached can still have its visible flag
  // set.
  int Shown() const {
    for (size_t i = 0; i < faceList.size(); ++i)
      if (faceList[i]->visible() && faceList[i]->parent()) return int(i);
    return -1;
  }
  SRef<SSprite> root;
  std::vector<SRef<SSprite>> faceList;
  std::vector<std::string> calls;
};

// With the button at (100, 100) and a 100 x 50 face, kOn lies inside the area 100 to 200 by 100 to
// 150, and kOff lies well outside it.
const platform::Point kOn{150, 120}, kOff{400, 400};

}  // namespace

// A press counts only if the pointer stays on the button. In "off and back" the release lands on
// the button, yet it calls up instead of press, because leaving dropped the down state and coming
// back only restored over. A tap ends in the out state, since the lifted finger no longer hovers.
TEST_F(ButtonTest, TouchSequencesDriveTheSixStates) {
  struct Case {
    const char* name;
    bool enabled;
    std::vector<std::pair<char, platform::Point>> touch;
    std::vector<std::string> calls;
    int endState;
  };
  const std::vector<Case> cases = {
      {"tap", true, {{'b', kOn}, {'e', kOn}}, {"over:1", "down:2", "press:2", "over:1", "out:0"}, SButton::STATE_OUT},
      {"drag off", true, {{'b', kOn}, {'m', kOff}, {'e', kOff}}, {"over:1", "down:2", "out:0", "up:0"},
       SButton::STATE_OUT},
      {"off and back", true, {{'b', kOn}, {'m', kOff}, {'m', kOn}, {'e', kOn}},
       {"over:1", "down:2", "out:0", "over:1", "up:1", "out:0"}, SButton::STATE_OUT},
      {"disabled tap", false, {{'b', kOn}, {'e', kOn}}, {}, SButton::STATE_DISABLE_OUT},
      {"disabled drag off", false, {{'b', kOn}, {'m', kOff}, {'e', kOff}}, {"up:3"}, SButton::STATE_DISABLE_OUT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = Place(Create<SButton>(Rec("press"), Rec("down"), Rec("up"), Rec("out"), Rec("over")));
    b->addChild(Face(100, 50));
    if (!c.enabled) b->setEnable(false);
    // Construction already calls out, so the record is emptied here to leave only what the touches
    // cause.
    calls.clear();
    Touch(c.touch);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(b->getState(), c.endState);
    // Each case places its button at the same spot, so the old one has to leave the stage before
    // the next is touched.
    b->removeFromParent();
  }
}

TEST_F(ButtonTest, DisabledStatesAndEnableRules) {
  auto b = Place(Create<SButton>(Rec("press"), nullptr, Rec("up"), Rec("out")));
  b->addChild(Face(100, 50));
  EXPECT_EQ(calls, std::vector<std::string>{"out:0"}) << "construction enters the out state";
  calls.clear();
  b->setEnable(true);
  EXPECT_EQ(calls, std::vector<std::string>{"out:0"}) << "a plain button calls out again";
  std::vector<int> seen;
  // The down callback disables the button in the middle of the touch, so the release that follows
  // has to be handled by a button that is already disabled.
  b->registerFunc(nullptr, [&](SButton& s) { s.setEnable(false); });
  Touch({{'b', kOn}});
  EXPECT_EQ(b->getState(), SButton::STATE_DISABLE_OUT) << "disabled during the press";
  b->registerFunc(nullptr, nullptr, [&](SButton& s) { seen.push_back(s.getState()); });
  Touch({{'e', kOn}});
  EXPECT_EQ(seen, std::vector<int>{SButton::STATE_DISABLE_OUT}) << "the release gives up, not a press";

  auto self = Place(Create<SButton>());
  self->addChild(Face(100, 50));
  // Here the disabling happens inside the press callback, during the release. The handling then
  // carries on with the disabled counterparts of over and out, ending in STATE_DISABLE_OUT rather
  // than STATE_OUT.
  self->registerFunc([](SButton& s) { s.setEnable(false); });
  Touch({{'b', kOn}, {'e', kOn}});
  EXPECT_EQ(self->getState(), SButton::STATE_DISABLE_OUT) << "disable-over, then the roll-out";
}

TEST_F(ButtonTest, PressThatFreesItsButtonEndsTheHandling) {
  auto b = Place(Create<SButton>());
  b->addChild(Face(100, 50));
  int after = 0;
  // The arguments run press, down, up, out, over. Only out and over count, as these are the calls
  // that would follow the press in an ordinary tap.
  b->registerFunc([&](SButton& s) { s.Free(); }, nullptr, nullptr, [&](SButton&) { ++after; },
                  [&](SButton&) { ++after; });
  Touch({{'b', kOn}});
  // The touch begin has already rolled over the button and raised the counter, so it restarts from
  // zero just before the release.
  after = 0;
  Touch({{'e', kOn}});
  EXPECT_EQ(after, 0) << "no callback after the press that freed it";
  // The state stays at down because the handling stops once the press callback has freed the
  // button; b still holds a reference, so it can be read.
  EXPECT_EQ(b->getState(), SButton::STATE_DOWN);
  Touch({{'b', kOn}, {'e', kOn}});
  EXPECT_EQ(after, 0);
}

TEST_F(ButtonTest, FacesShowByStateWithTheOverFaceAlwaysTheOutFace) {
  // Expected face index per state OUT, OVER, DOWN, DISABLE_OUT, DISABLE_OVER, DISABLE_DOWN.
  const std::vector<std::pair<int, std::vector<int>>> cases = {
      {1, {0, 0, 0, 0, 0, 0}}, {2, {0, 0, 0, 0, 0, 0}}, {3, {0, 0, 2, 2, 2, 2}},
      {4, {0, 0, 2, 3, 3, 3}}, {6, {0, 0, 2, 3, 4, 5}},
  };
  for (const auto& [n, shown] : cases) {
    faceList.clear();
    auto b = Bitmap(n);
    EXPECT_EQ(Shown(), 0) << n << " faces: only the first shows at first";
    if (n >= 2) EXPECT_EQ(faceList[1]->parent(), nullptr) << "the second face is never attached";
    struct Step {
      int state;
      std::vector<std::pair<char, platform::Point>> touch;
      bool disable;
    };
    Touch({{'b', kOn}});
    EXPECT_EQ(Shown(), shown[2]) << n << " down";
    Touch({{'e', kOff}});
    b->setEnable(false);
    EXPECT_EQ(Shown(), shown[3]) << n << " disable out";
    Touch({{'b', kOn}});
    EXPECT_EQ(Shown(), shown[5]) << n << " disable down";
    Touch({{'e', kOn}});
    EXPECT_EQ(Shown(), shown[3]) << n << " disable out after the release";
    b->removeFromParent();
  }
  faceList.clear();
  auto b = Bitmap(4);
  calls.clear();
  // The plain button above calls out again in this situation; the image button skips a change to
  // the state it is already in.
  b->setEnable(true);
  EXPECT_TRUE(calls.empty()) << "an image button in its state already does nothing";
}

TEST_F(ButtonTest, CaptionFieldsAreSharedWhileTheirSettingsAgree) {
  auto b = Bitmap(4);
  b->_caption("early");
  // Lists shorter than the four caption states repeat their last entry: sizes {20, 24} become 20,
  // 24, 24, 24. The last three states agree in font and size and share one field, while the first
  // gets its own.
  b->InitTextField({"fam"}, {20, 24});
  const auto& t = b->textFields();
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0]->_fontSize(), 20);
  EXPECT_EQ(t[1]->_fontSize(), 24);
  EXPECT_NE(t[0], t[1]);
  EXPECT_EQ(t[1], t[2]);
  EXPECT_EQ(t[2], t[3]);
  EXPECT_EQ(t[0]->_text(), "") << "a caption stored before stays out of new fields";
  EXPECT_EQ(t[1]->_fontName(), "fam");
  // This reference keeps the old field alive past the second InitTextField, so that its disposed
  // flag can still be read.
  auto first = t[0];
  b->InitTextField();
  EXPECT_TRUE(first->_isRunDispose()) << "the fields of the first call are freed";
  const auto& one = b->textFields();
  EXPECT_EQ(one[0], one[3]);
  EXPECT_EQ(one[0]->_fontName(), "");
  EXPECT_EQ(one[0]->_fontSize(), 14);
  b->_caption("Play");
  EXPECT_EQ(one[2]->_text(), "Play");
  EXPECT_TRUE(one[0]->visible()) << "the out state's caption shows";
}

class ButtonShellTest : public testing_support::ShellTest {
  void TearDown() override { SDK::TEXT::SFontManager::ResetForTests(); }
};

TEST_F(ButtonShellTest, ScaleHitAreaCentresAnInvisibleAreaOnTheOutFace) {
  StartShell();
  auto b = Create<SButtonBitmap>(std::vector<SButtonBitmap::Face>{Face(50, 40)});
  // The 50 x 40 face doubles to 100 x 80, and centring it gives x = (50 - 100) / 2 = -25 and y =
  // (40 - 80) / 2 = -20.
  b->ScaleHitArea(2, 2);
  ASSERT_TRUE(b->hitArea());
  EXPECT_EQ(b->hitArea()->_x(), -25);
  EXPECT_EQ(b->hitArea()->_y(), -20);
  EXPECT_EQ(b->hitArea()->_width(), 100);
  EXPECT_EQ(b->hitArea()->_height(), 80);
  EXPECT_EQ(b->hitArea()->_alpha(), 0);
  // Without faces there is nothing to measure or caption, so both calls must leave the button
  // unchanged.
  auto noFaces = Create<SButtonBitmap>(std::vector<SButtonBitmap::Face>{});
  noFaces->ScaleHitArea(2, 2);
  noFaces->InitTextField();
  EXPECT_FALSE(noFaces->hitArea());
  EXPECT_TRUE(noFaces->textFields().empty());
}
