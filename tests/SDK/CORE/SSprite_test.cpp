/*
 * Exercises the display object that the rest of the interface is built on: events, design units,
 * visibility, watchers and release. Touches are queued by the platform and reach listeners when
 * they are processed; the sprite then turns them into roll, press and click events of its own.
 * Positions are kept in design units and written to the display list in pixels, and a change to an
 * ancestor is passed down to those who watch a descendant. Release can start from Free or from
 * dispose, and the tests hold it to one run whichever comes first.
 */
#include <gtest/gtest.h>

#include "SDK/CORE/SBitmap.h"

#include <string>
#include <vector>

#include "SDK/CORE/SSprite.h"
#include "ShellFixture.h"
#include "platform/gpu/Image.h"

using namespace SDK::CORE;
using namespace testing_support;
using platform::Create;
using platform::SRef;

namespace {

// A sprite with a 100 x 50 pixel picture inside, at stage pixel (100, 100).
class SpriteTest : public FrameworkTest {
 protected:
  // The GPU stage creates the root sprite through the callback, and a frame is run before it is
  // looked up as the stage's first child. The root stays at the origin, so the sprite covers stage
  // pixels 100 to 200 across and 100 to 150 down.
  void SetUp() override {
    fp->StartGpu([] { return Create<SSprite>(); });
    fp->Frame();
    root = std::dynamic_pointer_cast<SSprite>(fp->gpuStage()->getChildAt(0)->Self<SSprite>());
    sprite = Body(100, 50);
    sprite->_x(100);
    sprite->_y(100);
    root->addChild(sprite);
  }
  // The sprite has no pixels of its own; the image inside gives it a size and something to touch.
  static SRef<SSprite> Body(int w, int h) {
    auto s = Create<SSprite>();
    s->addChild(Create<platform::gpu::Image>(platform::gpu::Texture::FromBitmap(platform::Bitmap::Make(w, h))));
    return s;
  }
  // Records pointer events of `s` as "type:param".
  void Record(SSprite& s, std::vector<std::string> types) {
    for (auto& t : types)
      s.addEventListener(t, [this, t](platform::Event& e) {
        std::string entry = t.substr(std::string("SEventName.").size());
        // A SEvent carries a bool that becomes the suffix, while an event without one, such as a
        // plain touch event, is recorded by name alone. std::get throws if the parameter holds
        // another type.
        if (auto* se = dynamic_cast<SEvent*>(&e)) entry += std::get<bool>(se->param) ? ":true" : ":false";
        events.push_back(entry);
      });
  }
  SRef<SSprite> root, sprite;
  std::vector<std::string> events;
};

TEST_F(SpriteTest, OneListenerPerType) {
  int first = 0, second = 0;
  sprite->addEventListener("custom", [&](platform::Event&) { ++first; });
  sprite->addEventListener("custom", [&](platform::Event&) { ++second; });
  sprite->dispatchEventWith("custom");
  EXPECT_EQ(first, 1);
  // The second handler was dropped because the type was already taken; it does not replace the
  // first. Removal names only the type, after which a new handler is accepted.
  EXPECT_EQ(second, 0);
  sprite->removeEventListener("custom");
  sprite->addEventListener("custom", [&](platform::Event&) { ++second; });
  sprite->dispatchEventWith("custom");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(SpriteTest, OneTouchHandlerForAllPointerTypes) {
  auto noop = [](platform::Event&) {};
  sprite->addEventListener(SEventName::MOUSE_DOWN, noop);
  sprite->addEventListener(SEventName::MOUSE_UP, noop);
  // The sprite adds a single touch listener with its first pointer type and takes it away with the
  // last one, so removing one of two types must leave it in place.
  EXPECT_TRUE(sprite->hasEventListener(platform::gpu::TOUCH));
  sprite->removeEventListener(SEventName::MOUSE_DOWN);
  EXPECT_TRUE(sprite->hasEventListener(platform::gpu::TOUCH));
  sprite->removeEventListener(SEventName::MOUSE_UP);
  EXPECT_FALSE(sprite->hasEventListener(platform::gpu::TOUCH));
}

TEST_F(SpriteTest, ButtonSequenceOfATouchThatLeavesAndComesBack) {
  Record(*sprite, {SEventName::ROLL_OVER, SEventName::ROLL_OUT, SEventName::MOUSE_DOWN, SEventName::MOUSE_UP});
  fp->TouchBegin(150, 120);
  fp->ProcessTouches();
  EXPECT_EQ(events, (std::vector<std::string>{"ROLL_OVER:true", "MOUSE_DOWN"}));
  events.clear();
  fp->TouchMove(300, 120);  // off the picture
  fp->TouchMove(160, 130);  // back on it
  // Both moves are handled in this one call, in order. Looking only at the last position would
  // miss that the touch had left.
  fp->ProcessTouches();
  EXPECT_EQ(events, (std::vector<std::string>{"ROLL_OUT:false", "ROLL_OVER:true"}));
  events.clear();
  fp->TouchEnd(160, 130);
  fp->ProcessTouches();
  // The roll-out at the end gets the touch event itself.
  EXPECT_EQ(events, (std::vector<std::string>{"MOUSE_UP", "ROLL_OUT"}));
}

TEST_F(SpriteTest, ReleaseOutsideStillRaisesMouseUpOnTheObject) {
  Record(*sprite, {SEventName::MOUSE_UP, SEventName::MOUSE_CLICK});
  fp->TouchBegin(150, 120);
  fp->TouchEnd(500, 500);
  fp->ProcessTouches();
  // The sprite where the touch began gets the release even at (500, 500), but a click needs the
  // release on the sprite as well.
  EXPECT_EQ(events, (std::vector<std::string>{"MOUSE_UP"}));
}

TEST_F(SpriteTest, RollOverAloneTracksTheStateWithoutCallingOnLeave) {
  Record(*sprite, {SEventName::ROLL_OVER});
  fp->Hover(150, 120);
  fp->Hover(500, 500);
  fp->Hover(150, 120);
  fp->ProcessTouches();
  // Leaving has no listener and records nothing, yet it must reset the hover state, or the second
  // entry would not be reported.
  EXPECT_EQ(events, (std::vector<std::string>{"ROLL_OVER:true", "ROLL_OVER:true"}));
}

TEST_F(SpriteTest, ClickNeedsBothEndsOnTheObject) {
  auto other = Body(50, 50);
  other->_x(300);
  root->addChild(other);
  Record(*sprite, {SEventName::MOUSE_CLICK});
  // (310, 10) lies on the other body, which covers 300 to 350 across and 0 to 50 down.
  fp->TouchBegin(310, 10);
  fp->TouchEnd(150, 120);
  fp->ProcessTouches();
  EXPECT_TRUE(events.empty());
  fp->Tap(150, 120);
  EXPECT_EQ(events, (std::vector<std::string>{"MOUSE_CLICK"}));
}

TEST_F(SpriteTest, TouchesOfAChildReachItsAncestors) {
  auto child = Body(10, 10);
  sprite->addChild(child);
  Record(*sprite, {SEventName::MOUSE_DOWN});
  // The child covers 100 to 110 in both directions and lies above the picture, so it takes the
  // touch and the event has to come up to the sprite.
  fp->Tap(105, 105);
  EXPECT_EQ(events, (std::vector<std::string>{"MOUSE_DOWN"}));
}

TEST_F(SpriteTest, ScaleKeepsTheValueLastSetAfterWidth) {
  sprite->_scale(2);
  sprite->_width(50);
  // Setting a width of 50 on a 100 pixel picture changes the real scale to 0.5, but the getter
  // returns the value last passed to the setter.
  EXPECT_DOUBLE_EQ(sprite->_scale(), 2);
  EXPECT_DOUBLE_EQ(sprite->_width(), 50);
}

TEST_F(SpriteTest, DesignUnitsAndPixelRounding) {
  SApplication::SCALE = 1.5;
  auto s = Create<SSprite>();
  s->_x(10);
  EXPECT_DOUBLE_EQ(s->x(), 15);
  s->isRoundPos(true);
  s->_x(10.5);
  // 10.5 * 1.5 = 15.75 is cut to 15.
  EXPECT_DOUBLE_EQ(s->x(), 15);
  s->_x(-0.5);
  // -0.5 * 1.5 = -0.75 is cut toward zero; rounding down would give -1. The design value stays
  // exact, so turning the option off brings back -0.75.
  EXPECT_DOUBLE_EQ(s->x(), 0);
  EXPECT_DOUBLE_EQ(s->_x(), -0.5);
  s->isRoundPos(false);
  EXPECT_DOUBLE_EQ(s->x(), -0.75);
  s->_rotation(90);
  // The display list keeps radians, and the design-unit accessor takes and returns degrees.
  EXPECT_NEAR(s->rotation(), 1.5707963267948966, 1e-12);
  EXPECT_NEAR(s->_rotation(), 90, 1e-9);
}

TEST_F(SpriteTest, HitTestUndoesOwnScaleAndExcludesTheRightEdge) {
  auto s = Body(10, 10);
  s->_scale(2);
  root->addChild(s);
  // The point is divided by the sprite's scale first: 19 / 2 = 9.5 is inside the 10 wide body, and
  // 20 / 2 = 10 is already outside.
  EXPECT_TRUE(s->hitTestPoint(19, 5));
  EXPECT_FALSE(s->hitTestPoint(20, 5));
  EXPECT_TRUE(s->hitTestPoint(0, 0));
  EXPECT_FALSE(s->hitTestPoint(-1, 0));
}

TEST_F(SpriteTest, ScrollRectScalesToPixelsAndReturnsTheSameObject) {
  SApplication::SCALE = 2;
  auto r = std::make_shared<platform::Rect>(platform::Rect{0, 0, 100, 50});
  sprite->_scrollRect(r);
  EXPECT_EQ(sprite->_scrollRect(), r);
  // The caller's rectangle stays in design units; only the display list's copy is multiplied by 2.
  EXPECT_EQ(*sprite->clipRect(), (platform::Rect{0, 0, 200, 100}));
  sprite->_scrollRect(nullptr);
  EXPECT_FALSE(sprite->clipRect().has_value());
}

TEST_F(SpriteTest, GlobalPositionSumsSpriteAncestors) {
  root->_x(133);
  sprite->_x(10);
  auto child = Create<SSprite>();
  child->_x(5);
  sprite->addChild(child);
  // 133 + 10 + 5 = 148. Setting the global value takes off what the ancestors add: 200 - 143 = 57.
  EXPECT_DOUBLE_EQ(child->_globalX(), 148);
  child->_globalX(200);
  EXPECT_DOUBLE_EQ(child->_x(), 57);
  auto loose = Create<SSprite>();
  loose->_x(7);
  EXPECT_DOUBLE_EQ(loose->_globalX(), 7);
}

TEST_F(SpriteTest, GlobalVisibility) {
  auto child = Create<SSprite>();
  sprite->addChild(child);
  EXPECT_TRUE(child->_globalVisible());
  sprite->visible(false);
  EXPECT_FALSE(child->_globalVisible());
  sprite->visible(true);
  auto off = Create<SSprite>();
  // Its own flag is on, but an object outside the stage does not count as visible.
  EXPECT_FALSE(off->_globalVisible());
}

TEST_F(SpriteTest, WatchersHearAncestorsWithTheirId) {
  auto child = Create<SSprite>();
  sprite->addChild(child);
  std::vector<std::string> heard;
  child->WatchChangePos(std::string("w"), [&](const platform::SValue& id) { heard.push_back("x:" + std::get<std::string>(id)); },
                        [&](const platform::SValue& id) { heard.push_back("y:" + std::get<std::string>(id)); });
  // The watcher is called for its own object, the parent and the grandparent alike, each time with
  // the id it was registered under.
  child->_x(1);
  sprite->_x(2);
  root->_y(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"x:w", "x:w", "y:w"}));
  // Registering null under the same id removes the watcher.
  child->WatchChangePos(std::string("w"), nullptr);
  heard.clear();
  sprite->_x(4);
  EXPECT_TRUE(heard.empty());
}

TEST_F(SpriteTest, VisibilityWatchersFollowTheStage) {
  auto child = Create<SSprite>();
  sprite->addChild(child);
  int calls = 0;
  child->WatchVisible(1, [&](const platform::SValue&) { ++calls; });
  sprite->visible(false);
  EXPECT_EQ(calls, 1);
  sprite->visible(true);
  root->removeChild(sprite.get());
  // One call for hiding, one for showing again and one for the parent leaving the stage. The
  // child's own flag never changed.
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(child->_globalVisible());
  root->addChild(sprite);
  EXPECT_EQ(calls, 4);
  EXPECT_TRUE(child->_globalVisible());
}

// Counts how often release reaches the override, then lets the base class do its work.
struct Counted : SSprite {
  int frees = 0;
  void Free() override {
    ++frees;
    SSprite::Free();
  }
};

TEST_F(SpriteTest, ReleaseRunsOnceWhicheverWayItStarts) {
  // dispose reaches the Free override; Free reaches dispose; each once.
  auto a = Create<Counted>();
  a->dispose();
  EXPECT_EQ(a->frees, 1);
  a->dispose();
  EXPECT_EQ(a->frees, 1);
  EXPECT_TRUE(a->_isRunDispose());
  // Freeing twice releases what the object holds once.
  auto parent = Create<SSprite>();
  auto held = Create<Counted>();
  // held is not in the display list, so only the dispose list can release it; the second Counted
  // is reached as a child.
  parent->AddDispose(held);
  parent->addChild(Create<Counted>());
  parent->Free();
  parent->Free();
  parent->dispose();
  EXPECT_EQ(held->frees, 1);
  EXPECT_EQ(std::static_pointer_cast<Counted>(parent->children()[0])->frees, 1);
}

TEST_F(SpriteTest, AChildThatIsAlsoInTheDisposeListIsReleasedOnce) {
  auto parent = Create<SSprite>();
  auto child = Create<Counted>();
  auto other = Create<SSprite>();
  parent->addChild(child);
  parent->AddDispose(child);
  parent->AddDispose(child);
  other->AddDispose(child);
  // A null entry is accepted and must not upset the release.
  parent->AddDispose(nullptr);
  parent->Free();
  other->Free();
  EXPECT_EQ(child->frees, 1);
  // Releasing never takes the object out of its parent.
  EXPECT_EQ(child->parent(), parent.get());
}

TEST_F(SpriteTest, ACallbackAfterReleaseDoesNothing) {
  int calls = 0;
  auto cb = platform::WeakCallback(sprite.get(), [&](SSprite*) { ++calls; });
  cb();
  sprite->Free();
  // The object still exists here, so the callback has to look at its released state and not only
  // at its lifetime. The late callback below covers an object that is already destroyed.
  cb();
  auto temp = Create<SSprite>();
  auto late = platform::WeakCallback(temp.get(), [&](SSprite*) { ++calls; });
  temp.reset();
  late();
  EXPECT_EQ(calls, 1);
}

TEST_F(SpriteTest, ReleasedObjectsTakeNoTouches) {
  Record(*sprite, {SEventName::MOUSE_DOWN});
  // The sprite stays in the display list after release, so the tap still falls on its picture.
  sprite->Free();
  fp->Tap(150, 120);
  EXPECT_TRUE(events.empty());
}

}  // namespace

// Containers and images share one design-unit layer: the watchers of either kind hear a
// visibility change made through the display-list type, and their stage handlers follow
// the kind's own subscription rule.
TEST_F(SpriteTest, VisibilityWatchersHearChangesThroughTheDisplayListType) {
  auto holder = Create<SSprite>();
  root->addChild(holder);
  auto sprite = Create<SSprite>();
  auto bitmap = Create<SBitmap>(std::make_shared<STexture>(platform::gpu::Texture::FromBitmap(platform::Bitmap::Make(4, 4)), nullptr, ""), "pic");
  int calls = 0;
  // The list is walked through the base type, so that visible and removal are called as the
  // display list would call them.
  for (platform::gpu::DisplayObject* o : {static_cast<platform::gpu::DisplayObject*>(sprite.get()),
                                          static_cast<platform::gpu::DisplayObject*>(bitmap.get())}) {
    holder->addChild(o->Self<platform::gpu::DisplayObject>());
    auto* units = dynamic_cast<IDisplay*>(o);
    calls = 0;
    if (o == sprite.get()) sprite->WatchVisible(1, [&](const platform::SValue&) { ++calls; });
    else bitmap->WatchVisible(1, [&](const platform::SValue&) { ++calls; });
    o->visible(false);
    EXPECT_EQ(calls, 1) << o->QualifiedClassName();
    EXPECT_FALSE(units->_globalVisible());
    o->visible(true);
    holder->removeChild(o);
    // One call each for hiding, showing and leaving the stage.
    EXPECT_EQ(calls, 3) << "leaving the stage is heard: " << o->QualifiedClassName();
  }
  // An image keeps its own listener of a stage type next to the watcher's.
  int own = 0;
  bitmap->addEventListener(platform::gpu::ADDED_TO_STAGE, [&](platform::Event&) { ++own; });
  holder->addChild(bitmap);
  EXPECT_EQ(own, 1);
  // Removes only the watcher registered as 1; the listener added above has to stay and hear the
  // next arrival.
  bitmap->WatchVisible(1, nullptr);
  holder->removeChild(bitmap.get());
  holder->addChild(bitmap);
  EXPECT_EQ(own, 2) << "removing the watcher left the image's own listener";
}
